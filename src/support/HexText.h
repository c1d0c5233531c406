#pragma once

#include <QByteArray>
#include <QString>

// Bytes as two upper-case hexadecimal digits each, without separators ("E012").
QString BytesToHex(const QByteArray& bytes);

// Reads hexadecimal text back: digits are taken in pairs; any other character ends a
// pending single digit (which then gives one byte by itself) and is otherwise skipped;
// a single digit left at the end gives one byte. "F0 1C", "F01C" and "F0,1C" give F0 1C,
// "1 C" gives 01 0C and "0x1C" gives 00 1C.
QByteArray HexToBytes(QStringView text);
