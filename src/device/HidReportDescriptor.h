#pragma once

#include <QByteArray>

// What the transport needs from a HID report descriptor: the length of the longest feature
// report in bytes, the report ID byte included (0 when the device declares none). Reads any
// bytes without overrunning them; a descriptor cut short counts what it declared so far.
int FeatureReportLength(const QByteArray& descriptor);
