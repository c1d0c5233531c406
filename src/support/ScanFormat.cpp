/*
 * Reads values out of a text under the control of a format string, in one pass from left to right.
 * A single input position moves forward through conversions and literals and never goes back.
 * Small helpers pick the characters that may belong to a run, and Qt's conversions then judge
 * whether the run is a number.
 */
#include "support/ScanFormat.h"

namespace {

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

qsizetype SkipBlanks(QStringView input, qsizetype at) {
    while (at < input.size() && IsBlank(input[at]))
        ++at;
    return at;
}

// The longest run from `at` of characters that `accepts` takes.
template <class Accepts> QStringView Run(QStringView input, qsizetype at, Accepts accepts) {
    qsizetype end = at;
    while (end < input.size() && accepts(input[end]))
        ++end;
    return input.sliced(at, end - at);
}

bool IsIntegerChar(QChar c) {
    return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-');
}

bool IsFloatChar(QChar c) {
    return IsIntegerChar(c) || c == QLatin1Char('.') || c == QLatin1Char('E') ||
           c == QLatin1Char('e');
}

} // namespace

QVariantList ScanFormat(QStringView input, QStringView format) {
    QVariantList values;
    qsizetype at = 0;
    for (qsizetype f = 0; f < format.size(); ++f) {
        const QChar c = format[f];
        // A "%" that ends the format has no kind after it and counts as a literal.
        if (c == QLatin1Char('%') && f + 1 < format.size()) {
            const QChar kind = format[++f];
            at = SkipBlanks(input, at);
            bool ok = false;
            QStringView run;
            if (kind == QLatin1Char('d')) {
                run = Run(input, at, IsIntegerChar);
                const qint64 value = run.toLongLong(&ok);
                if (ok)
                    values.append(value);
            } else if (kind == QLatin1Char('f')) {
                run = Run(input, at, IsFloatChar);
                const double value = run.toDouble(&ok);
                if (ok)
                    values.append(value);
            } else if (kind == QLatin1Char('s')) {
                run = Run(input, at, [](QChar x) { return !IsBlank(x); });
                ok = !run.isEmpty();
                if (ok)
                    values.append(run.toString());
            }
            // An unknown kind also ends the scan here. A run is judged whole: "1-2" under "%d" is
            // one run, is no number and stores nothing.
            if (!ok)
                return values;
            at += run.size();
            continue;
        }
        // Input before the literal is passed over: "%d.%d" on "1 beta.8" gives 1 and 8.
        const qsizetype found = input.indexOf(c, at);
        if (found < 0)
            return values;
        at = found + 1;
    }
    return values;
}
