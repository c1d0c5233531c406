/*
 * Gathers the details of an error and turns them into plain text and a mail URL. ForError fills
 * the record, Text lays it out, and Mail uses that text as the body. Card numbers are masked in
 * ForError alone, so a record filled in by other means would carry its text unmasked.
 */
#include "ui/errors/ErrorReport.h"

#include "support/CardDataMask.h"
#include "support/Version.h"
#include "ui/common/AppTitle.h"

#include <QLocale>
#include <QSysInfo>
#include <QUrlQuery>
#include <QVersionNumber>

QString OsVersionText() {
    // Parsing stops at the first part that is not numeric: "1.2.3-4-generic" gives 1, 2 and 3. The
    // product name is inserted last, so a percent sign in it is not taken for a placeholder.
    const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
    return QStringLiteral("%1.%2.%3.%4.%5")
        .arg(QSysInfo::kernelType())
        .arg(kernel.majorVersion())
        .arg(kernel.minorVersion())
        .arg(kernel.microVersion())
        .arg(QSysInfo::prettyProductName());
}

TErrorReport TErrorReport::ForError(const QString& errorClass, const QString& errorText) {
    // A report goes out by mail: card numbers in a message stay masked.
    const QString maskedText = CardDataMask::MaskNumbers(errorText);
    // The values are matched to the fields by position, so this order must follow the declaration;
    // two swapped strings would still compile.
    return {AppTitle(),
            errorClass,
            maskedText,
            QStringLiteral("%1.%2.%3.0")
                .arg(TASTIX_VERSION_MAJOR)
                .arg(TASTIX_VERSION_MINOR)
                .arg(TASTIX_VERSION_PATCH),
            OsVersionText(),
            QDateTime::currentDateTime()};
}

QString TErrorReport::Text() const {
    const QLocale locale = QLocale::system();
    const QStringList lines = {
        QStringLiteral("Application : ") + Application,
        QStringLiteral("Error class : ") + ErrorClass,
        QStringLiteral("Error text  : ") + ErrorText,
        QStringLiteral("Application version: ") + ApplicationVersion,
        QStringLiteral("OS version: ") + OsVersion,
        QStringLiteral("Date: %1 Time: %2")
            .arg(locale.toString(Time.date(), QLocale::ShortFormat),
                 locale.toString(Time.time(), QLocale::ShortFormat)),
    };
    return lines.join(QStringLiteral("\r\n"));
}

// Encoding turns the CR LF between lines into %0D%0A and an ampersand into %26, which would
// otherwise start a new query item.
QUrl TErrorReport::Mail(const QString& address) const {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery query;
    // Fully encoded, so line breaks and any character of the message survive the URL.
    query.addQueryItem(QStringLiteral("subject"),
                       QString::fromLatin1(QUrl::toPercentEncoding(Application)));
    query.addQueryItem(QStringLiteral("body"),
                       QString::fromLatin1(QUrl::toPercentEncoding(Text())));
    url.setQuery(query);
    return url;
}
