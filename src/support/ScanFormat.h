#pragma once

#include <QString>
#include <QStringView>
#include <QVariantList>

// The program's small scanner, a lenient sscanf. It walks the format:
// - "%d" skips blanks, then takes the longest run of "+", "-" and digits (a qint64);
// - "%f" the same with ".", "E" and "e" as well (a double);
// - "%s" skips blanks, then takes the text up to the next blank (a QString);
// - any other character skips forward in the input to just past its next occurrence.
// An empty run, a run that is no number or a literal that does not occur ends the scan.
// Returns the values stored, in format order; their count is how many were stored.
QVariantList ScanFormat(QStringView input, QStringView format);
