/*
 * Plays the device side of a request-and-answer protocol in memory. Exchange() counts the request,
 * applies the outage rules, has the frame parsed and recorded, lets Answer() pass it to a command
 * method, and finally bends the answer through the configured faults. The application mode decides
 * which commands work, and the data mode selects the memory that reads and writes touch. Public
 * methods lock mutex_, directly or through another public method; private ones expect it to be
 * held and must not call a method that locks it.
 */
#include "sim/KeyboardSimulator.h"

#include "sim/SimFrame.h"
#include "support/Error.h"

#include <QMutexLocker>
#include <algorithm>

namespace {

enum : uint8_t {
    cmWriteMemory = 0x9C,
    cmReadMemory = 0x9D,
    cmDeviceInfo = 0x9E,
    cmMode = 0x9F,
    cmPlayNotes = 0xA0,
    cmShortings = 0xA1,
};

// An answer carries at most 253 data bytes: its LEN byte counts command and error too.
constexpr int MaxAnswerData = 253;
// Loaders from 2.6 check the key matrix for short circuits; major and minor count each on
// their own, so 3.0 does not.
constexpr uint8_t ShortingsMajor = 2;
constexpr uint8_t ShortingsMinor = 6;

// True for all 0x00 or all 0xFF, not for a mix of the two. An empty array counts as blank, so an
// empty program or layout is invalid.
bool IsBlank(const QByteArray& bytes) {
    const auto allOf = [&](char value) {
        return std::all_of(bytes.begin(), bytes.end(), [value](char c) { return c == value; });
    };
    return allOf('\0') || allOf('\xFF');
}

// Low byte first: bytes 10 01 give 0x0110. The caller makes sure that offset + 1 lies inside the
// array.
uint16_t Word(const QByteArray& bytes, qsizetype offset) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) |
                                 static_cast<uint8_t>(bytes[offset + 1]) << 8);
}

// The layout image format a program version reads: 3.0 from 523 on, 2.8 from 512, else 1.3.
int ImageFamily(uint16_t version) {
    if (version >= 523)
        return 3;
    return version >= 512 ? 2 : 1;
}

QByteArray Error(uint8_t command, uint8_t code) {
    return TSimFrame::BuildAnswer(command, code);
}

} // namespace

// SetState() raises EError for a state whose sizes disagree, so construction fails with it;
// otherwise it counts the first boot.
TKeyboardSimulator::TKeyboardSimulator(std::shared_ptr<ISimClock> clock, TSimState state)
    : clock_(clock ? std::move(clock) : std::make_shared<TSystemSimClock>()) {
    SetState(state);
}

// The lock is held through the sleeps, so calls from other threads wait until the exchange ends.
// Only a request that gets past the silence test is parsed, recorded and charged to the answer
// faults.
std::optional<QByteArray> TKeyboardSimulator::Exchange(const QByteArray& request) {
    QMutexLocker lock(&mutex_);
    ++requests_;
    clock_->SleepMs(latencyMs_);
    // This may plug the keyboard in, and the restart window that opens then normally swallows this
    // request too.
    if (!plugged_)
        MissedWhileUnplugged();
    // Counted down even when the keyboard is silent for another reason: SilenceAnswers(2) covers
    // the next two exchanges, not two extra ones.
    const bool silenced = silentAnswers_ > 0;
    if (silenced)
        --silentAnswers_;
    if (!plugged_ || silent_ || silenced || clock_->NowMs() < silentUntil_) {
        clock_->SleepMs(noAnswerMs_);
        return std::nullopt;
    }

    QByteArray answer;
    const std::optional<QByteArray> payload = TSimFrame::ParseRequest(request);
    // Taken from the raw frame, so that the error answer to a malformed request can still name its
    // command; a frame too short to have one gives 0.
    const uint8_t command = request.size() > 2 ? static_cast<uint8_t>(request[2]) : 0;
    if (payload)
        Record(*payload);
    // A forced error replaces the command's work: a write answered this way changes no memory,
    // though a well-formed request is already in the trace.
    if (errorAnswers_ > 0) {
        --errorAnswers_;
        answer = Error(command, errorCode_);
    } else if (!payload) {
        answer = Error(command, seBadParameter);
    } else {
        answer = Answer(*payload);
    }
    // Misshape() may rebuild the frame with a matching checksum, so the checksum damage has to
    // come after it.
    answer = Misshape(answer);
    if (damagedAnswers_ > 0) {
        --damagedAnswers_;
        answer.back() = static_cast<char>(answer.back() ^ 0x5A);
    }
    return answer;
}

