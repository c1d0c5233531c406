#pragma once

#include <QString>
#include <QUrl>
#include <exception>
#include <functional>

class IPrompt;
class QWidget;
class TAppSettings;
class TLogFile;

// The one place errors that escape a command end up. Every error is logged; the program's
// own errors (bad input, keyboard and device problems) are shown as they are; anything else
// points at a defect, and the user is offered to mail a report about it.
class TExceptionHandler {
public:
    using TUrlOpener = std::function<bool(const QUrl&)>;

    enum class TErrorKind {
        Silent,   // a cancelled job
        Ordinary, // shown in an error box
        Defect,   // shown in the report window
    };

    struct TErrorInfo {
        TErrorKind Kind = TErrorKind::Defect;
        QString ClassName;
        QString Message;
    };

    TExceptionHandler(TLogFile& log, TAppSettings& settings, IPrompt& prompt);

    // The window the boxes are shown over.
    void SetParent(QWidget* parent) { parent_ = parent; }
    // How the report mail is opened (the user's mail program by default).
    void SetUrlOpener(TUrlOpener opener) { openUrl_ = std::move(opener); }

    // Handles the error; never throws.
    void Handle(std::exception_ptr error) noexcept;
    // Runs a command; whatever it throws is handled here.
    void Run(const std::function<void()>& action) noexcept;

    static TErrorInfo Describe(std::exception_ptr error);

private:
    void Show(const TErrorInfo& info);
    void SendReport(const TErrorInfo& info);

    TLogFile& log_;
    TAppSettings& settings_;
    IPrompt& prompt_;
    QWidget* parent_ = nullptr;
    TUrlOpener openUrl_;
};
