#pragma once

#include <QByteArray>
#include <optional>

// Picture data in layout files: the picture stream as two upper-case hexadecimal digits a
// byte. It is most of a layout file, so the usual form is converted here in one tight pass;
// anything else is read by the general rule for hexadecimal text (support/HexText.h).
namespace XmlHexData {

// Two upper-case digits a byte, without separators.
QByteArray Encode(QByteArrayView bytes);
// The same into out, which has room for twice the bytes.
void EncodeTo(QByteArrayView bytes, char* out);
// The bytes of text made of digit pairs only (either case); nothing for any other text.
std::optional<QByteArray> DecodePairs(QByteArrayView text);

} // namespace XmlHexData
