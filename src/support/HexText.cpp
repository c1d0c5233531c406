/*
 * Turns bytes into upper-case hexadecimal text and reads such text back, holding one pending digit
 * until its partner or a separator arrives.
 */
#include "support/HexText.h"

namespace {

int HexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QString BytesToHex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QByteArray HexToBytes(QStringView text) {
    QByteArray result;
    // Lone digits need a separator between them, so "1 2 3" has 5 characters and gives 3 bytes,
    // just what 5 / 2 + 1 reserves.
    result.reserve(text.size() / 2 + 1);
    int pending = -1;
    for (const QChar c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            if (pending >= 0)
                result.append(static_cast<char>(pending));
            pending = -1;
        } else if (pending < 0) {
            pending = digit;
        } else {
            result.append(static_cast<char>(pending * 16 + digit));
            pending = -1;
        }
    }
    if (pending >= 0)
        result.append(static_cast<char>(pending));
    return result;
}
