#pragma once

#include "sim/SimClock.h"
#include "sim/SimState.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <memory>
#include <optional>

enum TSimAppMode { smProgram, smLoader };
enum TSimDataMode { sdData, sdProgram };

// One request as the keyboard received it. Memory commands carry their address and length
// (bytes written, bytes asked for); other commands the number of their parameter bytes.
struct TSimRequest {
    uint8_t Command = 0;
    uint16_t Address = 0;
    int Length = 0;

    bool operator==(const TSimRequest&) const = default;
};

// A keyboard as its firmware behaves on the wire: takes one request frame, answers one frame
// or stays silent. Safe to share between threads.
class TKeyboardSimulator {
public:
    // Mode byte bits as the firmware reports them.
    static constexpr uint8_t ProgramValidBit = 0x01;
    static constexpr uint8_t LoaderBit = 0x02;
    static constexpr uint8_t ProgramMemoryBit = 0x10;
    static constexpr uint8_t LayoutValidBit = 0x20;
    // Bits the firmware leaves unused; a faulty keyboard may set them.
    static constexpr uint8_t UnusedModeBits = 0xCC;
    static constexpr int BlockSize = 128;
    static constexpr int DefaultRestartMs = 300;

    explicit TKeyboardSimulator(std::shared_ptr<ISimClock> clock = nullptr,
                                TSimState state = TSimState::Default());

    // One exchange; none when the keyboard does not answer (restarting, silent, unplugged).
    std::optional<QByteArray> Exchange(const QByteArray& request);

    TSimState State() const;
    // Takes a new state and restarts the keyboard with it, as after a power cycle.
    void SetState(const TSimState& state);
    void SaveState(const QString& fileName) const;
    void LoadState(const QString& fileName);

    TSimAppMode AppMode() const;
    TSimDataMode DataMode() const;
    uint8_t ModeByte() const;
    bool ProgramValid() const;
    bool LayoutValid() const;

    // How long the keyboard stays silent after it changed its application or was plugged in.
    void SetRestartMs(int64_t ms);
    bool Restarting() const;

    QList<QByteArray> Melodies() const;
    // Requests received, answered or not.
    int RequestCount() const;
    // The well-formed requests the keyboard took, in order; the latest TraceLimit of them, so
    // that a long-running keyboard does not grow without end.
    static constexpr qsizetype TraceLimit = 1 << 16;
    QList<TSimRequest> Trace() const;
    void ClearTrace();

    // How often the keyboard has started (power-up, mode restart): a USB keyboard is a new
    // device on the bus each time.
    int Boots() const;

    // Faults.
    void DamageChecksums(int answers);
    void AnswerDeviceError(uint8_t code, int answers);
    // The next mode commands are acknowledged but the keyboard stays in its mode.
    void IgnoreModeCommands(int commands);
    // The next answers carry `delta` data bytes more (or fewer) than the command's answer, in a
    // well-formed frame.
    void ResizeAnswers(int delta, int answers);
    // The next mode reports have the unused bits set as well.
    void SetUnusedModeBits(int answers);
    void SetSilent(bool silent);
    // The next requests go unanswered, then the keyboard answers again.
    void SilenceAnswers(int exchanges);
    void Unplug();
    // Unplugged until that many attempts to reach it have failed; then it is plugged in again.
    void UnplugFor(int attempts);
    // An attempt to reach the keyboard that is no exchange (a host looking for its USB node);
    // counts towards UnplugFor like an exchange. Whether the keyboard is plugged in.
    bool TryReach();
    // Powers the keyboard up again: it boots into its program if it has a valid one.
    void PlugIn();
    bool Plugged() const;
    void SetLatencyMs(int64_t ms);
    // How long a request waits in vain when the keyboard does not answer (a transport's
    // time-out); 0 gives up at once, as a USB keyboard that has gone away does.
    void SetNoAnswerMs(int64_t ms);

private:
    QByteArray Answer(const QByteArray& payload);
    QByteArray Misshape(const QByteArray& answer);
    void Record(const QByteArray& payload);
    QByteArray ModeCommand(uint8_t command, const QByteArray& params);
    QByteArray ReadCommand(uint8_t command, const QByteArray& params) const;
    QByteArray WriteCommand(uint8_t command, const QByteArray& params);
    QByteArray ShortingsCommand(uint8_t command, const QByteArray& params) const;
    QByteArray& SelectedMemory();
    const QByteArray& SelectedMemory() const;
    void Restart(TSimAppMode mode, TSimDataMode dataMode);
    void PlugInLocked();
    // Counts one failed attempt to reach an unplugged keyboard.
    void MissedWhileUnplugged();
    bool LayoutValidLocked() const;
    bool ProgramValidLocked() const;
    uint8_t ModeByteLocked() const;

    mutable QMutex mutex_;
    std::shared_ptr<ISimClock> clock_;
    TSimState state_;
    TSimAppMode appMode_ = smProgram;
    TSimDataMode dataMode_ = sdData;
    int64_t restartMs_ = DefaultRestartMs;
    int64_t silentUntil_ = 0;
    QList<QByteArray> melodies_;
    QList<TSimRequest> trace_;
    int requests_ = 0;
    int boots_ = 0;
    int damagedAnswers_ = 0;
    int errorAnswers_ = 0;
    uint8_t errorCode_ = 0;
    int ignoredModeCommands_ = 0;
    int resizedAnswers_ = 0;
    int answerSizeDelta_ = 0;
    int noisyModeAnswers_ = 0;
    bool silent_ = false;
    int silentAnswers_ = 0;
    bool plugged_ = true;
    int unpluggedAttempts_ = 0;
    int64_t latencyMs_ = 0;
    int64_t noAnswerMs_ = 0;
    // Program memory was written since the program last started: the next start runs the
    // new program, which reports its own version.
    bool programWritten_ = false;
};
