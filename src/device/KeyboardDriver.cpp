/*
 * Turns keyboard operations into payloads of a command byte plus parameters and unpacks the
 * answers into numbers and structures. Protocol commands all pass through SendCommand, which
 * encodes, sends through the assigned transport, decodes and retries; the indicators go straight
 * to the transport. Operations that need the loader or the program call SetMode first and leave
 * the keyboard in that mode. A device must be assigned before the first exchange, and SetDefaults
 * restores the retry limits and delays.
 */
#include "device/KeyboardDriver.h"

#include "device/DeviceError.h"
#include "device/KeyboardFrame.h"
#include "support/LogFile.h"

namespace {

constexpr uint8_t cmdWriteMemory = 0x9C;
constexpr uint8_t cmdReadMemory = 0x9D;
constexpr uint8_t cmdDeviceInfo = 0x9E;
// One command serves both ways: sent alone it reads the mode byte, sent with a value byte it sets
// the mode.
constexpr uint8_t cmdMode = 0x9F;
constexpr uint8_t cmdPlayNotes = 0xA0;
constexpr uint8_t cmdShortings = 0xA1;

constexpr int DeviceInfoSize = 8;
constexpr int ShortingsSize = 3;
// The transports repeat a failed exchange on their own this many times.
constexpr int TransportAttempts = 3;

constexpr uint8_t modeProgramValid = 0x01;
constexpr uint8_t modeLoader = 0x02;
constexpr uint8_t modeProgramMemory = 0x10;
constexpr uint8_t modeLayoutValid = 0x20;

QByteArray Payload(uint8_t command) {
    return QByteArray(1, static_cast<char>(command));
}

// The address goes out low byte first: 0x1234 adds 0x34, then 0x12.
QByteArray AddressPayload(uint8_t command, uint16_t address) {
    QByteArray payload = Payload(command);
    payload.append(static_cast<char>(address & 0xFF));
    payload.append(static_cast<char>(address >> 8));
    return payload;
}

// Without the cast, 0xFF would widen to -1 where char is signed. The index must lie within the
// data.
uint8_t Byte(const QByteArray& data, int index) {
    return static_cast<uint8_t>(data.at(index));
}

// Both modes take the values 0 and 1; anything else is named with its number.
QString ModeText(int mode, const char* zero, const char* one, const char* unknown) {
    if (mode == 0 || mode == 1)
        return QLatin1String(mode == 0 ? zero : one);
    return QStringLiteral("%1, %2").arg(mode).arg(QLatin1String(unknown));
}

bool IsMode(const TKeyboardMode& mode, TAppMode appMode, TDataMode dataMode) {
    return mode.AppMode == appMode && mode.DataMode == dataMode;
}

} // namespace

TKeyboardDriver::TKeyboardDriver() : clock_(std::make_shared<TSystemDeviceClock>()) {
    SetDefaults();
}

TLogFile& TKeyboardDriver::Log() const {
    return log_ ? *log_ : TLogFile::Instance();
}

void TKeyboardDriver::Status(const QString& text) {
    Log().Debug(text);
    if (onStatus_)
        onStatus_(text);
}

IKeyboardDevicePtr TKeyboardDriver::GetDevice() const {
    if (!device_)
        throw EError(QStringLiteral("Device is not assigned."));
    return device_;
}

void TKeyboardDriver::SetDefaults() {
    modeSwitchDelay_ = DefaultModeSwitchDelay;
    maxFrameErrors_ = DefaultMaxFrameErrors;
    maxDeviceErrors_ = DefaultMaxDeviceErrors;
    modeAttempts_ = DefaultModeAttempts;
    modeTimeout_ = DefaultModeTimeout;
}

QByteArray TKeyboardDriver::SendCommand(const QByteArray& payload) {
    if (payload.size() > TKeyboardFrame::MaxPayload)
        throw EError(QStringLiteral("Frame length cannot exceed 255"));

    // Separate counters, never reset: with both kinds alternating a command goes out up to
    // MaxFrameErrors + MaxDeviceErrors - 1 times.
    int frameErrors = 0;
    int deviceErrors = 0;
    const QByteArray request = TKeyboardFrame::Encode(payload);
    for (;;) {
        // Called outside the try and again before each retry, so an error raised here ends the
        // command instead of counting as a failed exchange.
        if (onExchange_)
            onExchange_();
        try {
            // Decoding inside the try makes a damaged answer count as a frame error and a nonzero
            // error byte in the answer as a device error, so both can lead to another send of the
            // same request.
            return TKeyboardFrame::Decode(GetDevice()->SendFrame(request, TransportAttempts));
        } catch (const EFrameException& e) {
            Log().Error(QStringLiteral("Frame error: ") + e.Message());
            // With a limit of 3 the third frame error is passed on; a limit of 1 or less means no
            // retry.
            if (++frameErrors >= maxFrameErrors_)
                throw;
        } catch (const EDeviceError& e) {
            Log().Error(QStringLiteral("Device error: ") + e.Message());
            if (++deviceErrors >= maxDeviceErrors_)
                throw;
        }
    }
}

