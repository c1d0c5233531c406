#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The folder of layouts kept before a keyboard was overwritten: one binary image per write,
// named by time and device so that the names sort oldest first, the newest ones kept.
class TLayoutBackups {
public:
    TLayoutBackups(QString dir, int kept);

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
};