// The payload has at least the command byte, because ParseRequest() refuses a zero length.
QByteArray TKeyboardSimulator::Answer(const QByteArray& payload) {
    const auto command = static_cast<uint8_t>(payload[0]);
    const QByteArray params = payload.mid(1);
    switch (command) {
    case cmWriteMemory:
        return WriteCommand(command, params);
    case cmReadMemory:
        return ReadCommand(command, params);
    case cmDeviceInfo:
        if (!params.isEmpty())
            return Error(command, seBadParameter);
        return TSimFrame::BuildAnswer(
            command, seNone,
            (appMode_ == smProgram ? state_.ProgramInfo : state_.LoaderInfo).ToAnswerData());
    case cmMode:
        return ModeCommand(command, params);
    case cmPlayNotes:
        // Three bytes a note: pitch, interval, volume.
        if (params.size() % 3 != 0)
            return Error(command, seBadParameter);
        // An empty parameter list passes the check, as 0 % 3 is 0, and adds an empty melody.
        melodies_.append(params);
        return TSimFrame::BuildAnswer(command, seNone);
    case cmShortings:
        return ShortingsCommand(command, params);
    default:
        return Error(command, seUnsupported);
    }
}

// Runs before the command is carried out, so refused requests are in the trace as well. Memory
// payloads hold the command, the address low byte first, then data or a size byte: a write of 131
// payload bytes is recorded with length 128. Missing address or size bytes are recorded as 0.
void TKeyboardSimulator::Record(const QByteArray& payload) {
    TSimRequest request{.Command = static_cast<uint8_t>(payload[0]),
                        .Length = static_cast<int>(payload.size() - 1)};
    if (request.Command == cmWriteMemory || request.Command == cmReadMemory) {
        if (payload.size() >= 3)
            request.Address = Word(payload, 1);
        request.Length = request.Command == cmWriteMemory
                             ? static_cast<int>(std::max<qsizetype>(payload.size() - 3, 0))
                             : (payload.size() >= 4 ? static_cast<uint8_t>(payload[3]) : 0);
    }
    if (trace_.size() >= TraceLimit)
        trace_.removeFirst();
    trace_.append(request);
}

// The answer-shape faults: a different data length, a mode report with unused bits set.
QByteArray TKeyboardSimulator::Misshape(const QByteArray& answer) {
    const auto command = static_cast<uint8_t>(answer[2]);
    const auto error = static_cast<uint8_t>(answer[3]);
    // Four bytes precede the data and the checksum follows it, so a six-byte answer holds one data
    // byte.
    QByteArray data = answer.mid(4, answer.size() - 5);
    const QByteArray original = data;
    // Acknowledgements and errors carry no data and do not use up the count. A report of 0x21
    // becomes 0xED.
    if (command == cmMode && data.size() == 1 && noisyModeAnswers_ > 0) {
        --noisyModeAnswers_;
        data[0] = static_cast<char>(data[0] | UnusedModeBits);
    }
    // Error answers count here too. A delta of -3 on one data byte leaves none; a delta of 5 on
    // 250 bytes adds only 3, since the length byte could not hold more.
    if (resizedAnswers_ > 0) {
        --resizedAnswers_;
        if (answerSizeDelta_ < 0)
            data.chop(std::min<qsizetype>(-answerSizeDelta_, data.size()));
        else
            data.append(QByteArray(
                std::min<qsizetype>(answerSizeDelta_, MaxAnswerData - data.size()), '\xEE'));
    }
    return data == original ? answer : TSimFrame::BuildAnswer(command, error, data);
}

QByteArray TKeyboardSimulator::ShortingsCommand(uint8_t command, const QByteArray& params) const {
    // The program has no such command, nor do loaders before 2.6.
    const TSimDeviceInfo& loader = state_.LoaderInfo;
    if (appMode_ != smLoader || loader.MajorVersion < ShortingsMajor ||
        loader.MinorVersion < ShortingsMinor)
        return Error(command, seUnsupported);
    if (!params.isEmpty())
        return Error(command, seBadParameter);
    QByteArray bits;
    // Rows go out low byte first: 0x0102 is sent as 02 01, followed by the columns.
    bits.append(static_cast<char>(state_.ShortedRows & 0xFF));
    bits.append(static_cast<char>(state_.ShortedRows >> 8));
    bits.append(static_cast<char>(state_.ShortedColumns));
    return TSimFrame::BuildAnswer(command, seNone, bits);
}

