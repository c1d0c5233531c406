/*
 * Sorts caught exceptions into kinds and logs and shows them accordingly. Run passes whatever a
 * command throws to Handle, which has Describe classify it, writes the log and calls Show. For a
 * defect, Show offers a report and SendReport opens it as a mail. Errors raised on the way are
 * described by the same Describe, so they end up in the log too.
 */
#include "ui/errors/ExceptionHandler.h"

#include "support/AppSettings.h"
#include "support/Error.h"
#include "support/LogFile.h"
#include "ui/common/AppTitle.h"
#include "ui/common/ErrorWords.h"
#include "ui/common/Prompt.h"
#include "ui/common/ShownMessage.h"
#include "ui/errors/ErrorReport.h"

#include <QDesktopServices>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

QString ClassName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the raw type name is used.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
}

// Raised when the report could not be handed to a mail program.
class ESendMailException : public EError {
public:
    // The format adds the full stop, so reason is passed without one.
    explicit ESendMailException(const QString& reason)
        : EError(QStringLiteral("Error sending message.\n%1.").arg(reason)) {}
};

} // namespace

TExceptionHandler::TExceptionHandler(TLogFile& log, TAppSettings& settings, IPrompt& prompt)
    : log_(log), settings_(settings), prompt_(prompt),
      openUrl_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

// The pointer must hold an exception, as rethrowing a null one is undefined. The handlers are
// tried from top to bottom, so EAbort has to stay ahead of the broader ones for a cancelled job to
// remain silent.
TExceptionHandler::TErrorInfo TExceptionHandler::Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const EAbort& e) {
        return {TErrorKind::Silent, ClassName(typeid(e)), e.Message()};
    } catch (const EError& e) {
        // The program's own errors, keyboard and device errors among them, carry texts
        // meant for the user.
        return {TErrorKind::Ordinary, ClassName(typeid(e)), e.Message()};
    } catch (const std::exception& e) {
        return {TErrorKind::Defect, ClassName(typeid(e)), QString::fromLocal8Bit(e.what())};
    } catch (...) {
        // Gives the type even of a thrown value that is no exception class: "throw 42" is reported
        // as "int".
        const std::type_info* type = abi::__cxa_current_exception_type();
        return {TErrorKind::Defect, type ? ClassName(*type) : QStringLiteral("unknown"),
                QStringLiteral("Unknown error")};
    }
}

void TExceptionHandler::Run(const std::function<void()>& action) noexcept {
    try {
        action();
    } catch (...) {
        Handle(std::current_exception());
    }
}

void TExceptionHandler::Handle(std::exception_ptr error) noexcept {
    const TErrorInfo info = Describe(error);
    // A cancelled job ends here, neither logged nor shown.
    if (info.Kind == TErrorKind::Silent)
        return;
    // Logged before anything is shown, so the record exists even if the display fails.
    log_.Error(QStringLiteral("AppException: ") + info.Message);
    // Handle is noexcept, so an exception leaving the display would end the program through
    // std::terminate.
    try {
        Show(info);
    } catch (...) {
        // An error while showing the first one is shown once more, then given up.
        try {
            const TErrorInfo next = Describe(std::current_exception());
            log_.Error(QStringLiteral("AppException: ") + next.Message);
            Show(next);
        } catch (...) {
            log_.Error(QStringLiteral("HandleException: ") +
                       Describe(std::current_exception()).Message);
        }
    }
}

void TExceptionHandler::Show(const TErrorInfo& info) {
    if (info.Kind != TErrorKind::Defect) {
        prompt_.ShowError(parent_, ErrorWords::Advised(info.Message));
        return;
    }
    if (!prompt_.OfferReport(parent_, ShownMessage(info.Message)))
        return;
    // A failed mail is reported here with its own text. If it escaped, Handle would treat it as a
    // failure to show the first error.
    try {
        SendReport(info);
    } catch (...) {
        const QString failure = Describe(std::current_exception()).Message;
        log_.Error(QStringLiteral("HandleException: ") + failure);
        prompt_.Ask(parent_, TPromptKind::Error, AppTitle(), failure, QMessageBox::Ok,
                    QMessageBox::Ok, QMessageBox::Ok);
    }
}

void TExceptionHandler::SendReport(const TErrorInfo& info) {
    // An address of spaces alone counts as not set.
    const QString address = settings_.ReportAddress().trimmed();
    if (address.isEmpty())
        throw ESendMailException(QStringLiteral("No report address is set"));
    const QUrl mail = TErrorReport::ForError(info.ClassName, info.Message).Mail(address);
    // True means only that the URL was handed over, not that a mail was sent.
    if (!openUrl_(mail))
        throw ESendMailException(QStringLiteral("No mail program could be started"));
}
