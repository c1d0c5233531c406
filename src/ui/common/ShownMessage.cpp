/*
 * Turns an English message into the text a window shows. ShownMessage normalises the line ends and
 * outer spaces, then looks for the whole text in Messages, and after that tries the entries with
 * "%1"-style placeholders as regular expressions built once by Patterns. What the placeholders
 * captured goes through ShownMessage again, so a message nested in another is translated as well,
 * and the results are put into the translated sentence by number. A text that neither step
 * recognises comes back exactly as it was passed in. Matching is on the full English wording, so
 * an entry must agree with its message character for character.
 */
#include "ui/common/ShownMessage.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

namespace {

// The messages of the lower layers that users meet most; "%1"... stand for the parts that
// vary. Line ends are written "\n" here: the messages' "\r\n" is read as "\n".
constexpr const char* Messages[] = {
    // keyboards and devices
    QT_TRANSLATE_NOOP("Messages", "Device is already in use"),
    QT_TRANSLATE_NOOP("Messages", "Keyboard not connected"),
    QT_TRANSLATE_NOOP("Messages", "Keyboard is not assigned"),
    QT_TRANSLATE_NOOP("Messages", "Device is not assigned."),
    QT_TRANSLATE_NOOP("Messages", "Operation aborted"),
    QT_TRANSLATE_NOOP("Messages", "Timeout setting keyboard mode"),
    QT_TRANSLATE_NOOP("Messages", "Keyboard program is invalid or corrupted"),
    QT_TRANSLATE_NOOP("Messages", "Keyboard has no layout"),
    QT_TRANSLATE_NOOP("Messages", "Driver is not loaded"),
    QT_TRANSLATE_NOOP("Messages", "CRC error"),
    QT_TRANSLATE_NOOP("Messages", "Data write error. Error code: %1"),
    QT_TRANSLATE_NOOP("Messages",
                      "Invalid data size received.\nRequested size: %1, received size: %2"),
    QT_TRANSLATE_NOOP("Messages", "Keyboard firmware need to be updated.\nUpdate it now?"),
    QT_TRANSLATE_NOOP("Messages", "Layout size cannot exceed 65 kB!"),
    QT_TRANSLATE_NOOP("Messages", "Layout size is more than keyboard memory.\nLayout size, bytes: "
                                  "%1.\nKeyboard memory size, bytes: %2"),
    QT_TRANSLATE_NOOP("Messages", "Firmware size is more than keyboard program memory.\nFirmware "
                                  "size, bytes: %1.\nProgram memory size, bytes: %2"),
    QT_TRANSLATE_NOOP("Messages", "Verification failed: the keyboard memory differs from the data "
                                  "written at address %1"),
    QT_TRANSLATE_NOOP("Messages", "The layout is for %1 (type %2, %3 keys); the keyboard reports "
                                  "type %4."),
    QT_TRANSLATE_NOOP("Messages", "The layout is for %1 (type %2, %3 keys); the keyboard reports "
                                  "type %4 with %5 keys."),
    QT_TRANSLATE_NOOP("Messages", "The layout is for %1 (type %2, %3 keys); the keyboard reports "
                                  "type %4 with %5 keys: keys beyond %6 are not written."),
    QT_TRANSLATE_NOOP("Messages", "The layout uses %1 key lock positions; the keyboard reports "
                                  "%2: the others are not written."),
    // the keyboard access installer (Device menu)
    QT_TRANSLATE_NOOP("Messages", "Driver installed successfully\n%1"),
    QT_TRANSLATE_NOOP("Messages", "Driver uninstalled successfully\n%1"),
    QT_TRANSLATE_NOOP("Messages", "Computer need to be restarted"),
    QT_TRANSLATE_NOOP("Messages", "Reconnect the keyboard"),
    QT_TRANSLATE_NOOP("Messages", "Driver package was not installed"),
    QT_TRANSLATE_NOOP("Messages", "Driver installation failed, 0x%1"),
    QT_TRANSLATE_NOOP("Messages", "Driver was not uninstalled"),
    QT_TRANSLATE_NOOP("Messages", "Cannot run \"%1\": the file does not exist"),
    QT_TRANSLATE_NOOP("Messages", "Cannot run \"%1\": %2"),
    QT_TRANSLATE_NOOP("Messages", "Waiting for the keyboard driver script"),
    // the jobs a running job names
    QT_TRANSLATE_NOOP("Messages", "Executing %1"),
    QT_TRANSLATE_NOOP("Messages", "reading layout"),
    QT_TRANSLATE_NOOP("Messages", "writing layout"),
    QT_TRANSLATE_NOOP("Messages", "checking keyboard firmware"),
    QT_TRANSLATE_NOOP("Messages", "switching keyboard mode"),
    QT_TRANSLATE_NOOP("Messages", "info query"),
    QT_TRANSLATE_NOOP("Messages", "playing melody"),
    QT_TRANSLATE_NOOP("Messages", "installing keyboard driver"),
    QT_TRANSLATE_NOOP("Messages", "uninstalling keyboard driver"),
    // the selection the key and picture dialogs name
    QT_TRANSLATE_NOOP("Messages", "Button (%1, %2)"),
    QT_TRANSLATE_NOOP("Messages", "Buttons (%1,%2)-(%3,%4)"),
    // the device information and the progress of a job
    QT_TRANSLATE_NOOP("Messages", "Keyboard mode"),
    QT_TRANSLATE_NOOP("Messages", "Loader"),
    QT_TRANSLATE_NOOP("Messages", "Program version"),
    QT_TRANSLATE_NOOP("Messages", "Loader version"),
    QT_TRANSLATE_NOOP("Messages", "Memory size, bytes"),
    QT_TRANSLATE_NOOP("Messages", "Device type"),
    QT_TRANSLATE_NOOP("Messages", "Layers number"),
    QT_TRANSLATE_NOOP("Messages", "MSR tracks"),
    QT_TRANSLATE_NOOP("Messages", "Keys number"),
    QT_TRANSLATE_NOOP("Messages", "Keylock positions number"),
    QT_TRANSLATE_NOOP("Messages", "Shortings on the plate"),
    QT_TRANSLATE_NOOP("Messages", "yes"),
    QT_TRANSLATE_NOOP("Messages", "no"),
    QT_TRANSLATE_NOOP("Messages", "Layout is correct"),
    QT_TRANSLATE_NOOP("Messages", "Layout is corrupted or layout version mismatch"),
    QT_TRANSLATE_NOOP("Messages", "%1 byte"),
    QT_TRANSLATE_NOOP("Messages", "%1 bytes"),
    QT_TRANSLATE_NOOP("Messages", "%1 bytes/s"),
    QT_TRANSLATE_NOOP("Messages", "Reading mode"),
    QT_TRANSLATE_NOOP("Messages", "Reading mode: %1, %2"),
    QT_TRANSLATE_NOOP("Messages", "Switching keyboard to %1, %2"),
    QT_TRANSLATE_NOOP("Messages", "work mode"),
    QT_TRANSLATE_NOOP("Messages", "loader mode"),
    QT_TRANSLATE_NOOP("Messages", "layout memory"),
    QT_TRANSLATE_NOOP("Messages", "program memory"),
    QT_TRANSLATE_NOOP("Messages", "Reading device type"),
    QT_TRANSLATE_NOOP("Messages", "Memory read, address: %1, size: %2"),
    QT_TRANSLATE_NOOP("Messages", "Memory write, address: %1, size: %2"),
    QT_TRANSLATE_NOOP("Messages", "Checking shorting rows and columns"),
    QT_TRANSLATE_NOOP("Messages", "Test sound"),
    // files
    QT_TRANSLATE_NOOP("Messages", "Cannot open file \"%1\". %2"),
    QT_TRANSLATE_NOOP("Messages", "File %1 not found"),
    QT_TRANSLATE_NOOP("Messages", "File %1 is empty: there is nothing to write"),
    QT_TRANSLATE_NOOP("Messages", "File write error %1.\n%2"),
    QT_TRANSLATE_NOOP("Messages", "The file is larger than %1 MB"),
    QT_TRANSLATE_NOOP("Messages", "Invalid file format"),
    QT_TRANSLATE_NOOP("Messages", "Invalid layout format"),
    QT_TRANSLATE_NOOP("Messages", "Stream read error"),
    QT_TRANSLATE_NOOP("Messages", "Keyboard definition \"%1\" is not valid: %2"),
    QT_TRANSLATE_NOOP("Messages", "Unknown picture file format"),
    QT_TRANSLATE_NOOP("Messages", "There is no picture to save"),
    // what the editors refuse
    QT_TRANSLATE_NOOP("Messages", "Invalid code, \"%1\""),
    QT_TRANSLATE_NOOP("Messages", "Scancode \"%1\" not found"),
    QT_TRANSLATE_NOOP("Messages", "Scancodes length must be less than %1 bytes"),
    QT_TRANSLATE_NOOP("Messages", "Invalid notes format"),
    QT_TRANSLATE_NOOP("Messages", "Maximum notes count is 256"),
    QT_TRANSLATE_NOOP("Messages", "Notes count cannot exceed 84"),
    QT_TRANSLATE_NOOP("Messages", "Maximum keylock position number is 8"),
    QT_TRANSLATE_NOOP("Messages", "IButton key with code %1 already exists!"),
    QT_TRANSLATE_NOOP("Messages", "Registered IButton key cannot be deleted"),
    QT_TRANSLATE_NOOP("Messages", "Unregistered"),
    QT_TRANSLATE_NOOP("Messages", "Key ID: %1"),
    QT_TRANSLATE_NOOP("Messages", "Enter the key number in hexadecimal digits"),
    QT_TRANSLATE_NOOP("Messages", "Button code must have value"),
    QT_TRANSLATE_NOOP("Messages", "Groups intersection"),
    QT_TRANSLATE_NOOP("Messages", "Unknown error"),
};

// The context must be the same "Messages" that the QT_TRANSLATE_NOOP entries carry, or the lookup
// finds nothing. Qt returns the source text itself when no translation is installed, so English
// needs no branch of its own.
QString Translate(const char* source) {
    return QCoreApplication::translate("Messages", source);
}

// A message with parts that vary, as a pattern that finds them.
struct TPattern {
    // Points at the string literal in Messages, which lives as long as the program, so nothing is
    // owned or freed here. It is also the key Translate needs, which is why the English source is
    // kept beside the expression.
    const char* Source;
    // Anchored at both ends: the whole message has to fit, not a piece of it.
    QRegularExpression Matcher;
    QList<int> Numbers; // the number of each captured part, in order
};

// Builds one expression for each entry with placeholders. The fixed text between them is escaped
// and every placeholder becomes a capturing group. "Button (%1, %2)" becomes in effect ^Button
// \((.+?), (.+?)\)$ with Numbers {1, 2}, so "Button (3, 2)" yields the parts "3" and "2".
QList<TPattern> Patterns() {
    // One digit after the percent sign is read, so "%10" would count as "%1" followed by a zero.
    static const QRegularExpression placeholder(QStringLiteral("%(\\d)"));
    QList<TPattern> patterns;
    for (const char* source : Messages) {
        const QString text = QString::fromUtf8(source);
        // Entries without placeholders are left to the plain comparison in ShownMessage, which
        // costs less than a regular expression.
        if (!text.contains(placeholder))
            continue;
        TPattern pattern{source, {}, {}};
        QString expression = QStringLiteral("^");
        qsizetype at = 0;
        for (const QRegularExpressionMatch& m : placeholder.globalMatch(text)) {
            // Escaping keeps the brackets, dots and question marks of a message from acting as
            // regular expression syntax. The group is lazy, so a part ends at the first place
            // where the rest of the pattern still fits, and it needs at least one character: a
            // message whose varying part is empty does not match.
            expression += QRegularExpression::escape(text.mid(at, m.capturedStart() - at)) +
                          QStringLiteral("(.+?)");
            // Groups are counted by their place in the English text, while a translation refers to
            // parts by number. This list ties the two together.
            pattern.Numbers << m.captured(1).toInt();
            at = m.capturedEnd();
        }
        expression += QRegularExpression::escape(text.mid(at)) + QLatin1Char('$');
        pattern.Matcher.setPattern(expression);
        // Lets a part run over several lines. Without it "Driver installed successfully\n%1" would
        // fail as soon as the text after the first line had a line break of its own.
        pattern.Matcher.setPatternOptions(QRegularExpression::DotMatchesEverythingOption);
        patterns << pattern;
    }
    // The most particular first: "... type %4 with %5 keys." before "... type %4.".
    std::stable_sort(patterns.begin(), patterns.end(), [](const auto& a, const auto& b) {
        // Length stands for how particular a pattern is. The entry ending in "the file does not
        // exist" has to come before the shorter "Cannot run \"%1\": %2", whose second part would
        // otherwise swallow those words and leave them in English. Entries of equal length keep
        // their order in Messages.
        return qstrlen(a.Source) > qstrlen(b.Source);
    });
    return patterns;
}

} // namespace

