/*
 * Turns technical error texts into what the windows show. One table holds two kinds of row:
 * advice, matched as patterns against a whole message, and sources, compared literally with the
 * name at the start of a logged error. Both public functions pass the message itself through
 * ShownMessage and the table's words through Translate. Matching is done on the text as it was
 * raised, so a message reworded elsewhere loses its advice until its key here is changed too.
 */
#include "ui/common/ErrorWords.h"

#include "ui/common/ShownMessage.h"

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>

namespace {

enum class TRow {
    Advice, // Key: a message, "%1"... standing for parts that vary; Words: the advice
    Source, // Key: the name a log line gives its source; Words: what the window says instead
};

// One row of the table; Row decides how Key is read and which of the two public functions uses it.
struct TWords {
    TRow Row;
    const char* Key;
    const char* Words;
};

// QT_TRANSLATE_NOOP only marks the text for the translation tools and yields it unchanged, which
// lets it stand in a constant table; Translate looks it up when it is shown.
const char* const Damaged = QT_TRANSLATE_NOOP(
    "ErrorWords", "The keyboard's answer was damaged: check the cable, then unplug the keyboard "
                  "and plug it in again.");
const char* const Reconnect =
    QT_TRANSLATE_NOOP("ErrorWords", "Unplug the keyboard, plug it in again and repeat.");
const char* const Gone = QT_TRANSLATE_NOOP(
    "ErrorWords", "The keyboard has gone: plug it in again and click \"Update\" in the Device "
                  "toolbar.");
const char* const NoAccess = QT_TRANSLATE_NOOP(
    "ErrorWords", "The access rule for the keyboards is missing: install it with Device, Install "
                  "keyboard driver PS/2, or with \"sudo tastix -install\".");
const char* const Firmware = QT_TRANSLATE_NOOP(
    "ErrorWords", "Write the keyboard's firmware again with Device, Update keboard firmware.");

// Rows are tried from top to bottom and the first match wins, so where two patterns fit one
// message the narrower one must stand first.
constexpr TWords Table[] = {
    // Damaged answers, after the driver's retries.
    {TRow::Advice, "Invalid frame length", Damaged},
    {TRow::Advice, "CRC error", Damaged},
    {TRow::Advice, "Insufficient frame length", Damaged},
    {TRow::Advice, "Invalid frame format, first byte is not STX", Damaged},
    {TRow::Advice, "Invalid data size received.\nRequested size: %1, received size: %2", Damaged},
    {TRow::Advice, "Data write error. Error code: %1", Damaged},
    // What the keyboard answered with.
    {TRow::Advice, "%1, Invalid command parameter value", Reconnect},
    {TRow::Advice, "%1, Command is not supported by device",
     QT_TRANSLATE_NOOP("ErrorWords", "The keyboard's firmware does not know this command: update "
                                     "it with Device, Update keboard firmware.")},
    {TRow::Advice, "%1, Invalid keyboard state", Reconnect},
    {TRow::Advice, "%1, Unknown device error", Reconnect},
    {TRow::Advice, "Timeout setting keyboard mode", Reconnect},
    {TRow::Advice, "Keyboard program is invalid or corrupted", Firmware},
    {TRow::Advice,
     "Verification failed: the keyboard memory differs from the data written at "
     "address %1",
     QT_TRANSLATE_NOOP("ErrorWords", "Write again; if it fails again, check the cable and plug "
                                     "the keyboard in again.")},
    // Reaching the keyboard.
    {TRow::Advice, "Keyboard not connected",
     QT_TRANSLATE_NOOP("ErrorWords", "Check the cable, and that the keyboard is the one chosen "
                                     "in the device list.")},
    {TRow::Advice, "Device is not assigned.",
     QT_TRANSLATE_NOOP("ErrorWords", "Choose a keyboard in the device list.")},
    {TRow::Advice, "Device is already in use",
     QT_TRANSLATE_NOOP("ErrorWords", "Another program holds the keyboard (another Tastix or "
                                     "tastix-cli): close it or let it finish, then repeat.")},
    {TRow::Advice, "Empty data", Reconnect},
    // Only device nodes: a file of the user's is no keyboard to plug in.
    {TRow::Advice, "/dev/%1: No such device", Gone},
    {TRow::Advice, "/dev/%1: Permission denied", NoAccess},
    {TRow::Advice, "Driver is not loaded", NoAccess},
    // Where logged errors come from.
    {TRow::Source, "AppException", QT_TRANSLATE_NOOP("ErrorWords", "Error")},
    {TRow::Source, "HandleException", QT_TRANSLATE_NOOP("ErrorWords", "Error report not sent")},
    {TRow::Source, "LoadLayout", QT_TRANSLATE_NOOP("ErrorWords", "Error reading the layout")},
    {TRow::Source, "LoadKeyboards",
     QT_TRANSLATE_NOOP("ErrorWords", "Keyboard definitions not loaded")},
    {TRow::Source, "LoadKeyboardFromFile",
     QT_TRANSLATE_NOOP("ErrorWords", "Keyboard definition not loaded")},
    {TRow::Source, "LoadCodeTables", QT_TRANSLATE_NOOP("ErrorWords", "Code tables not loaded")},
    {TRow::Source, "TKeyboardManager.SetDataMode",
     QT_TRANSLATE_NOOP("ErrorWords", "Keyboard mode not switched")},
    {TRow::Source, "WaitForKeyboard", QT_TRANSLATE_NOOP("ErrorWords", "Waiting for the keyboard")},
    {TRow::Source, "TfmUpdates.GetUpdateFile", QT_TRANSLATE_NOOP("ErrorWords", "Update check")},
};

// The trailing space belongs to the prefix: ShownLogLine skips these 8 characters and expects the
// name or the message right behind them.
const QString ErrorPrefix = QStringLiteral("[ERROR] ");

// The context must equal the one given to QT_TRANSLATE_NOOP in the table; with another one the
// lookup finds nothing and the English text comes back.
QString Translate(const char* text) {
    return QCoreApplication::translate("ErrorWords", text);
}

// The key as an expression that matches a whole message; a part that varies stays on its line.
QRegularExpression KeyPattern(const char* key) {
    // The key is cut at its placeholders: "/dev/%1: No such device" gives "/dev/" and ": No such
    // device", and the finished pattern accepts "/dev/hidraw0: No such device". Only one digit is
    // taken, so "%10" would leave a literal 0.
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    const QStringList parts = QString::fromUtf8(key).split(placeholder);
    QStringList escaped;
    // Escaping keeps characters such as the full stop in "Device is not assigned." literal.
    for (const QString& part : parts)
        escaped << QRegularExpression::escape(part);
    // A placeholder stands for at least one character, so a message with nothing in that place
    // does not match. The anchors keep "CRC error" from matching a longer message that merely
    // contains it.
    return QRegularExpression(QLatin1Char('^') + escaped.join(QStringLiteral("[^\\n]+?")) +
                              QLatin1Char('$'));
}

const char* AdviceFor(const QString& message) {
    // The patterns are compiled on the first call and kept, since a lookup may have to try them
    // all.
    static const QList<std::pair<QRegularExpression, const char*>> advice = [] {
        QList<std::pair<QRegularExpression, const char*>> rows;
        for (const TWords& words : Table) {
            if (words.Row == TRow::Advice)
                rows.append({KeyPattern(words.Key), words.Words});
        }
        return rows;
    }();
    for (const auto& [pattern, words] : advice) {
        if (pattern.match(message).hasMatch())
            return words;
    }
    // Null means that the table has no advice, and Advised then returns the message alone.
    return nullptr;
}

} // namespace

