// Feeds arbitrary bytes to what the USB HID transport reads from a device: the report
// descriptor (for the feature report length) and the feature reports of an answer. The
// input is the report length byte, then a descriptor length byte and that many descriptor
// bytes, then the reports, each the report length long; when they run out the reports are
// empty. Nothing may crash, and an answer never exceeds its LEN byte's frame.
#include "device/HidReportDescriptor.h"
#include "device/HidReports.h"

#include <QByteArray>
#include <cstdint>

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (input.size() < 2)
        return 0;
    // The transport refuses devices with less than one data byte per report.
    const int reportLength = 2 + static_cast<uint8_t>(input[0]);
    const int descriptorLength = static_cast<uint8_t>(input[1]);
    const QByteArray descriptor = input.mid(2, descriptorLength);
    const int featureLength = FeatureReportLength(descriptor);
    Check(featureLength >= 0 && featureLength <= 0xFFFF);

    const QByteArray reports = input.mid(2 + descriptor.size());
    qsizetype offset = 0;
    const QByteArray answer = HidReports::ReadAnswer(reportLength, [&](int) {
        const QByteArray report = reports.mid(offset, reportLength);
        offset += report.size();
        return report;
    });
    Check(answer.isEmpty() || answer.size() <= static_cast<uint8_t>(answer[1]) + 3);
    return 0;
}
