#pragma once

#include "manager/DeviceSource.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>

class TAppSettings;
class TKBLayout;
class TKBLayoutFormat;
class TKeyboardManager;
struct TSimModel;

// What every command shares: the output streams, the data, settings and log locations
// from the global options, and the keyboard manager built from them on first use.
class TCliContext {
public:
    struct TPaths {
        QString DataDir;      // empty: the data beside the executable
        QString SettingsFile; // empty: the user's settings file
        QString LogDir;       // empty: the user's log folder
        QString SimModel;     // the model of a new simulated keyboard; empty: KB-64
    };

    TCliContext(QTextStream& out, QTextStream& err, TPaths paths);
    ~TCliContext();
    TCliContext(const TCliContext&) = delete;
    TCliContext& operator=(const TCliContext&) = delete;

    QTextStream& Out() const { return out_; }
    QTextStream& Err() const { return err_; }
    void Warn(const QString& text) const;

    // Loaded on first use; problems reading the data are shown as warnings.
    TKeyboardManager& Manager();
    // The same, with keyboards added to the system's ones; only before the first Manager().
    void SetDeviceOptions(TSystemDeviceOptions options) { deviceOptions_ = std::move(options); }
    TAppSettings& Settings();
    // What a new simulated keyboard reports (--sim-model); needs the manager's models.
    TSimModel SimulatedModel();

    // The format named by the option (xml, bin30, bin28 or bin13); without the option, the
    // one the file's extension tells (.xml is xml, .bin is bin30).
    TKBLayoutFormat& Format(const QString& fileName, const QCommandLineParser& parser,
                            const QString& optionName);
    // Reads the file in the format the option or the extension tells.
    TKBLayout& LoadLayout(const QString& fileName, const QCommandLineParser& parser,
                          const QString& optionName);
    // A layout of the model with that ID, or of the default model for an empty text.
    TKBLayout& NewLayout(const QString& modelID);

private:
    QTextStream& out_;
    QTextStream& err_;
    TPaths paths_;
    TSystemDeviceOptions deviceOptions_;
    std::unique_ptr<TAppSettings> settings_;
    std::unique_ptr<TKeyboardManager> manager_;
};

// An option naming a layout format; what says which file it is about.
QCommandLineOption FormatOption(const QString& name, const QString& what);
