#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The folder of layouts and programs kept before a keyboard was overwritten: one file per
// write, named by time and device so that the names sort oldest first, the newest ones of each
// kind kept.
class TLayoutBackups {
public:
    static inline const QString LayoutExtension = QStringLiteral(".bin");
    static inline const QString ProgramExtension = QStringLiteral(".prg");

    // extension: which kind of file the backups are.
    TLayoutBackups(QString dir, int kept, QString extension = LayoutExtension);

    // "<state folder>/tastix/Backups" (~/.local/state/tastix/Backups).
    static QString DefaultDir();

    // Writes the image atomically and removes the oldest backups beyond the kept number;
    // returns the file written.
    QString Save(const QString& deviceName, const QByteArray& image,
                 const QDateTime& time = QDateTime::currentDateTime());

private:
    void RemoveOldest();

    QString dir_;
    int kept_;
    QString extension_;
};
