/*
 * Saves a keyboard image under a time-stamped name, then trims the folder to the newest files with
 * the same extension. Trimming goes by the names alone, so the time prefix must keep sorting
 * chronologically.
 */
#include "manager/LayoutBackups.h"

#include "support/AtomicFile.h"
#include "support/Error.h"
#include "support/LogFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Only letters, digits, dots and dashes survive; a device name may hold a path.
QString FileNamePart(const QString& text) {
    // A run of other characters becomes one underscore, so "/dev/usb 1" gives "_dev_usb_1".
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9.-]+"));
    QString part = QString(text).replace(unsafe, QStringLiteral("_"));
    return part.isEmpty() ? QStringLiteral("keyboard") : part;
}

QStringList BackupNames(const QDir& dir, const QString& extension) {
    return dir.entryList({QStringLiteral("*") + extension}, QDir::Files, QDir::Name);
}

} // namespace

TLayoutBackups::TLayoutBackups(QString dir, int kept, QString extension)
    : dir_(std::move(dir)), kept_(kept), extension_(std::move(extension)) {}

QString TLayoutBackups::DefaultDir() {
    // Beside the log folder in the user's state folder.
    return QDir::cleanPath(TLogFile::DefaultLogDir() + QStringLiteral("/../Backups"));
}

QString TLayoutBackups::Save(const QString& deviceName, const QByteArray& image,
                             const QDateTime& time) {
    const QString stem =
        time.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz_")) + FileNamePart(deviceName);
    if (!QDir().mkpath(dir_))
        throw EError(QStringLiteral("Cannot create folder \"%1\"").arg(dir_));
    QString fileName = QDir(dir_).filePath(stem + extension_);
    // A second save for the same device in the same millisecond gets "_2" rather than replacing
    // the first.
    for (int n = 2; QFileInfo::exists(fileName); ++n)
        fileName = QDir(dir_).filePath(QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(extension_));
    WriteFileAtomically(fileName, image);
    RemoveOldest();
    return fileName;
}

void TLayoutBackups::RemoveOldest() {
    const QDir dir(dir_);
    const QStringList names = BackupNames(dir, extension_);
    // With 12 names and kept_ at 10, i takes 0 and 1, so the two oldest go.
    for (qsizetype i = 0; i + kept_ < names.size(); ++i)
        QFile::remove(dir.filePath(names.at(i)));
}
