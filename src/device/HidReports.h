#pragma once

#include <QByteArray>
#include <QList>
#include <functional>

// How frames travel in HID feature reports of F bytes (the report ID byte included), with
// report ID 0 in front of every buffer.
namespace HidReports {

// The set-feature buffers of one request frame: each is exactly one report of F bytes, the
// report ID 0 and F - 1 frame bytes, zero-padded. hidraw sends the buffer as it is given, and
// a keyboard may stall on a report longer than its own. F must be at least 2.
QList<QByteArray> CutFrame(const QByteArray& frame, int reportLength);

// Reads one answer frame: `readReport(i)` returns the i-th get-feature buffer (report ID
// first). The first report's LEN byte decides how many follow; the result is cut to the
// frame's LEN + 3 bytes. A first report of one byte or less gives an empty answer.
QByteArray ReadAnswer(int reportLength, const std::function<QByteArray(int index)>& readReport);

// The reports ReadAnswer reads for an answer whose LEN byte is `len`.
int ReportsForAnswer(int reportLength, int len);

} // namespace HidReports
