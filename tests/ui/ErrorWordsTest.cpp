/*
 * Checks the two rewrites that turn internal error text into what the user reads. ShownLogLine
 * replaces the tag and origin of a logged error with plain words, and Advised adds a line of
 * advice to errors of the device. Both are tried as plain text in and text out, with tables that
 * also hold lines which must come back unchanged.
 */
#include "ui/common/ErrorWords.h"

#include <gtest/gtest.h>

namespace {

// What stands between the tag and the first colon is dropped or translated only if it looks like a
// code name. "LoadLayout" becomes "Error reading the layout", while "Frame error" and
// "/dev/hidraw3" are part of the message and stay. Lines without the [ERROR] tag are left alone,
// even when they contain a method's name.
TEST(ErrorWords, LoggedErrorsReadAsTheProgramsWords) {
    const struct {
        QString line;
        QString shown;
    } cases[] = {
        {QStringLiteral("[ERROR] AppException: Invalid file format"),
         QStringLiteral("Error: Invalid file format")},
        {QStringLiteral("[ERROR] LoadLayout: Stream read error"),
         QStringLiteral("Error reading the layout: Stream read error")},
        {QStringLiteral("[ERROR] TfmUpdates.GetUpdateFile: Host not found"),
         QStringLiteral("Update check: Host not found")},
        // A name the table does not know is left out; words are kept.
        {QStringLiteral("[ERROR] TSomething.Method: Keyboard not connected"),
         QStringLiteral("Error: Keyboard not connected")},
        {QStringLiteral("[ERROR] Frame error: CRC error"),
         QStringLiteral("Error: Frame error: CRC error")},
        {QStringLiteral("[ERROR] /dev/hidraw3: Permission denied"),
         QStringLiteral("Error: /dev/hidraw3: Permission denied")},
        {QStringLiteral("Layout written to 2. Virtual keyboard"),
         QStringLiteral("Layout written to 2. Virtual keyboard")},
        {QStringLiteral("[DEBUG] TKeyboardManager.WriteLayout"),
         QStringLiteral("[DEBUG] TKeyboardManager.WriteLayout")},
    };
    // The input is printed on failure, since all cases share this one check.
    for (const auto& c : cases)
        EXPECT_EQ(ErrorWords::ShownLogLine(c.line), c.shown) << c.line.toStdString();
}

// The advice follows the message after a single line feed, and a CRLF inside the message becomes a
// line feed too. "CRC error in the picture" shows that a word also used for device errors is not
// enough to earn advice.
TEST(ErrorWords, DeviceErrorsGetOneLineOfAdvice) {
    const QString noAccess = QStringLiteral(
        "The access rule for the keyboards is missing: install it with Device, Install keyboard "
        "driver PS/2, or with \"sudo tastix -install\".");
    const struct {
        QString message;
        QString shown;
    } cases[] = {
        {QStringLiteral("/dev/mvkbddrv: Permission denied"),
         QStringLiteral("/dev/mvkbddrv: Permission denied\n") + noAccess},
        {QStringLiteral("Device is already in use"),
         QStringLiteral("Device is already in use\nAnother program holds the keyboard (another "
                        "Tastix or tastix-cli): close it or let it finish, then repeat.")},
        {QStringLiteral("00000073, Invalid keyboard state"),
         QStringLiteral("00000073, Invalid keyboard state\nUnplug the keyboard, plug it in "
                        "again and repeat.")},
        {QStringLiteral("Invalid data size received.\r\nRequested size: 128, received size: 3"),
         QStringLiteral("Invalid data size received.\nRequested size: 128, received size: 3\nThe "
                        "keyboard's answer was damaged: check the cable, then unplug the keyboard "
                        "and plug it in again.")},
        // Errors that are no device's stay as they are.
        {QStringLiteral("Invalid file format"), QStringLiteral("Invalid file format")},
        {QStringLiteral("CRC error in the picture"), QStringLiteral("CRC error in the picture")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorWords::Advised(c.message), c.shown) << c.message.toStdString();
}

} // namespace
