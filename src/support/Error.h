#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Base of every error the program raises: carries the exact user-readable text.
class EError : public std::exception {
public:
    explicit EError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

    const QString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A cancelled job: unwinds like an error but is never shown to the user.
class EAbort : public EError {
public:
    EAbort() : EError(QStringLiteral("Operation aborted")) {}
};
