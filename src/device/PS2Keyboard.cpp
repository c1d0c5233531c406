/*
 * Carries request and answer frames over a PS/2 device node by ioctl. SendFrame opens the node
 * when needed and leaves it open for later calls; Open takes the device lock before the node, and
 * Close gives back both. SetPath closes the old node before moving to another path. The path is
 * read under a mutex, while the descriptor and the lock object are used without it, so opening,
 * closing and exchanging must not overlap between threads.
 */
#include "device/PS2Keyboard.h"

#include "device/DeviceAccess.h"
#include "device/DeviceError.h"
#include "device/DeviceLock.h"
#include "device/FrameDump.h"
#include "device/KeyboardController.h"
#include "device/PS2NodeContract.h"
#include "support/AppSettings.h"
#include "support/LogFile.h"

#include <QFile>
#include <QMutexLocker>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

TPS2Keyboard::TPS2Keyboard(int id, const QString& nodePath, const QString& lockDir)
    : id_(id), lockDir_(lockDir), path_(nodePath),
      lock_(std::make_unique<TDeviceLock>(lockDir_, nodePath)) {}

TPS2Keyboard::~TPS2Keyboard() {
    Close();
}

TLogFile& TPS2Keyboard::Log() const {
    return log_ ? *log_ : TLogFile::Instance();
}

QString TPS2Keyboard::DriverNotInstalledMessage(const QString& path) {
    // What helps here: the node the keyboard access provides, or the path it really has.
    return QStringLiteral("Keyboard driver is not installed.\r\n"
                          "There is no PS/2 keyboard access at %1: install keyboard access "
                          "from the Device menu, or set the node path (\"PS2DevicePath\") in "
                          "the settings.")
        .arg(path);
}

// The path is part of the name unless it is the default one, so SetPath can change the key under
// which the device is found.
QString TPS2Keyboard::GetName() const {
    const QString path = GetPath();
    if (path == TAppSettings::DefaultPS2DevicePath())
        return BaseName();
    return QStringLiteral("%1 (%2)").arg(BaseName(), path);
}

QString TPS2Keyboard::GetPath() const {
    QMutexLocker lock(&pathMutex_);
    return path_;
}

void TPS2Keyboard::SetPath(const QString& path) {
    if (path == GetPath())
        return;
    // Must come before lock_ is replaced, because Close releases the lock through the old object.
    Close();
    QMutexLocker lock(&pathMutex_);
    path_ = path;
    lock_ = std::make_unique<TDeviceLock>(lockDir_, path);
}

void TPS2Keyboard::Open() {
    if (IsOpen())
        return;
    const QString path = GetPath();
    lock_->Acquire();
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd_ >= 0)
        return;
    // Saved before Release, whose own calls could overwrite errno. Releasing here keeps a failed
    // open from holding on to the lock.
    const int error = errno;
    lock_->Release();
    // A node that is there but closed to this user is no missing driver.
    if (DeviceAccess::IsPermissionError(error))
        throw ENoPermission(DeviceAccess::SystemErrorMessage(path, error));
    throw EKeyboardException(DriverNotInstalledMessage(path));
}

void TPS2Keyboard::Close() {
    if (!IsOpen())
        return;
    ::close(fd_);
    fd_ = -1;
    lock_->Release();
}

QByteArray TPS2Keyboard::SendFrame(const QByteArray& request, int attempts) {
    if (request.isEmpty())
        return {};
    if (request.size() > PS2MaxRequest)
        throw EError(QStringLiteral("Frame length cannot exceed 255"));

    TPS2Exchange exchange{};
    exchange.RequestLength = static_cast<uint16_t>(request.size());
    // memcpy checks no bounds, so the size test above has to come first.
    std::memcpy(exchange.Request, request.constData(), static_cast<size_t>(request.size()));
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        FrameDump::Log(Log(), QStringLiteral("PS/2 -> "), request,
                       FrameDump::ShownBytes(request, false));
        Open();
        // The structure is reused across attempts, so the length left by the previous one is
        // cleared.
        exchange.AnswerLength = 0;
        if (::ioctl(fd_, PS2_IOCTL_EXCHANGE, &exchange) >= 0) {
            const QByteArray answer = AnswerOf(exchange);
            FrameDump::Log(Log(), QStringLiteral("PS/2 <- "), answer,
                           FrameDump::ShownBytes(answer, true));
            return answer;
        }
        const int error = errno;
        Log().Error(QStringLiteral("PS/2 %1, %2").arg(error).arg(qt_error_string(error)));
        // Earlier exchange failures are logged and tried again at once; just the last one raises.
        // An error from Open is not retried.
        if (attempt == attempts) {
            // ETIMEDOUT: the driver got no answer from the keyboard.
            if (error == ETIMEDOUT)
                throw EKeyboardException(QStringLiteral("Keyboard not connected"));
            throw EError(QStringLiteral("Data write error. Error code: %1").arg(error));
        }
    }
    // Reached only when attempts is below 1.
    return {};
}

// The reported length is capped, so a value above AnswerSize yields AnswerSize bytes.
QByteArray TPS2Keyboard::AnswerOf(const TPS2Exchange& exchange) {
    return QByteArray(reinterpret_cast<const char*>(exchange.Answer),
                      std::min<int>(exchange.AnswerLength, AnswerSize));
}

QString TPS2Keyboard::GetDriverVersion() const {
    if (!IsOpen())
        return QStringLiteral("Driver is not loaded");
    uint32_t version = 0;
    if (::ioctl(fd_, PS2_IOCTL_VERSION, &version) < 0)
        throw EError(DeviceAccess::SystemErrorMessage(GetPath(), errno));
    // Highest byte first: 0x01020304 gives 1.2.3.4.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(version >> 24 & 0xFF)
        .arg(version >> 16 & 0xFF)
        .arg(version >> 8 & 0xFF)
        .arg(version & 0xFF);
}

// Neither indicator method uses the node: both go through a controller on the LED directory, so
// this class neither opens the node nor takes the device lock for them.
uint8_t TPS2Keyboard::GetIndicators() const {
    return TKeyboardController({TKeyboardController::DefaultLedsDir()}, log_).GetIndicators();
}

void TPS2Keyboard::SetIndicators(uint8_t flags) {
    TKeyboardController({TKeyboardController::DefaultLedsDir()}, log_).SetIndicatorsAll(flags);
}
