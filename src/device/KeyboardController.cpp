/*
 * Reads and switches keyboard indicator LEDs through their brightness attributes in sysfs. The two
 * factory functions lead from a hidraw node or HID device folder to the input folders of the whole
 * USB device and hand these to the constructor, which keeps the keyboards that have a known
 * indicator. Reading and setting then use the first keyboard in numeric order, or every one in
 * SetIndicatorsAll, and skip an indicator whose file does not exist. searched_ serves only the
 * message raised when no keyboard was found.
 */
#include "device/KeyboardController.h"

#include "support/Error.h"
#include "support/LogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <utility>

namespace {

// Pairs the last part of an LED directory's name with the flag that stands for it.
struct TLed {
    const char* Name;
    uint8_t Flag;
};

constexpr std::array<TLed, 3> Leds{{{"capslock", TKeyboardController::CapsLockOn},
                                    {"numlock", TKeyboardController::NumLockOn},
                                    {"scrolllock", TKeyboardController::ScrollLockOn}}};

QString BrightnessFile(const QString& dir, const QString& keyboard, const TLed& led) {
    return QDir(dir).filePath(keyboard + QStringLiteral("::") + QLatin1String(led.Name) +
                              QStringLiteral("/brightness"));
}

// "input10" as ("input", 10), so that input2 sorts before input10.
std::pair<QString, qulonglong> NumberedName(const QString& name) {
    // A name without trailing digits gets the number 0, and one of digits only gets an empty
    // prefix.
    qsizetype digits = name.size();
    while (digits > 0 && name[digits - 1].isDigit())
        --digits;
    return {name.left(digits), name.mid(digits).toULongLong()};
}

[[noreturn]] void FileError(const QFile& file) {
    throw EError(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
}

} // namespace

TKeyboardController TKeyboardController::ForHidraw(const QString& nodePath) {
    struct stat node {};
    // Only a character device has a number to look up in sysfs. For anything else the controller
    // stays without keyboards, and the error comes later, from FirstKeyboard, with the node's path
    // in it.
    if (::stat(QFile::encodeName(nodePath).constData(), &node) != 0 || !S_ISCHR(node.st_mode)) {
        TKeyboardController controller(QStringList{});
        controller.searched_ = nodePath;
        return controller;
    }
    return ForHidDevice(QStringLiteral("/sys/dev/char/%1:%2/device")
                            .arg(major(node.st_rdev))
                            .arg(minor(node.st_rdev)));
}

// Links are resolved before going two levels up, past the interface to the USB device: a folder
// ending in 1-1/1-1:1.1/0003:04B4:0100.0005 leads to 1-1.
TKeyboardController TKeyboardController::ForHidDevice(const QString& hidDeviceDir) {
    // <usb device>/<interface>/<hid device>/input/<input device>/<input device>::capslock
    const QDir usbDevice(QFileInfo(hidDeviceDir).canonicalFilePath() + QStringLiteral("/../.."));
    const auto subdirs = [](const QDir& dir) {
        QStringList dirs;
        for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            dirs << dir.filePath(entry);
        return dirs;
    };
    // A HID device without an input folder adds nothing, since listing a missing directory gives
    // an empty list.
    QStringList inputDevices;
    for (const QString& interface : subdirs(usbDevice))
        for (const QString& hidDevice : subdirs(QDir(interface)))
            inputDevices << subdirs(QDir(hidDevice + QStringLiteral("/input")));
    TKeyboardController controller(inputDevices);
    // Replaces the constructor's joined list, which is empty when no input folder was found and
    // would leave the error message without a place.
    controller.searched_ = QDir::cleanPath(usbDevice.path());
    return controller;
}

TKeyboardController::TKeyboardController(const QStringList& ledDirs, TLogFile* log)
    : searched_(ledDirs.join(QStringLiteral(", "))), log_(log) {
    for (const QString& dir : ledDirs) {
        for (const QString& entry : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const qsizetype separator = entry.indexOf(QStringLiteral("::"));
            // Skips names without "::" (-1) and names with nothing before it (0). In
            // "input3::capslock" the separator is at 6, which gives the keyboard "input3" and the
            // function "capslock".
            if (separator <= 0)
                continue;
            const QString function = entry.mid(separator + 2);
            const bool isIndicator = std::any_of(Leds.begin(), Leds.end(), [&](const TLed& led) {
                return function == QLatin1String(led.Name);
            });
            // Inserting replaces an equal key, so the several LEDs of a keyboard leave one entry;
            // if two directories hold the same keyboard name, the later one counts.
            if (isIndicator)
                ledDirs_.insert(entry.left(separator), dir);
        }
    }
    keyboards_ = ledDirs_.keys();
    // QMap returns its keys in text order, which would put "input10" before "input2".
    std::sort(keyboards_.begin(), keyboards_.end(),
              [](const QString& a, const QString& b) { return NumberedName(a) < NumberedName(b); });
}

TLogFile& TKeyboardController::Log() const {
    return log_ ? *log_ : TLogFile::Instance();
}

QString TKeyboardController::FirstKeyboard() const {
    if (keyboards_.isEmpty())
        throw EError(QStringLiteral("No keyboard indicators found in %1").arg(searched_));
    return keyboards_.first();
}

uint8_t TKeyboardController::GetIndicators() const {
    const QString keyboard = FirstKeyboard();
    uint8_t flags = 0;
    for (const TLed& led : Leds) {
        QFile file(BrightnessFile(ledDirs_.value(keyboard), keyboard, led));
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly))
            FileError(file);
        // Any brightness other than 0 counts as on; text that is no number reads as 0, so off.
        if (file.readAll().trimmed().toInt() != 0)
            flags |= led.Flag;
    }
    return flags;
}

void TKeyboardController::SetIndicators(uint8_t flags) {
    SetKeyboard(FirstKeyboard(), flags);
}

void TKeyboardController::SetIndicatorsAll(uint8_t flags) {
    Log().Debug(QStringLiteral("TKeyboardController.SetIndicatorsAll"));
    for (const QString& keyboard : keyboards_) {
        try {
            SetKeyboard(keyboard, flags);
        } catch (const EError& e) {
            Log().Error(e.Message());
        }
    }
}

// Flags of 0x06 write 1 to capslock and numlock and 0 to scrolllock. A failure raises at once and
// leaves the LEDs already written in their new state.
void TKeyboardController::SetKeyboard(const QString& keyboard, uint8_t flags) {
    for (const TLed& led : Leds) {
        // A sysfs attribute, not a file: written in place, never through a temporary copy.
        QFile file(BrightnessFile(ledDirs_.value(keyboard), keyboard, led));
        if (!file.exists())
            continue;
        // Unbuffered, so that a refusal by the kernel shows in the result of write instead of at a
        // later flush.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
            file.write((flags & led.Flag) ? "1\n" : "0\n") < 0)
            FileError(file);
    }
}
