#pragma once

#include "manager/KeyboardManager.h"
#include "support/AppSettings.h"
#include "support/LogFile.h"

#include <QTemporaryDir>
#include <memory>

// The keyboard manager over the shipped code tables and keyboard models (64 keys on four
// layers for new layouts), with settings and log in a folder of its own.
class TDataManager {
public:
    // Format indexes of the save and open registries.
    static constexpr int XmlFormat = 0;
    static constexpr int Binary30Format = 2;

    TDataManager()
        : log_(std::make_unique<TLogFile>(dir_.filePath(QStringLiteral("Logs")))),
          settings_(
              std::make_unique<TAppSettings>(dir_.filePath(QStringLiteral("tastix.ini")), *log_)),
          manager_(std::make_unique<TKeyboardManager>(QStringLiteral(TASTIX_SOURCE_DATA_DIR),
                                                      *settings_, *log_)) {
        settings_->SetKeyboardID(1);
        manager_->LoadData();
    }

    TKeyboardManager& Manager() { return *manager_; }
    TAppSettings& Settings() { return *settings_; }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<TLogFile> log_;
    std::unique_ptr<TAppSettings> settings_;
    std::unique_ptr<TKeyboardManager> manager_;
};