QByteArray TKeyboardDriver::SendCommand(const QByteArray& payload, int minSize) {
    QByteArray answer = SendCommand(payload);
    if (answer.size() < minSize)
        throw EError(QStringLiteral("Invalid frame length"));
    return answer;
}

// In the words of the Device menu's commands ("Switch keyboard to work mode").
QString TKeyboardDriver::AppModeText(int mode) {
    return ModeText(mode, "work mode", "loader mode", "unknown application mode");
}

QString TKeyboardDriver::DataModeText(int mode) {
    return ModeText(mode, "layout memory", "program memory", "unknown data mode");
}

// For example 0x21 gives a valid program and layout, work mode and layout memory; 0x12 gives
// loader mode with program memory and neither valid flag.
TKeyboardMode TKeyboardDriver::ModeFromByte(uint8_t value) {
    TKeyboardMode mode;
    mode.Value = value;
    mode.ProgramValid = (value & modeProgramValid) != 0;
    mode.AppMode = (value & modeLoader) ? amLoader : amProgram;
    mode.DataMode = (value & modeProgramMemory) ? dmProgram : dmData;
    mode.LayoutValid = (value & modeLayoutValid) != 0;
    return mode;
}

TKeyboardMode TKeyboardDriver::ReadMode() {
    const QString status = QStringLiteral("Reading mode");
    Status(status);
    const TKeyboardMode mode = ModeFromByte(Byte(SendCommand(Payload(cmdMode), 1), 0));
    Status(QStringLiteral("%1: %2, %3")
               .arg(status, AppModeText(mode.AppMode), DataModeText(mode.DataMode)));
    return mode;
}

void TKeyboardDriver::WriteMode(TAppMode appMode, TDataMode dataMode) {
    uint8_t value = 0;
    if (appMode == amLoader)
        value |= modeLoader;
    if (dataMode == dmProgram)
        value |= modeProgramMemory;
    Status(QStringLiteral("Switching keyboard to %1, %2")
               .arg(AppModeText(appMode), DataModeText(dataMode)));
    QByteArray payload = Payload(cmdMode);
    payload.append(static_cast<char>(value));
    SendCommand(payload);
}

bool TKeyboardDriver::SwitchMode(TAppMode appMode, TDataMode dataMode, TKeyboardMode* observed) {
    auto read = [&] {
        const TKeyboardMode mode = ReadMode();
        if (observed)
            *observed = mode;
        return mode;
    };

    // This first read is outside the try, so a keyboard that does not answer at all fails here
    // without any mode command being sent.
    TKeyboardMode mode = read();
    if (IsMode(mode, appMode, dataMode))
        return true;

    // Each attempt sends the mode command and polls until the timeout; an EKeyboardException on
    // the way is logged and uses up the attempt. With the defaults, a keyboard that answers but
    // stays in its mode is polled for about 3 times 3 seconds.
    for (int attempt = 0; attempt < modeAttempts_; ++attempt) {
        try {
            WriteMode(appMode, dataMode);
            // A new application means the keyboard restarts before it answers again. Its node
            // is let go first: a USB keyboard re-enumerating while it is held open comes back
            // under another node, which the transport then finds.
            if (mode.AppMode != appMode) {
                // The variable mode holds the latest successful read, so a later attempt skips the
                // close and the pause when only the data mode is still wrong.
                GetDevice()->Close();
                clock_->SleepMs(modeSwitchDelay_);
            }
            const int64_t start = clock_->NowMs();
            for (;;) {
                mode = read();
                // Tested before the mode match, so an invalid program is reported even when the
                // mode bits already agree.
                if (appMode == amProgram && !mode.ProgramValid) {
                    if (observed)
                        return false;
                    throw EError(QStringLiteral("Keyboard program is invalid or corrupted"));
                }
                if (IsMode(mode, appMode, dataMode))
                    return false;
                if (clock_->NowMs() - start > modeTimeout_)
                    break;
                clock_->SleepMs(ModePollInterval);
            }
        } catch (const EKeyboardException& e) {
            Log().Error(QStringLiteral("SetMode error: ") + e.Message());
        }
    }
    throw EError(QStringLiteral("Timeout setting keyboard mode"));
}

