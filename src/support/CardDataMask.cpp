#include "support/CardDataMask.h"

#include <algorithm>

namespace CardDataMask {

namespace {

constexpr qsizetype ShownFirst = 6;
constexpr qsizetype ShownLast = 4;
constexpr qsizetype MinPan = 13;
constexpr qsizetype MaxPan = 19;
// A 64-bit iButton ROM ID: family code, 48-bit serial number, CRC.
constexpr qsizetype IButtonDigits = 16;

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsHexDigit(QChar c) {
    return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The end of the run of characters from `start` that `belongs` accepts.
template <typename TPredicate>
qsizetype RunEnd(QStringView text, qsizetype start, TPredicate belongs) {
    qsizetype end = start;
    while (end < text.size() && belongs(text[end]))
        ++end;
    return end;
}

} // namespace

bool PassesLuhn(QStringView digits) {
    int sum = 0;
    bool doubled = false;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (!IsDigit(digits[i]))
            return false;
        int digit = digits[i].unicode() - u'0';
        if (doubled && (digit *= 2) > 9)
            digit -= 9;
        sum += digit;
        doubled = !doubled;
    }
    return !digits.isEmpty() && sum % 10 == 0;
}

QList<TRange> CardNumbers(QStringView text) {
    QList<TRange> ranges;
    // Maximal runs only: a number inside a longer run of digits is no card number.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype digitEnd = RunEnd(text, i, IsDigit);
        const qsizetype digits = digitEnd - i;
        const bool startsRun = i == 0 || !IsHexDigit(text[i - 1]);
        // Measured at the start of a run only: inside a long run of hex letters, measuring it
        // at every character would make a log line's masking quadratic.
        const qsizetype hexEnd = startsRun ? RunEnd(text, i, IsHexDigit) : i;
        if (digits >= MinPan && digits <= MaxPan && PassesLuhn(text.sliced(i, digits)) &&
            (i == 0 || !IsDigit(text[i - 1]))) {
            ranges.append({i, digits});
            i = digitEnd;
        } else if (hexEnd - i == IButtonDigits) {
            ranges.append({i, IButtonDigits});
            i = hexEnd;
        } else {
            i = std::max(digitEnd, i + 1);
        }
    }
    return ranges;
}

QList<TRange> TrackData(QStringView text) {
    QList<TRange> ranges;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%' && text[i] != u';')
            continue;
        for (qsizetype end = i + 1; end < text.size() && text[end] != u'\n'; ++end)
            if (text[end] == u'?') {
                if (end > i + 1)
                    ranges.append({i + 1, end - i - 1});
                i = end;
                break;
            }
    }
    return ranges;
}

bool IsHidden(qsizetype index, qsizetype length) {
    if (length <= ShownFirst + ShownLast)
        return true;
    return index >= ShownFirst && index < length - ShownLast;
}

QString Masked(QStringView text, const QList<TRange>& ranges) {
    QString masked = text.toString();
    for (const TRange& range : ranges)
        for (qsizetype i = 0; i < range.Length && range.Start + i < masked.size(); ++i)
            if (IsHidden(i, range.Length))
                masked[range.Start + i] = u'*';
    return masked;
}

QString MaskNumbers(QStringView text) {
    return Masked(text, CardNumbers(text));
}

} // namespace CardDataMask
