#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Card data as a technician may see it: primary account numbers (13 to 19 digits that pass the
// Luhn check), iButton IDs (16 hexadecimal digits) and whatever a reader sends between its
// prefix and suffix show their first 6 and last 4 characters, the rest as '*'. Masking keeps
// every character's place, so a masked text has the length of the clear one.
namespace CardDataMask {

// A stretch of text that is card data: [Start, Start + Length).
struct TRange {
    qsizetype Start = 0;
    qsizetype Length = 0;

    bool operator==(const TRange&) const = default;
};

bool PassesLuhn(QStringView digits);
// The account numbers and iButton IDs in the text, in order.
QList<TRange> CardNumbers(QStringView text);
// The text with the first 6 and the last 4 characters of each range kept and the others
// replaced by '*'; a range of 10 or fewer characters is starred whole.
QString Masked(QStringView text, const QList<TRange>& ranges);
// What a card reader sends between the standard start and end sentinels of a track, '%' or ';'
// and '?', within one line of text.
QList<TRange> TrackData(QStringView text);
// Masked(text, CardNumbers(text)).
QString MaskNumbers(QStringView text);
// Whether the character at `index` of a range of `length` is starred.
bool IsHidden(qsizetype index, qsizetype length);

} // namespace CardDataMask