QString ShownMessage(const QString& message) {
    // Works on a copy, because replace changes the string in place and the untouched message is
    // still needed for the last return. "File write error 5.\r\nAccess denied\r\n" becomes "File
    // write error 5.\nAccess denied", which then fits its pattern with the parts "5" and "Access
    // denied".
    const QString text =
        QString(message).replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed();
    // Whole messages come first: a fixed sentence is settled here before a pattern with a loose
    // part can claim it.
    for (const char* source : Messages) {
        if (text == QLatin1String(source))
            return Translate(source);
    }
    // Built on the first call that gets this far and kept for the rest of the run. It holds
    // English sources and no translations, so a translator installed later still takes effect.
    // Patterns must not call ShownMessage, which would enter this initialisation again.
    static const QList<TPattern> patterns = Patterns();
    for (const TPattern& pattern : patterns) {
        const QRegularExpressionMatch match = pattern.Matcher.match(text);
        if (!match.hasMatch())
            continue;
        // Parts that are messages themselves ("Executing reading layout") are shown too.
        QMap<int, QString> parts;
        // Group 0 is the whole match, so the parts start at group 1. The recursion ends because
        // every pattern has fixed text besides its placeholders, which makes a part shorter than
        // the message it came from. For "Reading mode: work mode, layout memory" the parts 1 and 2
        // are looked up separately, and a number or file name that no entry fits is returned as it
        // is.
        for (int i = 0; i < pattern.Numbers.size(); ++i)
            parts[pattern.Numbers[i]] = ShownMessage(match.captured(i + 1));
        // In one pass, so that a part holding "%2" stays as it is.
        const QString translated = Translate(pattern.Source);
        QString shown;
        for (qsizetype i = 0; i < translated.size(); ++i) {
            const QChar c = translated[i];
            // The size check keeps a percent sign at the very end from reading past the string.
            // digitValue gives -1 for a character that is no digit, and parts never has that key,
            // so such a percent sign is copied like any other character.
            if (c == QLatin1Char('%') && i + 1 < translated.size() &&
                parts.contains(translated[i + 1].digitValue())) {
                // The increment steps onto the digit and the loop's own increment steps past it.
                // With part 1 as "512", "%1 bytes" gives "512 bytes".
                shown += parts.value(translated[++i].digitValue());
                continue;
            }
            shown += c;
        }
        return shown;
    }
    // Unknown text keeps its "\r\n" and its outer spaces, as the normalised copy is not what is
    // returned.
    return message;
}
