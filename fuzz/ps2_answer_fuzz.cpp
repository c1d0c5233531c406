// Feeds arbitrary bytes to the PS/2 transport's reading side: exchanges as the driver's
// control node fills them in, each a two-byte answer length (which the node may overstate)
// and the answer buffer. Every answer taken from an exchange goes to the frame decoder and to
// the driver's commands, which must end in a result or an EError.
#include "FuzzDevice.h"
#include "FuzzSupport.h"
#include "device/DeviceError.h"
#include "device/KeyboardDriver.h"
#include "device/KeyboardFrame.h"
#include "device/PS2Keyboard.h"
#include "device/PS2NodeContract.h"
#include "support/Error.h"

#include <cstdint>
#include <cstring>

namespace {

// The exchanges of the input; none left means the keyboard is gone.
class TExchanges {
public:
    explicit TExchanges(QByteArray bytes) : bytes_(std::move(bytes)) {}

    // An answer byte count of the input fills that much of the buffer; the rest of the
    // buffer keeps what the previous exchange left there, as the real one does.
    QByteArray Next() {
        if (pos_ + 3 > bytes_.size())
            throw EKeyboardException(QStringLiteral("Keyboard not connected"));
        exchange_.AnswerLength = static_cast<uint16_t>(static_cast<uint8_t>(bytes_[pos_]) |
                                                       static_cast<uint8_t>(bytes_[pos_ + 1]) << 8);
        const int filled = static_cast<uint8_t>(bytes_[pos_ + 2]);
        pos_ += 3;
        const QByteArray answer = bytes_.mid(pos_, filled);
        pos_ += answer.size();
        std::memcpy(exchange_.Answer, answer.constData(), static_cast<size_t>(answer.size()));
        const QByteArray taken = TPS2Keyboard::AnswerOf(exchange_);
        Check(taken.size() <= PS2MaxAnswer && taken.size() <= exchange_.AnswerLength);
        try {
            const QByteArray decoded = TKeyboardFrame::Decode(taken);
            Check(decoded.size() <= taken.size() - 5);
        } catch (const EError&) {
        }
        return taken;
    }

private:
    QByteArray bytes_;
    qsizetype pos_ = 0;
    TPS2Exchange exchange_{};
};

class TExchangeDevice : public TFuzzKeyboard {
public:
    explicit TExchangeDevice(TExchanges& exchanges) : exchanges_(exchanges) {}

    QByteArray SendFrame(const QByteArray&, int) override { return exchanges_.Next(); }
    QString GetDisplayName() const override { return TPS2Keyboard::BaseName(); }
    QString GetName() const override { return TPS2Keyboard::BaseName(); }

private:
    TExchanges& exchanges_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    TExchanges exchanges(input.mid(1));
    TKeyboardDriver driver;
    driver.SetLog(&QuietLog());
    driver.SetClock(std::make_shared<TFuzzClock>());
    driver.SetDevice(std::make_shared<TExchangeDevice>(exchanges));
    try {
        switch (data[0] % 4) {
        case 0:
            driver.GetDeviceInfo();
            break;
        case 1:
            Check(driver.ReadMemory(0x0100, 128).size() == 128);
            break;
        case 2:
            driver.CheckShortings();
            break;
        default:
            driver.SetMode(amLoader, dmData);
            break;
        }
    } catch (const EError&) {
    }
    return 0;
}
