/*
 * Turns the update server's text into a version and its changes, decides whether one version is
 * newer than another, and builds the address of that text. Both parsers accept incomplete text and
 * leave what they cannot find at its default, whereas an unusable base address raises an error.
 */
#include "support/UpdateFile.h"

#include "support/Error.h"
#include "support/ScanFormat.h"

TFileVersion TFileVersion::Parse(const QString& text) {
    TFileVersion version;
    const QVariantList values = ScanFormat(text, u"%d.%d.%d.%d");
    // The format has four conversions, so the index stays below 4. "1.8" stores two values and
    // gives 1.8.0.0.
    for (qsizetype i = 0; i < values.size(); ++i)
        version.Numbers[i] = static_cast<quint16>(values.at(i).toLongLong());
    return version;
}

QString TFileVersion::ToString() const {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(Numbers[0])
        .arg(Numbers[1])
        .arg(Numbers[2])
        .arg(Numbers[3]);
}

bool IsNewerVersion(const TFileVersion& server, const TFileVersion& installed) {
    bool greater = false;
    for (std::size_t i = 0; i < server.Numbers.size(); ++i) {
        if (server.Numbers[i] < installed.Numbers[i])
            return false;
        greater = greater || server.Numbers[i] > installed.Numbers[i];
    }
    return greater;
}

TUpdateFile TUpdateFile::Parse(const QString& text) {
    TUpdateFile file;
    file.HasVersionTag = text.contains(QLatin1String("version="));
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals >= 0) {
        file.VersionText = text.mid(equals + 1, VersionLength);
        file.Changes = text.mid(equals + 1 + VersionLength);
    }
    return file;
}

QUrl UpdateFileUrl(const QString& baseUrl, const QString& programName) {
    QString base = baseUrl.trimmed();
    // Without the final slash, resolving would replace the last path segment: a base path "/app"
    // would lose "app".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // The base itself must name a web server; the path added later could pass for one.
    const QUrl server(base, QUrl::StrictMode);
    const QString scheme = server.scheme().toLower();
    if (!server.isValid() || server.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        throw EError(QStringLiteral("The update server address \"%1\" is no http:// or https:// "
                                    "address (setting \"UpdateBaseUrl\")")
                         .arg(baseUrl));
    return server.resolved(
        QUrl(QStringLiteral("data/SoftUpdates/") + programName + QStringLiteral(".txt")));
}
