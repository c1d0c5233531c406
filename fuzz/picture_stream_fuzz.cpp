// Reads arbitrary bytes as a key picture stream, and the same bytes as the hexadecimal text
// that layout files hold. Whatever reads must be written out again as a stream that reads
// back to the same picture and then writes the same bytes.
#include "model/KeyPicture.h"
#include "model/PictureStream.h"
#include "support/Error.h"
#include "support/HexText.h"

#include <cstdint>

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

void CheckStream(const QByteArray& input) {
    TPicture picture;
    try {
        picture = ReadPictureStream(input);
    } catch (const EError&) {
        return;
    }
    const QByteArray written = WritePictureStream(picture);
    const TPicture again = ReadPictureStream(written);
    Check(again == picture);
    Check(WritePictureStream(again) == written);
}

void CheckHexText(const QByteArray& input) {
    TKeyPicture key;
    try {
        key.SetData(QString::fromLatin1(input));
    } catch (const EError&) {
        Check(!key.Picture().HasGraphic()); // a bad stream changes nothing
        return;
    }
    const QString data = key.GetData();
    TKeyPicture copy;
    copy.SetData(data);
    Check(copy.Picture() == key.Picture());
    Check(copy.GetData() == data);
    Check(HexToBytes(data) == WritePictureStream(key.Picture()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckStream(input);
    CheckHexText(input);
    return 0;
}