void TKeyboardDriver::SetMode(TAppMode appMode, TDataMode dataMode) {
    SwitchMode(appMode, dataMode, nullptr);
}

bool TKeyboardDriver::TrySetProgramMode(TKeyboardMode& mode) {
    return SwitchMode(amProgram, dmData, &mode);
}

// The mode byte carries both modes, so the application mode just read is sent back along with the
// new data mode. There is a single command and no wait for it to take effect.
void TKeyboardDriver::SetDataMode(TDataMode dataMode) {
    const TKeyboardMode mode = ReadMode();
    if (mode.DataMode != dataMode)
        WriteMode(mode.AppMode, dataMode);
}

// An answer to a mode read ends the wait, whatever the mode. The time is tested only after a
// failed read, so at least one read is made, and the latest error is passed on once timeoutMs has
// gone by.
void TKeyboardDriver::WaitForKeyboard(int timeoutMs) {
    const int64_t start = clock_->NowMs();
    for (;;) {
        try {
            ReadMode();
            return;
        } catch (const std::exception& e) {
            const auto* error = dynamic_cast<const EError*>(&e);
            Log().Error(QStringLiteral("WaitForKeyboard: ") +
                        (error ? error->Message() : QString::fromLocal8Bit(e.what())));
            if (clock_->NowMs() - start > timeoutMs)
                throw;
            clock_->SleepMs(WaitPollInterval);
        }
    }
}

// Needs at least 8 bytes. The version comes high byte first and the memory size low byte first: an
// answer starting 02 06 00 80 gives version 0x0206, text 2.6 and size 0x8000, or 32768 bytes.
TDeviceInfo TKeyboardDriver::DeviceInfoFromAnswer(const QByteArray& answer) {
    TDeviceInfo info;
    info.MajorVersion = Byte(answer, 0);
    info.MinorVersion = Byte(answer, 1);
    info.Version = static_cast<uint16_t>(info.MajorVersion << 8 | info.MinorVersion);
    info.VersionText = QStringLiteral("%1.%2").arg(info.MajorVersion).arg(info.MinorVersion);
    info.MemSize = static_cast<uint16_t>(Byte(answer, 2) | Byte(answer, 3) << 8);
    info.Model = Byte(answer, 4);
    info.LayerCount = Byte(answer, 5);
    info.Track1 = (Byte(answer, 6) & 0x01) != 0;
    info.Track2 = (Byte(answer, 6) & 0x02) != 0;
    info.Track3 = (Byte(answer, 6) & 0x04) != 0;
    info.PosCount = Byte(answer, 7);
    info.KeyCount = answer.size() > DeviceInfoSize ? Byte(answer, 8) : 0;
    return info;
}

void TKeyboardDriver::LogDeviceInfo(const TDeviceInfo& info) {
    TLogFile& log = Log();
    auto field = [&log](const char* name, const QVariant& value) {
        log.DebugParams(QStringLiteral("DeviceInfo.%1: ").arg(QLatin1String(name)), {value});
    };
    field("Version", info.Version);
    field("VersionText", info.VersionText);
    field("MajorVersion", info.MajorVersion);
    field("MinorVersion", info.MinorVersion);
    field("MemSize", info.MemSize);
    field("Model", info.Model);
    field("LayerCount", info.LayerCount);
    field("PosCount", info.PosCount);
    field("KeyCount", info.KeyCount);
    field("Track1", info.Track1);
    field("Track2", info.Track2);
    field("Track3", info.Track3);
}

TDeviceInfo TKeyboardDriver::GetDeviceInfo() {
    Log().Debug(QStringLiteral("TKeyboardDriver.GetDeviceInfo"));
    Status(QStringLiteral("Reading device type"));
    const TDeviceInfo info =
        DeviceInfoFromAnswer(SendCommand(Payload(cmdDeviceInfo), DeviceInfoSize));
    LogDeviceInfo(info);
    memorySize_.store(info.MemoryBytes(), std::memory_order_relaxed);
    return info;
}

TDeviceInfo TKeyboardDriver::GetLoaderInfo() {
    SetMode(amLoader, dmData);
    return GetDeviceInfo();
}

TDeviceInfo TKeyboardDriver::GetProgramInfo() {
    SetMode(amProgram, dmData);
    return GetDeviceInfo();
}

// The same number as info.Version: 2.6 gives 2 * 256 + 6 = 518. Asking for it switches a keyboard
// out of the loader.
int TKeyboardDriver::GetProgramVersion() {
    const TDeviceInfo info = GetProgramInfo();
    return info.MajorVersion * 256 + info.MinorVersion;
}

