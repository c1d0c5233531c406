#include "app/gui/ServiceMode.h"

#include "support/LogFile.h"

#include <QDir>
#include <QTextStream>

namespace ServiceMode {

namespace {

std::optional<TRequest> SwitchOf(const QString& argument) {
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
    return found;
}

int Run(TRequest request, const QString& programDir, TLogFile& log) {
    // The driver package and its installer are not shipped with this program yet.
    const QString driverDir = QDir(programDir).filePath(QStringLiteral("Driver"));
    const QString message = QStringLiteral("%1: the driver installer is not present in %2")
                                .arg(request == TRequest::Install ? QStringLiteral("install")
                                                                  : QStringLiteral("uninstall"),
                                     driverDir);
    log.Error(QStringLiteral("CheckServiceMode: ") + message);
    // A setup program that started us reads why on the error output.
    QTextStream(stderr) << "tastix: " << message << Qt::endl;
    return 1;
}

} // namespace ServiceMode
