/*
 * Converts a TPicture to and from the byte stream that layout files hold. Writing builds the
 * property's value first, because its length goes in front of it. Reading walks the same layout
 * with a TStreamReader and hands the property's bytes to ReadPictureValue, which runs a second
 * reader over just those bytes. A shortfall or mismatch raises EError, so no half-read picture is
 * returned.
 */
#include "model/PictureStream.h"

#include "support/Error.h"

#include <QtEndian>
#include <limits>

namespace {

const QByteArray Signature = QByteArrayLiteral("TPF0");
const QByteArray ObjectClass = QByteArrayLiteral("TKeyPicture");
const QByteArray PictureProperty = QByteArrayLiteral("Picture.Data");
constexpr char BinaryValue = 0x0A;
constexpr char EndOfList = 0x00;

// The length takes one byte, so text past 255 bytes is cut to keep that byte true.
void AppendShortString(QByteArray& out, const QByteArray& text) {
    const QByteArray bounded = text.left(std::numeric_limits<quint8>::max());
    out.append(static_cast<char>(bounded.size()));
    out.append(bounded);
}

[[noreturn]] void RaiseReadError() {
    throw EError(QStringLiteral("Stream read error"));
}

[[noreturn]] void RaiseInvalidStream() {
    throw EError(QStringLiteral("Invalid stream format"));
}

// Reads a stream of outside bytes: every read checks the bytes left.
class TStreamReader {
public:
    explicit TStreamReader(const QByteArray& bytes) : bytes_(bytes) {}

    qsizetype Left() const { return bytes_.size() - pos_; }

    QByteArray Read(qsizetype count) {
        if (count < 0 || count > Left())
            RaiseReadError();
        const QByteArray result = bytes_.mid(pos_, count);
        pos_ += count;
        return result;
    }
    char ReadByte() { return Read(1).at(0); }
    quint32 ReadUInt32() { return qFromLittleEndian<quint32>(Read(4).constData()); }
    // The cast to quint8 matters where char is signed: a length of 200 would otherwise arrive as
    // -56 and Read would refuse it.
    QByteArray ReadShortString() { return Read(static_cast<quint8>(ReadByte())); }

private:
    // Held by reference, so the array must outlive the reader.
    const QByteArray& bytes_;
    qsizetype pos_ = 0;
};

TPicture ReadPictureValue(const QByteArray& value) {
    TStreamReader reader(value);
    TPicture picture;
    picture.ClassName = QString::fromLatin1(reader.ReadShortString());
    if (picture.HasGraphic()) {
        // The graphic's data has no length of its own here; the end of the property's value bounds
        // it.
        picture.Data = reader.Read(reader.Left());
        picture.Transparent = true;
    }
    return picture;
}

} // namespace

bool TPicture::IsEmpty() const {
    if (!HasGraphic() || Data.isEmpty())
        return true;
    // These classes put their data's length in front; an empty image writes a zero length.
    if (ClassName == QLatin1String("TBitmap") || ClassName == QLatin1String("TJPEGImage"))
        return Data.size() >= 4 && qFromLittleEndian<quint32>(Data.constData()) == 0;
    return false;
}

QByteArray WritePictureStream(const TPicture& picture) {
    QByteArray out = Signature;
    AppendShortString(out, ObjectClass);
    AppendShortString(out, {});
    if (picture.HasGraphic()) {
        // For "TBitmap" with 100 bytes of data the value is 1 + 7 + 100 = 108 bytes, so 6C 00 00
        // 00 goes in front of it.
        QByteArray value;
        AppendShortString(value, picture.ClassName.toLatin1());
        value.append(picture.Data);
        AppendShortString(out, PictureProperty);
        out.append(BinaryValue);
        char length[4];
        qToLittleEndian<quint32>(static_cast<quint32>(value.size()), length);
        out.append(length, sizeof length);
        out.append(value);
    }
    out.append(EndOfList);
    out.append(EndOfList);
    return out;
}

TPicture ReadPictureStream(const QByteArray& stream) {
    TStreamReader reader(stream);
    // The size is tested first so that a stream shorter than the signature reports a bad format,
    // not a read error.
    if (stream.size() < Signature.size() || reader.Read(Signature.size()) != Signature)
        RaiseInvalidStream();
    reader.ReadShortString(); // object class: the stream is read into a key picture anyway
    reader.ReadShortString(); // object name
    TPicture picture;
    while (true) {
        const QByteArray property = reader.ReadShortString();
        if (property.isEmpty())
            break; // end of the property list
        if (property != PictureProperty)
            throw EError(
                QStringLiteral("Property %1 does not exist").arg(QString::fromLatin1(property)));
        if (reader.ReadByte() != BinaryValue)
            throw EError(QStringLiteral("Invalid property value"));
        const quint32 length = reader.ReadUInt32();
        // Compared as unsigned, before the length becomes a signed qsizetype for Read.
        if (length > static_cast<quint64>(reader.Left()))
            RaiseReadError();
        picture = ReadPictureValue(reader.Read(length));
    }
    if (reader.ReadByte() != EndOfList)
        RaiseInvalidStream(); // a key picture has no child objects
    return picture;
}
