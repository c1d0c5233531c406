/*
 * Keeps one byte array and one position that reads and writes share, so a write also moves the
 * place where the next read starts. The byte and word calls go through Write and Read, which alone
 * hold the growth and bounds rules. Loading rewinds to the start, while saving sends the whole
 * array wherever the position stands.
 */
#include "formats/BinStream.h"

#include <QIODevice>
#include <algorithm>

void TBinStream::SetPosition(qint64 position) {
    if (position < 0)
        throw EError(QStringLiteral("Invalid stream position %1").arg(position));
    position_ = position;
}

void TBinStream::SetSize(qint64 size) {
    if (size < 0)
        throw EError(QStringLiteral("Invalid stream size %1").arg(size));
    data_.resize(size, '\0');
    position_ = std::min(position_, size);
}

void TBinStream::Clear() {
    data_.clear();
    position_ = 0;
}

void TBinStream::Write(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    const qint64 end = position_ + bytes.size();
    // Grows only when the write passes the end: 4 bytes at position 8 of a 10-byte stream make it
    // 12 long.
    if (end > data_.size())
        data_.resize(end, '\0');
    std::copy(bytes.begin(), bytes.end(), data_.begin() + position_);
    position_ = end;
}

QByteArray TBinStream::Read(qint64 count) {
    if (count <= 0)
        return {};
    // Comparing with the bytes that remain avoids the overflow that position_ + count could hit.
    if (position_ > data_.size() || count > data_.size() - position_)
        throw EReadError();
    QByteArray bytes = data_.sliced(position_, count);
    position_ += count;
    return bytes;
}

void TBinStream::WriteByte(quint8 value) {
    Write(QByteArrayView(reinterpret_cast<const char*>(&value), 1));
}

void TBinStream::WriteWord(quint16 value) {
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    Write(QByteArrayView(bytes, 2));
}

quint8 TBinStream::ReadByte() {
    return static_cast<quint8>(Read(1).at(0));
}

quint16 TBinStream::ReadWord() {
    const QByteArray bytes = Read(2);
    // The casts to quint8 matter where char is signed: without them the bytes FF 00 would read as
    // 0xFFFF instead of 0x00FF.
    return static_cast<quint16>(static_cast<quint8>(bytes[0]) |
                                (static_cast<quint8>(bytes[1]) << 8));
}

quint16 TBinStream::Checksum() {
    quint16 sum = 0;
    for (char byte : std::as_const(data_))
        sum = static_cast<quint16>(sum + static_cast<quint8>(byte));
    position_ = data_.size();
    return sum;
}

void TBinStream::LoadFromStream(QIODevice& device) {
    if (!device.isSequential())
        device.seek(0);
    data_ = device.readAll();
    position_ = 0;
}

void TBinStream::SaveToStream(QIODevice& device) const {
    if (device.write(data_) != data_.size())
        throw EError(QStringLiteral("Stream write error\r\n%1").arg(device.errorString()));
}
