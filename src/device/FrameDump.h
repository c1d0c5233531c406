#pragma once

#include <QByteArray>
#include <QString>

class TLogFile;

// The [DEBUG] dumps of the frames on the wire. Memory commands carry the layout, and with it
// the codes of the card reader, the key lock and the iButton keys, or the keyboard's program:
// their dumps show the header and hold the data bytes out.
namespace FrameDump {

// How many bytes of a frame (from its STX) a dump shows: the header of a memory write request
// or of a memory read answer, all of any other frame.
qsizetype ShownBytes(const QByteArray& frame, bool answer);

// "prefix" + the bytes in hexadecimal as TLogFile::DebugHex writes them; when `shown` is less
// than all, one line of the first `shown` bytes followed by "(N bytes held out)".
void Log(TLogFile& log, const QString& prefix, const QByteArray& bytes, qsizetype shown);

} // namespace FrameDump