int TKeyboardDriver::GetModel() {
    return GetProgramInfo().Model;
}

uint8_t TKeyboardDriver::GetIndicators() {
    return GetDevice()->GetIndicators();
}

void TKeyboardDriver::SetIndicators(uint8_t flags) {
    GetDevice()->SetIndicators(flags);
}

// Only the low byte of size is sent, and an answer holds at most 253 data bytes, since its
// one-byte LEN counts two more. A size above 253 therefore ends in the error below; surplus bytes
// are cut off.
QByteArray TKeyboardDriver::ReadMemory(uint16_t address, uint16_t size) {
    Status(QStringLiteral("Memory read, address: %1, size: %2").arg(address).arg(size));
    QByteArray payload = AddressPayload(cmdReadMemory, address);
    payload.append(static_cast<char>(size & 0xFF));
    QByteArray data = SendCommand(payload);
    if (data.size() < size)
        throw EError(QStringLiteral("Invalid data size received.\r\n"
                                    "Requested size: %1, received size: %2")
                         .arg(size)
                         .arg(data.size()));
    data.truncate(size);
    return data;
}

uint16_t TKeyboardDriver::ReadWord(uint16_t address) {
    const QByteArray data = ReadMemory(address, 2);
    return static_cast<uint16_t>(Byte(data, 0) | Byte(data, 1) << 8);
}

// Three bytes go to command and address, so data may hold up to 252; more makes SendCommand raise
// before anything is sent.
void TKeyboardDriver::WriteMemory(uint16_t address, const QByteArray& data) {
    Status(QStringLiteral("Memory write, address: %1, size: %2").arg(address).arg(data.size()));
    SendCommand(AddressPayload(cmdWriteMemory, address) + data);
}

void TKeyboardDriver::WritePage(uint16_t address, const QByteArray& data) {
    // Short pages are filled like erased memory.
    QByteArray page = data.left(PageSize);
    page.append(QByteArray(PageSize - page.size(), '\xFF'));
    WriteMemory(address, page.left(BlockSize));
    // The halves are separate commands: when this one fails, the first 128 bytes are already
    // written. A page at 0x0100 puts its second half at 0x0180.
    WriteMemory(static_cast<uint16_t>(address + BlockSize), page.mid(BlockSize));
}

// Needs at least 3 bytes: two for the rows and one for the columns, lowest bit first. With 00 04
// 80, row index 10 reads bit 2 of Raw[1] and sets Rows[10], and column index 7 sets Columns[7],
// giving one row and one column.
TShortings TKeyboardDriver::ShortingsFromAnswer(const QByteArray& answer) {
    TShortings result;
    for (int i = 0; i < ShortingsSize; ++i)
        result.Raw[i] = Byte(answer, i);
    for (int row = 0; row < 16; ++row) {
        result.Rows[row] = (result.Raw[row / 8] >> (row % 8) & 1) != 0;
        result.RowCount += result.Rows[row];
    }
    for (int column = 0; column < 8; ++column) {
        result.Columns[column] = (result.Raw[2] >> column & 1) != 0;
        result.ColumnCount += result.Columns[column];
    }
    result.Shorted = result.RowCount + result.ColumnCount > 0;
    return result;
}

TShortings TKeyboardDriver::CheckShortings() {
    SetMode(amLoader, dmData);
    Status(QStringLiteral("Checking shorting rows and columns"));
    return ShortingsFromAnswer(SendCommand(Payload(cmdShortings), ShortingsSize));
}

bool TKeyboardDriver::IsShorted(const TShortings& shortings) const {
    for (bool row : shortings.Rows)
        if (row)
            return true;
    for (bool column : shortings.Columns)
        if (column)
            return true;
    return false;
}

bool TKeyboardDriver::HasShortings() {
    return IsShorted(CheckShortings());
}

bool TKeyboardDriver::CanCheckShortings(const TDeviceInfo& info) const {
    // Major and minor are tested each on its own, so 3.0 answers false.
    return info.MajorVersion >= 2 && info.MinorVersion >= 6;
}

void TKeyboardDriver::PlayNotes(const QByteArray& notes) {
    // 254 bytes plus the command byte fill the 255-byte payload; 84 whole notes of three bytes
    // take 252.
    if (notes.size() > MaxNotesSize)
        throw EError(QStringLiteral("Notes count cannot exceed 84"));
    Status(QStringLiteral("Test sound"));
    SendCommand(Payload(cmdPlayNotes) + notes);
}
