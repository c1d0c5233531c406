/*
 * Works out the text that a scan-code sequence types under a US English or Russian layout. Typed
 * walks the elements in order, tracks Shift, Control, Alt and Caps Lock, and asks PressText for
 * the character of each other press. What gives no character appears as its name in angle quotes.
 * Keys are recognised by their make code, not by name, and all state lives within one call.
 */
#include "model/TillText.h"

#include "model/ScanCodes.h"

#include <QHash>

namespace TillText {

namespace {

// One key of the main block by its scan code set 2 make code: what it types without and
// with Shift under each layout. Letters follow Caps Lock as well.
struct TCharKey {
    quint8 Code;
    const char16_t* Us; // unshifted, shifted
    const char16_t* Ru;
    bool Letter; // under the Russian layout; under US English only if it is a letter there
};

// Searched by code with the first match winning, so a code may stand here once only. Each string
// needs two characters, because PressText indexes it with 0 or 1.
constexpr TCharKey CharKeys[] = {
    {0x1C, u"aA", u"фФ", true},    {0x32, u"bB", u"иИ", true},   {0x21, u"cC", u"сС", true},
    {0x23, u"dD", u"вВ", true},    {0x24, u"eE", u"уУ", true},   {0x2B, u"fF", u"аА", true},
    {0x34, u"gG", u"пП", true},    {0x33, u"hH", u"рР", true},   {0x43, u"iI", u"шШ", true},
    {0x3B, u"jJ", u"оО", true},    {0x42, u"kK", u"лЛ", true},   {0x4B, u"lL", u"дД", true},
    {0x3A, u"mM", u"ьЬ", true},    {0x31, u"nN", u"тТ", true},   {0x44, u"oO", u"щЩ", true},
    {0x4D, u"pP", u"зЗ", true},    {0x15, u"qQ", u"йЙ", true},   {0x2D, u"rR", u"кК", true},
    {0x1B, u"sS", u"ыЫ", true},    {0x2C, u"tT", u"еЕ", true},   {0x3C, u"uU", u"гГ", true},
    {0x2A, u"vV", u"мМ", true},    {0x1D, u"wW", u"цЦ", true},   {0x22, u"xX", u"чЧ", true},
    {0x35, u"yY", u"нН", true},    {0x1A, u"zZ", u"яЯ", true},   {0x0E, u"`~", u"ёЁ", true},
    {0x54, u"[{", u"хХ", true},    {0x5B, u"]}", u"ъЪ", true},   {0x4C, u";:", u"жЖ", true},
    {0x52, u"'\"", u"эЭ", true},   {0x41, u",<", u"бБ", true},   {0x49, u".>", u"юЮ", true},
    {0x16, u"1!", u"1!", false},   {0x1E, u"2@", u"2\"", false}, {0x26, u"3#", u"3№", false},
    {0x25, u"4$", u"4;", false},   {0x2E, u"5%", u"5%", false},  {0x36, u"6^", u"6:", false},
    {0x3D, u"7&", u"7?", false},   {0x3E, u"8*", u"8*", false},  {0x46, u"9(", u"9(", false},
    {0x45, u"0)", u"0)", false},   {0x4E, u"-_", u"-_", false},  {0x55, u"=+", u"=+", false},
    {0x5D, u"\\|", u"\\/", false}, {0x4A, u"/?", u".,", false},  {0x29, u"  ", u"  ", false},
};

// The keypad types the same under both layouts (Num Lock on).
constexpr struct {
    quint8 Code;
    char16_t Char;
} PadKeys[] = {{0x70, u'0'}, {0x69, u'1'}, {0x72, u'2'}, {0x7A, u'3'}, {0x6B, u'4'},
               {0x73, u'5'}, {0x74, u'6'}, {0x6C, u'7'}, {0x75, u'8'}, {0x7D, u'9'},
               {0x71, u'.'}, {0x79, u'+'}, {0x7B, u'-'}, {0x7C, u'*'}};

enum TModifier { mdNone, mdShift, mdControl, mdAlt, mdCapsLock };

TModifier ModifierOf(const QByteArray& make) {
    // Left and right keys count alike; the forms with E0 are the right-hand Control and Alt.
    if (make == QByteArray("\x12") || make == QByteArray("\x59"))
        return mdShift;
    if (make == QByteArray("\x14") || make == QByteArray("\xE0\x14", 2))
        return mdControl;
    if (make == QByteArray("\x11") || make == QByteArray("\xE0\x11", 2))
        return mdAlt;
    if (make == QByteArray("\x58"))
        return mdCapsLock;
    return mdNone;
}

// What a press types, or nothing for a key that types nothing printable.
QString PressText(const QByteArray& make, TLayout layout, bool shift, bool capsLock) {
    // Enter, Tab and Backspace have no printable character, so symbols stand for them. Enter is
    // matched on the main block and on the keypad.
    if (make == QByteArray("\x5A") || make == QByteArray("\xE0\x5A", 2))
        return QStringLiteral("\u23CE");
    if (make == QByteArray("\x0D"))
        return QStringLiteral("\u21E5");
    if (make == QByteArray("\x66"))
        return QStringLiteral("\u232B");
    // The keypad slash is the one two-byte code that types a character, so it must be tested
    // before the size check.
    if (make == QByteArray("\xE0\x4A", 2))
        return QStringLiteral("/");
    // Keeps extended keys out of the tables: E0 70 is Insert, whereas 70 alone is the keypad's 0.
    if (make.size() != 1)
        return {};
    const auto code = static_cast<quint8>(make.at(0));
    for (const auto& key : PadKeys) {
        if (key.Code == code)
            return QString(QChar(key.Char));
    }
    for (const TCharKey& key : CharKeys) {
        if (key.Code != code)
            continue;
        // Caps Lock shifts the letters, and Shift then unshifts them.
        const bool letter = key.Letter && (layout == tlRussian || QChar(key.Us[0]).isLetter());
        // With both Shift and Caps Lock, code 1C gives "a", since true != true is false. Other
        // keys heed Shift alone.
        const bool upper = letter ? shift != capsLock : shift;
        const char16_t* chars = layout == tlUsEnglish ? key.Us : key.Ru;
        return QString(QChar(chars[upper ? 1 : 0]));
    }
    return {};
}

} // namespace

QString Typed(const TScanCodes& codes, TLayout layout) {
    QString text;
    int shifts = 0;
    int controls = 0;
    bool capsLock = false;
    for (int i = 0; i < codes.Count(); ++i) {
        const TScanCode& code = *codes.Items(i);
        const TModifier modifier = code.CodeType() == ctRaw ? mdNone : ModifierOf(code.MakeCode());
        const bool press = code.CodeType() == ctMake;
        if (modifier == mdShift || modifier == mdControl || modifier == mdAlt) {
            // Counted, not flagged, so that with both Shift keys down the release of one leaves
            // the other in force. Control and Alt share a counter because either one stops a key
            // from typing.
            int& held = modifier == mdShift ? shifts : controls;
            // The floor of 0 absorbs a release without a press; at -1 the next press would only
            // reach 0 and go unnoticed.
            held = press ? held + 1 : std::max(0, held - 1);
            continue;
        }
        if (modifier == mdCapsLock) {
            // Toggles on the press alone; the release would undo it.
            if (press)
                capsLock = !capsLock;
            continue;
        }
        // Must follow the modifier branches, which need the releases to lower their counters.
        if (code.CodeType() == ctBreak)
            continue;
        // With Control held, a key named C gives "‹C›" rather than "c". Raw elements show their
        // hexadecimal digits the same way.
        const QString typed = code.CodeType() == ctRaw || controls > 0
                                  ? QString()
                                  : PressText(code.MakeCode(), layout, shifts > 0, capsLock);
        text += typed.isEmpty() ? QStringLiteral("\u2039%1\u203A").arg(code.Text()) : typed;
    }
    return text;
}

} // namespace TillText
