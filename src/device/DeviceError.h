#pragma once

#include "support/Error.h"

#include <cstdint>

// A damaged answer frame (length, start byte or checksum).
class EFrameException : public EError {
public:
    using EError::EError;
};

// An error the keyboard itself answered with; ErrorCode is the answer's error byte.
class EDeviceError : public EError {
public:
    EDeviceError(QString message, int64_t errorCode)
        : EError(std::move(message)), ErrorCode(errorCode) {}

    int64_t ErrorCode;
};

// The keyboard cannot be reached, is busy or has gone away. Shown as a plain message, never
// offered as an error report.
class EKeyboardException : public EError {
public:
    using EError::EError;
};

// The text of a device error code as the keyboard's documentation names it.
QString GetDeviceErrorText(int64_t code);

[[noreturn]] void RaiseDeviceError(const QString& message, int64_t code);
