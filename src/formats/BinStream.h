#pragma once

#include "support/Error.h"

#include <QByteArray>

class QIODevice;

// Reading past the end of a binary stream; the binary formats turn it into their own error.
class EReadError : public EError {
public:
    EReadError() : EError(QStringLiteral("Stream read error")) {}
};

// Growable in-memory byte stream for binary layout images. Multi-byte values are
// little-endian. A read never goes past the end: it fails with EReadError and leaves the
// position where it was.
class TBinStream {
public:
    TBinStream() = default;
    explicit TBinStream(QByteArray data) : data_(std::move(data)) {}

    const QByteArray& Data() const { return data_; }
    qint64 Size() const { return data_.size(); }
    qint64 Position() const { return position_; }
    // The position may lie beyond the end; a write there fills the gap with zeros.
    void SetPosition(qint64 position);
    // Zeros fill what grows; a position beyond a shrunk end moves to the end.
    void SetSize(qint64 size);
    void Clear();

    void Write(QByteArrayView bytes);
    QByteArray Read(qint64 count);

    void WriteByte(quint8 value);
    void WriteWord(quint16 value);
    void WriteString(QByteArrayView bytes) { Write(bytes); }
    quint8 ReadByte();
    quint16 ReadWord();
    QByteArray ReadString(qint64 count) { return Read(count); }

    // Sum of every byte modulo 65536; leaves the position at the end.
    quint16 Checksum();

    // Replaces the content with the whole device (read from its start when it can seek)
    // and rewinds.
    void LoadFromStream(QIODevice& device);
    void SaveToStream(QIODevice& device) const;

private:
    QByteArray data_;
    qint64 position_ = 0;
};