namespace ErrorWords {

QString Advised(const QString& message) {
    // The keys break lines with "\n" and have no white space at their ends, so the message is
    // brought to the same form before it is compared.
    const QString text =
        QString(message).replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed();
    const QString shown = ShownMessage(text);
    // The lookup takes `text`, not `shown`: the keys are in English, while the shown message is in
    // the user's language.
    const char* advice = AdviceFor(text);
    return advice ? shown + QLatin1Char('\n') + Translate(advice) : shown;
}

QString ShownLogLine(const QString& line) {
    if (!line.startsWith(ErrorPrefix))
        return line;
    const QString text = line.mid(ErrorPrefix.size());
    // "Name: message", the name one word or Class.Method; "Frame error: ..." is words already.
    static const QRegularExpression source(
        QStringLiteral("^([A-Za-z][A-Za-z0-9_]*(?:\\.[A-Za-z0-9_]+)*): (.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    // Capture 1 is the name and capture 2 the rest, line breaks included: "LoadLayout: Stream read
    // error" gives "LoadLayout" and "Stream read error".
    const QRegularExpressionMatch match = source.match(text);
    // Without a name there is nothing to leave out, so the whole text follows the general word.
    if (!match.hasMatch())
        return Translate("Error") + QStringLiteral(": ") + ShownMessage(text);
    for (const TWords& words : Table) {
        if (words.Row == TRow::Source && match.captured(1) == QLatin1String(words.Key))
            return Translate(words.Words) + QStringLiteral(": ") + ShownMessage(match.captured(2));
    }
    return Translate("Error") + QStringLiteral(": ") + ShownMessage(match.captured(2));
}

} // namespace ErrorWords
