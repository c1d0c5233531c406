/*
 * Carries request and answer frames to and from a USB keyboard as HID feature reports. SendFrame
 * opens the device on demand, sends the request report by report and then collects the answer.
 * Opening takes the device lock, reads report length and identity through a descriptor of its own,
 * and then gets hidapi's handle; the identity lets later openings follow the keyboard to another
 * node. When a call fails because the device left the bus, the keyboard is reopened, but the frame
 * under way still ends in an exception.
 */
#include "device/HidKeyboard.h"

#include "device/DeviceAccess.h"
#include "device/DeviceError.h"
#include "device/DeviceLock.h"
#include "device/FrameDump.h"
#include "device/HidLibrary.h"
#include "device/HidReportDescriptor.h"
#include "device/HidReports.h"
#include "device/KeyboardController.h"
#include "support/LogFile.h"

#include <QFile>
#include <QMutexLocker>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <hidapi.h>
#include <limits>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Errors of a HID call that mean the device left the bus.
bool IsGone(int error) {
    return error == ENODEV || error == ENXIO || error == ESHUTDOWN;
}

// Errors of opening a node that is not there (yet).
bool IsAbsent(int error) {
    return error == ENOENT || IsGone(error);
}

// Closes a file descriptor when it goes out of scope.
class TNodeHandle {
public:
    explicit TNodeHandle(int fd) : fd_(fd) {}
    ~TNodeHandle() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    TNodeHandle(const TNodeHandle&) = delete;
    TNodeHandle& operator=(const TNodeHandle&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

constexpr size_t ProductStringLength = 255;

} // namespace

THidKeyboard::THidKeyboard(int id, const QString& path, const QString& productName,
                           const QString& lockDir)
    : id_(id), lockDir_(lockDir), path_(path), productName_(productName),
      lock_(std::make_unique<TDeviceLock>(lockDir_, path)),
      clock_(std::make_shared<TSystemDeviceClock>()) {}

THidKeyboard::~THidKeyboard() {
    Close();
}

TLogFile& THidKeyboard::Log() const {
    return log_ ? *log_ : TLogFile::Instance();
}

QString THidKeyboard::GetPath() const {
    QMutexLocker lock(&namesMutex_);
    return path_;
}

QString THidKeyboard::ProductName() const {
    QMutexLocker lock(&namesMutex_);
    return productName_;
}

QString THidKeyboard::GetDisplayName() const {
    QMutexLocker lock(&namesMutex_);
    if (!productName_.isEmpty())
        return productName_;
    return QStringLiteral("USB keyboard (%1)").arg(path_);
}

void THidKeyboard::SetPath(const QString& path) {
    if (path == GetPath())
        return;
    // An open device gives up the old path's lock here, before lock_ is replaced below.
    Close();
    QMutexLocker lock(&namesMutex_);
    path_ = path;
    productName_.clear();
    identity_.reset(); // another keyboard, or none
    lock_ = std::make_unique<TDeviceLock>(lockDir_, path);
}

void THidKeyboard::Open() {
    if (IsOpen())
        return;
    // Without an identity from an earlier opening there is nothing to search by: the path is tried
    // once and its error raised without waiting.
    if (!identity_) {
        OpenPath();
        return;
    }
    // A USB keyboard that restarted (or was plugged in again) may come back under another
    // node; it is looked for by what it is, not where it was.
    const int64_t start = clock_->NowMs();
    // The time is checked after each try, so even a time-out of 0 gives one attempt. With the
    // defaults, 3000 ms and a poll every 100 ms, there are about 30 rounds before the last error
    // is raised.
    for (;;) {
        const QString path = FindHidNode(GetPath(), *identity_);
        if (path.isEmpty()) {
            lastOpenError_ = ENOENT;
        } else {
            MoveTo(path);
            try {
                OpenPath();
                return;
            } catch (const EKeyboardException&) {
                // A node can vanish between the search and the opening, which is worth another
                // round. Other errors go straight to the caller, as does a failure that left
                // lastOpenError_ at 0, such as a device without a feature report.
                if (!IsAbsent(lastOpenError_))
                    throw;
            }
        }
        if (clock_->NowMs() - start >= reconnectTimeout_)
            throw EKeyboardException(DeviceAccess::SystemErrorMessage(GetPath(), lastOpenError_));
        clock_->SleepMs(ReconnectPollInterval);
    }
}

void THidKeyboard::OpenPath() {
    // Cleared so that Open does not judge this try by the error of an earlier one.
    lastOpenError_ = 0;
    lock_->Acquire();
    try {
        OpenLocked(GetPath());
    } catch (...) {
        // Close does nothing while device_ is null, so a failed opening has to give the lock back
        // here.
        lock_->Release();
        throw;
    }
}

void THidKeyboard::MoveTo(const QString& path) {
    if (path == GetPath())
        return;
    Log().Write(QStringLiteral("USB keyboard %1 is now %2").arg(GetPath(), path));
    // Taken only now because GetPath above locks the same mutex, which is not recursive. Unlike
    // SetPath, this keeps identity_ and productName_: it is the same keyboard on another node.
    QMutexLocker lock(&namesMutex_);
    path_ = path;
    lock_ = std::make_unique<TDeviceLock>(lockDir_, path);
}

void THidKeyboard::OpenLocked(const QString& path) {
    // Comes before hidapi so that a missing permission is raised as ENoPermission and a device
    // without usable reports is turned down before a handle exists.
    const THidIdentity identity = DescribeNode(path);
    HidLibrary::Init();
    device_ = hid_open_path(QFile::encodeName(path).constData());
    if (!device_) {
        lastOpenError_ = errno;
        throw EKeyboardException(DeviceAccess::SystemErrorMessage(path, lastOpenError_));
    }
    // Stored only after the device has opened, so a failed try leaves the identity that Open
    // searches by untouched.
    identity_ = identity;

    QMutexLocker lock(&namesMutex_);
    if (productName_.isEmpty()) {
        // One element longer than the length given to hidapi and zero-filled, so the text stays
        // terminated.
        wchar_t product[ProductStringLength + 1] = {};
        // hidapi reads it from sysfs; a node outside sysfs has none there.
        if (hid_get_product_string(device_, product, ProductStringLength) == 0)
            productName_ = QString::fromWCharArray(product).trimmed();
        if (productName_.isEmpty())
            productName_ = rawName_;
    }
}

THidIdentity THidKeyboard::DescribeNode(const QString& path) {
    const TNodeHandle node(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
    if (node.Get() < 0) {
        lastOpenError_ = errno;
        if (DeviceAccess::IsPermissionError(lastOpenError_))
            throw ENoPermission(DeviceAccess::NoPermissionMessage(path, lastOpenError_));
        throw EKeyboardException(DeviceAccess::SystemErrorMessage(path, lastOpenError_));
    }

    const auto check = [&](int result) {
        if (result < 0)
            throw EKeyboardException(DeviceAccess::SystemErrorMessage(path, errno));
    };
    // HIDIOCGRDESC expects the number of bytes wanted in descriptor.size, so the size is asked for
    // first. The clamp keeps it within the descriptor's value array.
    int size = 0;
    check(::ioctl(node.Get(), HIDIOCGRDESCSIZE, &size));
    hidraw_report_descriptor descriptor{};
    descriptor.size = static_cast<uint32_t>(std::clamp(size, 0, HID_MAX_DESCRIPTOR_SIZE));
    check(::ioctl(node.Get(), HIDIOCGRDESC, &descriptor));
    const std::optional<THidIdentity> identity = THidIdentity::Read(node.Get());
    if (!identity)
        throw EKeyboardException(DeviceAccess::SystemErrorMessage(path, errno));
    // The device's own name, for when no product string can be had.
    char rawName[256] = {};
    if (::ioctl(node.Get(), HIDIOCGRAWNAME(sizeof rawName - 1), rawName) > 0)
        rawName_ = QString::fromUtf8(rawName).trimmed();

    // The leading :: selects the free function that parses the descriptor; inside the class the
    // plain name means the getter.
    reportLength_ = ::FeatureReportLength(QByteArray(
        reinterpret_cast<const char*>(descriptor.value), static_cast<qsizetype>(descriptor.size)));
    vendorID_ = identity->Vendor;
    // Without a data byte per report no frame could travel.
    if (reportLength_ < 2)
        throw EKeyboardException(QStringLiteral("%1: the device has no feature report").arg(path));
    return *identity;
}

void THidKeyboard::Close() {
    if (!device_)
        return;
    hid_close(device_);
    device_ = nullptr;
    reportLength_ = 0;
    lock_->Release();
}

QByteArray THidKeyboard::SendFrame(const QByteArray& request, int /*attempts*/) {
    if (request.isEmpty())
        throw EKeyboardException(QStringLiteral("Empty data"));
    Open();
    // Each report is the report ID and the next chunk of the frame.
    const qsizetype chunk = reportLength_ - 1;
    const qsizetype header = FrameDump::ShownBytes(request, false);
    // The maximum stands for "hide nothing", so the padding of the last report is dumped too. For
    // a longer write request with F = 9, shown starts at 5: the first report is dumped as 1 + 5
    // bytes, then shown drops to 0 and later reports show just their report ID.
    qsizetype shown = header < request.size() ? header : std::numeric_limits<qsizetype>::max();
    for (const QByteArray& buffer : HidReports::CutFrame(request, reportLength_)) {
        FrameDump::Log(Log(), QStringLiteral("USB -> "), buffer,
                       shown >= chunk ? buffer.size() : 1 + shown);
        shown = shown >= chunk ? shown - chunk : 0;
        SendReport(buffer);
    }
    return HidReports::ReadAnswer(reportLength_, [this](int index) {
        const QByteArray report = GetReport();
        // Later reports of the answer are not dumped. mid(1) removes the report ID so that
        // ShownBytes sees the frame from its STX, and the 1 added in front counts the ID again.
        if (index == 0)
            FrameDump::Log(Log(), QStringLiteral("USB <- "), report,
                           1 + FrameDump::ShownBytes(report.mid(1), true));
        return report;
    });
}

void THidKeyboard::SendReport(const QByteArray& buffer) {
    if (hid_send_feature_report(device_, reinterpret_cast<const unsigned char*>(buffer.constData()),
                                static_cast<size_t>(buffer.size())) < 0)
        Fail(errno);
}

QByteArray THidKeyboard::GetReport() {
    // The first byte asks for report ID 0 and comes back as that ID.
    QByteArray report(reportLength_, '\0');
    const int received =
        hid_get_feature_report(device_, reinterpret_cast<unsigned char*>(report.data()),
                               static_cast<size_t>(report.size()));
    if (received < 0)
        Fail(errno);
    // Drops the unfilled tail, so ReadAnswer sees only bytes that were received.
    report.truncate(received);
    return report;
}

// Reconnecting comes before the throw, so the next command can find the device open. The frame is
// not sent again, and if reopening fails, that exception is raised instead of this one.
void THidKeyboard::Fail(int error) {
    if (IsGone(error))
        Reconnect();
    throw EKeyboardException(qt_error_string(error));
}

void THidKeyboard::Reconnect() {
    // A keyboard restarting into its other application leaves the bus for a while; the
    // next command succeeds only if it is open again by then, on whatever node.
    Close();
    // Relies on the Close above: with device_ still set, Open would return at once.
    Open();
}

// The controller is built anew on each call, so the LEDs are looked up from the current path,
// whether or not the device is open.
uint8_t THidKeyboard::GetIndicators() const {
    return TKeyboardController::ForHidraw(GetPath()).GetIndicators();
}

void THidKeyboard::SetIndicators(uint8_t flags) {
    TKeyboardController::ForHidraw(GetPath()).SetIndicators(flags);
}
