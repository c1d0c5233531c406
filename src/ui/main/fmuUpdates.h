#pragma once

#include "support/UpdateFile.h"

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class TAppSettings;
class TLogFile;

// The update check: fetches the update file from the server the settings name, compares its
// version with the program's own and shows the result, with the changes, in a small
// non-modal window. A silent check shows the window only when a newer version exists.
class TfmUpdates : public QDialog {
    Q_OBJECT

public:
    using TUrlOpener = std::function<bool(const QUrl&)>;

    TfmUpdates(TAppSettings& settings, TLogFile& log, QWidget* parent);

    // Resets the window, shows it unless silent, and asks the server for the update file.
    void StartCheck(bool silent);
    // Opens the download page with the desktop's handler.
    void OpenDownloadPage();
    bool Checking() const { return reply_ != nullptr; }

    // The program as the check sees it; tests put in their own.
    void SetInstalledVersion(const TFileVersion& version) { installed_ = version; }
    void SetProgramName(const QString& name) { programName_ = name; }
    void SetUrlOpener(TUrlOpener opener) { openUrl_ = std::move(opener); }

    QLabel* InstalledLine() const { return installedLine_; }
    QLabel* CurrentLine() const { return currentLine_; }
    QLabel* TextLine() const { return textLine_; }
    QLabel* Link() const { return link_; }
    QLabel* ErrorLine() const { return errorLine_; }
    QLabel* ErrorIcon() const { return errorIcon_; }

    static constexpr int TransferTimeoutMs = 20000;

signals:
    // The check has ended, whatever its result.
    void CheckFinished();

private:
    void Reset();
    void ShowText(const QString& text);
    void ReplyFinished();
    void UpdateFileReceived(const QByteArray& bytes);
    void ShowConnectionFailure();
    void Finish();

    TAppSettings& settings_;
    TLogFile& log_;
    QNetworkAccessManager* network_;
    QNetworkReply* reply_ = nullptr; // the request under way
    QByteArray received_;
    bool tooLarge_ = false;
    bool silent_ = false;
    TFileVersion installed_;
    QString programName_;
    QUrl downloadPage_;
    TUrlOpener openUrl_;

    QLabel* installedLine_;
    QLabel* currentLine_;
    QLabel* textLine_;
    QLabel* link_;
    QLabel* errorIcon_;
    QLabel* errorLine_;
};
