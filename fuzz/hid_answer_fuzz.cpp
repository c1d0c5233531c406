// Feeds arbitrary bytes to the USB transport's reading side: a report descriptor, then the
// feature reports of the keyboard's answers. The input is a descriptor length byte and the
// descriptor, then reports, each a length byte and that many bytes (the device may return
// fewer bytes than asked for). Every answer assembled from the reports goes to the frame
// decoder, and on to the driver's command, which must end in a result or an EError.
#include "FuzzDevice.h"
#include "FuzzSupport.h"
#include "device/DeviceError.h"
#include "device/HidReportDescriptor.h"
#include "device/HidReports.h"
#include "device/KeyboardDriver.h"
#include "device/KeyboardFrame.h"
#include "support/Error.h"

#include <cstdint>

namespace {

// The reports of the input, one after the other; none left means the keyboard is gone.
class TReports {
public:
    explicit TReports(QByteArray bytes) : bytes_(std::move(bytes)) {}

    bool AtEnd() const { return pos_ >= bytes_.size(); }

    QByteArray Next() {
        if (AtEnd())
            throw EKeyboardException(QStringLiteral("Keyboard not connected"));
        const int length = static_cast<uint8_t>(bytes_.at(pos_++));
        const QByteArray report = bytes_.mid(pos_, length);
        pos_ += report.size();
        return report;
    }

private:
    QByteArray bytes_;
    qsizetype pos_ = 0;
};

void CheckDecode(const QByteArray& frame) {
    try {
        const QByteArray data = TKeyboardFrame::Decode(frame);
        Check(frame.size() >= 5 && data.size() <= frame.size() - 5);
    } catch (const EError&) {
    }
}

// Sends nothing anywhere and answers every request with an answer assembled from reports.
class TReportDevice : public TFuzzKeyboard {
public:
    TReportDevice(int reportLength, TReports& reports)
        : reportLength_(reportLength), reports_(reports) {}

    QByteArray SendFrame(const QByteArray& request, int) override {
        for (const QByteArray& buffer : HidReports::CutFrame(request, reportLength_))
            Check(buffer.size() == reportLength_);
        return ReadAnswer(reportLength_, reports_);
    }

    static QByteArray ReadAnswer(int reportLength, TReports& reports) {
        const QByteArray answer =
            HidReports::ReadAnswer(reportLength, [&](int) { return reports.Next(); });
        Check(answer.isEmpty() || answer.size() <= static_cast<uint8_t>(answer.at(1)) + 3);
        CheckDecode(answer);
        return answer;
    }

private:
    int reportLength_;
    TReports& reports_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const int descriptorLength = data[0];
    const int reportLength = FeatureReportLength(input.mid(1, descriptorLength));
    Check(reportLength >= 0 && reportLength <= 0xFFFF);
    // The transport refuses a device without a data byte per report.
    if (reportLength < 2)
        return 0;
    const QByteArray rest = input.mid(1 + descriptorLength);
    if (rest.isEmpty())
        return 0;

    TReports reports(rest.mid(1));
    TKeyboardDriver driver;
    driver.SetLog(&QuietLog());
    driver.SetClock(std::make_shared<TFuzzClock>());
    driver.SetDevice(std::make_shared<TReportDevice>(reportLength, reports));
    try {
        switch (static_cast<uint8_t>(rest.at(0)) % 4) {
        case 0:
            driver.GetDeviceInfo();
            break;
        case 1:
            Check(driver.ReadMemory(0x0100, 128).size() == 128);
            break;
        case 2:
            driver.ReadMode();
            break;
        default:
            driver.SetMode(amLoader, dmProgram);
            break;
        }
    } catch (const EError&) {
    }
    return 0;
}
