#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

// What a defect report says about the error and the system it happened on.
struct TErrorReport {
    QString Application;
    QString ErrorClass;
    QString ErrorText;
    QString ApplicationVersion; // "major.minor.release.build"
    QString OsVersion;
    QDateTime Time;

    // The report as filled in on this system, now.
    static TErrorReport ForError(const QString& errorClass, const QString& errorText);

    // Six lines joined with CR LF.
    QString Text() const;
    // A mail to `address` with the application as subject and the report as body, for the
    // user's mail program to show before anything is sent.
    QUrl Mail(const QString& address) const;
};

// "platform.major.minor.build.description" of the running system.
QString OsVersionText();