// Without parameters this reports the mode byte; one parameter byte sets the mode. 0x12 asks for
// the loader with program memory, while 0x01 is refused because the valid bits can only be read.
QByteArray TKeyboardSimulator::ModeCommand(uint8_t command, const QByteArray& params) {
    if (params.isEmpty())
        return TSimFrame::BuildAnswer(command, seNone,
                                      QByteArray(1, static_cast<char>(ModeByteLocked())));
    const auto mode = static_cast<uint8_t>(params[0]);
    if (params.size() > 1 || (mode & ~(LoaderBit | ProgramMemoryBit)) != 0)
        return Error(command, seBadParameter);

    // Only well-formed mode changes get here, so queries and refused commands do not use up the
    // count.
    if (ignoredModeCommands_ > 0) {
        --ignoredModeCommands_;
        return TSimFrame::BuildAnswer(command, seNone);
    }
    const TSimAppMode wanted = (mode & LoaderBit) ? smLoader : smProgram;
    // If the application stays the same, only the data mode changes, without a restart or a silent
    // period.
    const TSimDataMode dataMode = (mode & ProgramMemoryBit) ? sdProgram : sdData;
    // The loader cannot start a damaged program: it accepts the command and stays.
    if (wanted == appMode_ || (wanted == smProgram && !ProgramValidLocked()))
        dataMode_ = dataMode;
    else
        Restart(wanted, dataMode);
    // The acknowledgement still goes out after a restart, because Exchange() tested for silence
    // before it; the window affects the exchanges that follow.
    return TSimFrame::BuildAnswer(command, seNone);
}

QByteArray TKeyboardSimulator::ReadCommand(uint8_t command, const QByteArray& params) const {
    if (params.size() != 3)
        return Error(command, seBadParameter);
    const uint16_t address = Word(params, 0);
    const int size = static_cast<uint8_t>(params[2]);
    const QByteArray& memory = SelectedMemory();
    // Sizes 254 and 255 fit the request byte but not an answer. The sum is computed as int, so an
    // address near 0xFFFF cannot wrap round to a valid one.
    if (size > MaxAnswerData || address + size > memory.size())
        return Error(command, seBadParameter);
    return TSimFrame::BuildAnswer(command, seNone, memory.mid(address, size));
}

QByteArray TKeyboardSimulator::WriteCommand(uint8_t command, const QByteArray& params) {
    // The firmware buffers one whole block per write command and takes nothing else.
    if (params.size() - 2 != BlockSize)
        return Error(command, seBadParameter);
    // The firmware writes whole blocks and takes the block's first two addresses for it (the
    // host's page addresses are 256*i + 1); any other address is refused.
    const int requested = Word(params, 0);
    // Address 257 leaves 1 and is written at 256; address 130 leaves 2 and is refused.
    if (requested % BlockSize > 1)
        return Error(command, seBadParameter);
    const int address = requested / BlockSize * BlockSize;
    QByteArray& memory = SelectedMemory();
    // The memory has the reported size (states whose sizes disagree are refused). A block that
    // starts inside it is taken whole; what would lie past its end is dropped.
    if (address >= memory.size())
        return Error(command, seBadParameter);
    // With 300 bytes of memory and address 256 only 44 bytes are kept, so replace() cannot make
    // the memory longer.
    const QByteArray data = params.mid(2, memory.size() - address);
    // Only the loader writes memory. Parameters are checked first, so a malformed write to a
    // running program gets seBadParameter, not seBadState.
    if (appMode_ == smProgram)
        return Error(command, seBadState);
    memory.replace(address, data.size(), data);
    if (dataMode_ == sdProgram)
        programWritten_ = true;
    return TSimFrame::BuildAnswer(command, seNone);
}

QByteArray& TKeyboardSimulator::SelectedMemory() {
    return dataMode_ == sdProgram ? state_.ProgramMemory : state_.LayoutMemory;
}

