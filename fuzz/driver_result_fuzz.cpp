// Reads arbitrary bytes as what a keyboard access script left: the first byte its exit status
// (the top bit: it crashed), then its output and, after the first zero byte, its error
// output. A script that failed is never read as a success, a crashed one counted nothing, the
// reason is one line, and a code the script printed last is the code read.
#include "device/DriverResult.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const bool crashed = (data[0] & 0x80) != 0;
    const int exitStatus = data[0] & 0x7F;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1),
                          static_cast<qsizetype>(size - 1));
    const qsizetype split = rest.indexOf('\0');
    const QByteArray output = split < 0 ? rest : rest.left(split);
    const QByteArray errors = split < 0 ? QByteArray() : rest.mid(split + 1);

    const TDriverResult result = TDriverResult::Read(exitStatus, crashed, output, errors);
    if (crashed || exitStatus != 0)
        Check(result.Failed());
    if (crashed)
        Check(result.Code == TDriverResult::FailedFlag);
    Check(!result.Reason.contains(QLatin1Char('\n')));
    Check(result.Reason == result.Reason.trimmed());

    // The code printed as the scripts print it is read back as it was.
    const QByteArray printed = output + "\n0x" + QByteArray::number(result.Code, 16) + '\n';
    Check(TDriverResult::Read(0, false, printed, errors).Code == result.Code);
    return 0;
}
