/*
 * Reads the command line for an install or uninstall switch and carries the request out through a
 * TDriverInstaller, with no window. Requested tests each argument after the program name by
 * SwitchOf; Run then turns the installer's outcome into an exit code. The installer reports
 * failures by exception, so reaching the end of the try block means success.
 */
#include "app/gui/ServiceMode.h"

#include "support/Error.h"
#include "support/LogFile.h"

#include <QTextStream>

namespace ServiceMode {

namespace {

std::optional<TRequest> SwitchOf(const QString& argument) {
    // The length test comes first, so an empty argument never reaches front(). Only one
    // introducing character is dropped: "/Install" matches, "--install" leaves "-install" and does
    // not.
    if (argument.size() < 2 || !QStringLiteral("-/\\").contains(argument.front()))
        return std::nullopt;
    const QString name = argument.mid(1);
    if (name.compare(QLatin1String("install"), Qt::CaseInsensitive) == 0)
        return TRequest::Install;
    if (name.compare(QLatin1String("uninstall"), Qt::CaseInsensitive) == 0)
        return TRequest::Uninstall;
    return std::nullopt;
}

} // namespace

std::optional<TRequest> Requested(const QStringList& arguments) {
    std::optional<TRequest> found;
    for (qsizetype i = 1; i < arguments.size() && !found; ++i)
        found = SwitchOf(arguments.at(i));
    // "install" is looked for before "uninstall", whatever their order.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (SwitchOf(arguments.at(i)) == TRequest::Install)
            return TRequest::Install;
    }
    // An install request has returned by now, so this is Uninstall or none.
    return found;
}

int Run(TRequest request, const TDriverParams& params, TLogFile& log) {
    // A setup program that started us reads what happened on the error output.
    TDriverInstaller installer(log, [](const QString& text) {
        QTextStream(stderr) << "tastix: "
                            << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))
                            << Qt::endl;
    });
    try {
        if (request == TRequest::Install)
            installer.InstallDriver(params);
        else
            installer.UninstallDriver(params);
        return 0;
    } catch (const EError& e) {
        log.Error(QStringLiteral("CheckServiceMode: ") + e.Message());
        // The installer throws EAbort after it has already passed its message to the callback
        // above, so printing it here would show the failure twice.
        if (!dynamic_cast<const EAbort*>(&e))
            QTextStream(stderr) << "tastix: " << e.Message() << Qt::endl;
    }
    return 1;
}

} // namespace ServiceMode