const QByteArray& TKeyboardSimulator::SelectedMemory() const {
    return dataMode_ == sdProgram ? state_.ProgramMemory : state_.LayoutMemory;
}

// A start of the loader leaves programWritten_ set, so the new version is picked up when the
// program next starts. If the image yields no version, the old numbers stay.
void TKeyboardSimulator::Restart(TSimAppMode mode, TSimDataMode dataMode) {
    if (mode == smProgram && programWritten_) {
        programWritten_ = false;
        if (const auto version = TSimState::ProgramImageVersion(state_.ProgramMemory)) {
            state_.ProgramInfo.MajorVersion = version->first;
            state_.ProgramInfo.MinorVersion = version->second;
        }
    }
    appMode_ = mode;
    dataMode_ = dataMode;
    silentUntil_ = clock_->NowMs() + restartMs_;
    ++boots_;
}

bool TKeyboardSimulator::ProgramValidLocked() const {
    // Like the layout: a program whose first block is blank was never written whole.
    return !IsBlank(state_.ProgramMemory.left(BlockSize));
}

bool TKeyboardSimulator::LayoutValidLocked() const {
    const QByteArray& memory = state_.LayoutMemory;
    // Word() needs two bytes to read the offset, hence the size test before it.
    if (IsBlank(memory.left(BlockSize)) || memory.size() < 2)
        return false;
    // The first word is the offset of the version word: with 272 there, the memory must have at
    // least 274 bytes.
    const uint16_t userData = Word(memory, 0);
    if (userData + 2 > memory.size())
        return false;
    // Families are compared, not versions: a layout of 512 suits a program of 522 but not one of
    // 523.
    return ImageFamily(Word(memory, userData)) == ImageFamily(state_.ProgramInfo.Version());
}

// Computed afresh from the state for each report: a valid program running with a valid layout and
// data memory selected gives 0x21.
uint8_t TKeyboardSimulator::ModeByteLocked() const {
    uint8_t mode = 0;
    if (ProgramValidLocked())
        mode |= ProgramValidBit;
    if (appMode_ == smLoader)
        mode |= LoaderBit;
    if (dataMode_ == sdProgram)
        mode |= ProgramMemoryBit;
    if (LayoutValidLocked())
        mode |= LayoutValidBit;
    return mode;
}

TSimState TKeyboardSimulator::State() const {
    QMutexLocker lock(&mutex_);
    return state_;
}

void TKeyboardSimulator::SetState(const TSimState& state) {
    // Checked before anything is changed, so a refused state leaves the current one in place.
    if (const std::optional<QString> fault = state.SizeFault())
        throw EError(QStringLiteral("Invalid keyboard simulator state: %1").arg(*fault));
    QMutexLocker lock(&mutex_);
    state_ = state;
    // The version in the new state is taken as given, so a pending update from an earlier write is
    // dropped.
    programWritten_ = false;
    appMode_ = ProgramValidLocked() ? smProgram : smLoader;
    dataMode_ = sdData;
    // No restart window follows, unlike in Restart(). Faults, the trace and an unplugged condition
    // carry over.
    silentUntil_ = 0;
    ++boots_;
}

// State() releases the lock once it has its copy, so writing the file does not hold up exchanges.
void TKeyboardSimulator::SaveState(const QString& fileName) const {
    TSimStateFile::Save(State(), fileName);
}

void TKeyboardSimulator::LoadState(const QString& fileName) {
    SetState(TSimStateFile::Load(fileName));
}

TSimAppMode TKeyboardSimulator::AppMode() const {
    QMutexLocker lock(&mutex_);
    return appMode_;
}

TSimDataMode TKeyboardSimulator::DataMode() const {
    QMutexLocker lock(&mutex_);
    return dataMode_;
}

uint8_t TKeyboardSimulator::ModeByte() const {
    QMutexLocker lock(&mutex_);
    return ModeByteLocked();
}

bool TKeyboardSimulator::ProgramValid() const {
    QMutexLocker lock(&mutex_);
    return ProgramValidLocked();
}

bool TKeyboardSimulator::LayoutValid() const {
    QMutexLocker lock(&mutex_);
    return LayoutValidLocked();
}

