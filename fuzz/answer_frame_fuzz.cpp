// Feeds arbitrary bytes to the answer frame decoder and, as the answers of a keyboard, to
// the driver's commands. The input is an operation byte, a parameter byte, then answers, each
// a length byte and that many bytes; when they run out the keyboard is gone. Every command
// must end in a result or an EError, never anything else.
#include "FuzzDevice.h"
#include "FuzzSupport.h"
#include "device/DeviceError.h"
#include "device/KeyboardDriver.h"
#include "device/KeyboardFrame.h"
#include "support/Error.h"

#include <cstdint>

namespace {

// Answers every request with the next answer of the input, whatever was asked.
class TAnsweringDevice : public TFuzzKeyboard {
public:
    explicit TAnsweringDevice(const QByteArray& answers) : answers_(answers) {}

    QByteArray SendFrame(const QByteArray&, int) override {
        if (pos_ >= answers_.size())
            throw EKeyboardException(QStringLiteral("Keyboard not connected"));
        const int length = static_cast<uint8_t>(answers_.at(pos_++));
        const QByteArray answer = answers_.mid(pos_, length);
        pos_ += answer.size();
        return answer;
    }

private:
    QByteArray answers_;
    qsizetype pos_ = 0;
};

void CheckDecode(const QByteArray& frame) {
    QByteArray data;
    try {
        data = TKeyboardFrame::Decode(frame);
    } catch (const EError&) {
        return;
    }
    Check(frame.size() >= 5 && data.size() <= frame.size() - 5);
    Check(data == frame.mid(4, data.size()));
}

void RunCommand(TKeyboardDriver& driver, uint8_t operation, uint8_t parameter) {
    switch (operation % 8) {
    case 0:
        driver.GetDeviceInfo();
        break;
    case 1:
        Check(driver.ReadMemory(0x0100, parameter).size() == parameter);
        break;
    case 2:
        driver.ReadMode();
        break;
    case 3:
        driver.SetMode(parameter & 1 ? amLoader : amProgram, parameter & 2 ? dmProgram : dmData);
        break;
    case 4: {
        TKeyboardMode mode;
        driver.TrySetProgramMode(mode);
        break;
    }
    case 5:
        driver.ReadWord(parameter);
        break;
    case 6:
        driver.CheckShortings();
        break;
    default:
        driver.WaitForKeyboard(parameter * 10);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckDecode(input);
    if (size < 2)
        return 0;
    TKeyboardDriver driver;
    driver.SetLog(&QuietLog());
    driver.SetClock(std::make_shared<TFuzzClock>());
    driver.SetDevice(std::make_shared<TAnsweringDevice>(input.mid(2)));
    try {
        RunCommand(driver, data[0], data[1]);
    } catch (const EError&) {
    }
    return 0;
}
