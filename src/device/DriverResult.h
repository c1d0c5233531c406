#pragma once

#include <QByteArray>
#include <QString>

// What a keyboard access script reported. A script reports as the system's driver package
// installer does, as its last line of output: a 32-bit code in hexadecimal ("0x00000001"),
// bit 31 set when installing at least one package failed, bit 30 when the system must
// restart, the low byte counting the packages installed. Why it failed is the last line of
// its error output.
struct TDriverResult {
    static constexpr quint32 FailedFlag = 0x80000000u;
    static constexpr quint32 RestartFlag = 0x40000000u;

    quint32 Code = 0;
    QString Reason;

    // The code is the last output line when that is a code, else nothing counted. A script
    // that exited non-zero has failed whatever code it printed; one that crashed counted
    // nothing.
    static TDriverResult Read(int exitStatus, bool crashed, const QByteArray& output,
                              const QByteArray& errors);
    bool Failed() const { return (Code & FailedFlag) != 0; }
};