// Applies from the next restart; a window already open keeps its end.
void TKeyboardSimulator::SetRestartMs(int64_t ms) {
    QMutexLocker lock(&mutex_);
    restartMs_ = ms;
}

bool TKeyboardSimulator::Restarting() const {
    QMutexLocker lock(&mutex_);
    return clock_->NowMs() < silentUntil_;
}

QList<QByteArray> TKeyboardSimulator::Melodies() const {
    QMutexLocker lock(&mutex_);
    return melodies_;
}

int TKeyboardSimulator::Boots() const {
    QMutexLocker lock(&mutex_);
    return boots_;
}

int TKeyboardSimulator::RequestCount() const {
    QMutexLocker lock(&mutex_);
    return requests_;
}

QList<TSimRequest> TKeyboardSimulator::Trace() const {
    QMutexLocker lock(&mutex_);
    return trace_;
}

void TKeyboardSimulator::ClearTrace() {
    QMutexLocker lock(&mutex_);
    trace_.clear();
}

// Replaces the remaining count rather than adding to it, as the other counted faults do.
void TKeyboardSimulator::DamageChecksums(int answers) {
    QMutexLocker lock(&mutex_);
    damagedAnswers_ = answers;
}

void TKeyboardSimulator::AnswerDeviceError(uint8_t code, int answers) {
    QMutexLocker lock(&mutex_);
    errorCode_ = code;
    errorAnswers_ = answers;
}

// Lasts until it is turned off; neither a restart nor a new state ends it.
void TKeyboardSimulator::SetSilent(bool silent) {
    QMutexLocker lock(&mutex_);
    silent_ = silent;
}

void TKeyboardSimulator::IgnoreModeCommands(int commands) {
    QMutexLocker lock(&mutex_);
    ignoredModeCommands_ = commands;
}

void TKeyboardSimulator::ResizeAnswers(int delta, int answers) {
    QMutexLocker lock(&mutex_);
    answerSizeDelta_ = delta;
    resizedAnswers_ = answers;
}

void TKeyboardSimulator::SetUnusedModeBits(int answers) {
    QMutexLocker lock(&mutex_);
    noisyModeAnswers_ = answers;
}

void TKeyboardSimulator::SilenceAnswers(int exchanges) {
    QMutexLocker lock(&mutex_);
    silentAnswers_ = exchanges;
}

void TKeyboardSimulator::Unplug() {
    QMutexLocker lock(&mutex_);
    plugged_ = false;
    // Zero stops the countdown in MissedWhileUnplugged(), so failed attempts alone do not bring
    // the keyboard back.
    unpluggedAttempts_ = 0;
}

void TKeyboardSimulator::UnplugFor(int attempts) {
    QMutexLocker lock(&mutex_);
    // Must be cleared before PlugInLocked(), which does nothing for a plugged keyboard.
    // UnplugFor(0) is therefore an immediate replug that counts one more boot.
    plugged_ = false;
    unpluggedAttempts_ = attempts;
    if (attempts <= 0)
        PlugInLocked();
}

bool TKeyboardSimulator::TryReach() {
    QMutexLocker lock(&mutex_);
    if (!plugged_)
        MissedWhileUnplugged();
    return plugged_;
}

// After UnplugFor(3) the third miss brings the count to 0 and plugs the keyboard in.
void TKeyboardSimulator::MissedWhileUnplugged() {
    if (unpluggedAttempts_ > 0 && --unpluggedAttempts_ == 0)
        PlugInLocked();
}

void TKeyboardSimulator::PlugIn() {
    QMutexLocker lock(&mutex_);
    PlugInLocked();
}

void TKeyboardSimulator::PlugInLocked() {
    if (plugged_)
        return;
    plugged_ = true;
    // Comes back with data memory selected, whichever was selected before.
    Restart(ProgramValidLocked() ? smProgram : smLoader, sdData);
}

bool TKeyboardSimulator::Plugged() const {
    QMutexLocker lock(&mutex_);
    return plugged_;
}

// Spent at the start of each exchange, answered or not, with the lock held.
void TKeyboardSimulator::SetLatencyMs(int64_t ms) {
    QMutexLocker lock(&mutex_);
    latencyMs_ = ms;
}

void TKeyboardSimulator::SetNoAnswerMs(int64_t ms) {
    QMutexLocker lock(&mutex_);
    noAnswerMs_ = ms;
}
