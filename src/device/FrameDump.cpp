#include "device/FrameDump.h"

#include "support/LogFile.h"

#include <algorithm>

namespace FrameDump {

namespace {

constexpr uint8_t WriteMemoryCommand = 0x9C;
constexpr uint8_t ReadMemoryCommand = 0x9D;
// STX, LEN, command and the 16-bit address of a write request.
constexpr qsizetype WriteHeader = 5;
// STX, LEN, command and error code of an answer.
constexpr qsizetype AnswerHeader = 4;

} // namespace

qsizetype ShownBytes(const QByteArray& frame, bool answer) {
    if (frame.size() < 3)
        return frame.size();
    const auto command = static_cast<uint8_t>(frame[2]);
    if (!answer && command == WriteMemoryCommand)
        return std::min(frame.size(), WriteHeader);
    if (answer && command == ReadMemoryCommand)
        return std::min(frame.size(), AnswerHeader);
    return frame.size();
}

void Log(TLogFile& log, const QString& prefix, const QByteArray& bytes, qsizetype shown) {
    if (!log.Wanted())
        return;
    shown = std::clamp<qsizetype>(shown, 0, bytes.size());
    if (shown == bytes.size()) {
        log.DebugHex(prefix, bytes);
        return;
    }
    // Headers are short: the shown part and the note fit one line.
    QString line = prefix + QString::fromLatin1(bytes.left(shown).toHex(' ').toUpper());
    if (shown > 0)
        line += u' ';
    log.Debug(line + QStringLiteral("(%1 bytes held out)").arg(bytes.size() - shown));
}

} // namespace FrameDump
