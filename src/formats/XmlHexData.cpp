#include "formats/XmlHexData.h"

#include <QtEndian>
#include <array>
#include <cstring>

namespace XmlHexData {

namespace {

// The value of each two bytes read as a pair of digits (either case), or -1; indexed by
// the first byte plus 256 times the second. Built on first use.
const std::array<short, 65536>& PairValues() {
    static const std::array<short, 65536> table = [] {
        std::array<signed char, 256> digits{};
        digits.fill(-1);
        for (int i = 0; i < 10; ++i)
            digits['0' + i] = static_cast<signed char>(i);
        for (int i = 0; i < 6; ++i) {
            digits['A' + i] = static_cast<signed char>(10 + i);
            digits['a' + i] = static_cast<signed char>(10 + i);
        }
        std::array<short, 65536> values{};
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                const bool valid = digits[first] >= 0 && digits[second] >= 0;
                values[first + 256 * second] =
                    static_cast<short>(valid ? digits[first] * 16 + digits[second] : -1);
            }
        }
        return values;
    }();
    return table;
}

// Each byte's two digits.
constexpr std::array<std::array<char, 2>, 256> DigitPairs = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<std::array<char, 2>, 256> pairs{};
    for (int byte = 0; byte < 256; ++byte)
        pairs[byte] = {digits[byte >> 4], digits[byte & 0x0F]};
    return pairs;
}();

} // namespace

QByteArray Encode(QByteArrayView bytes) {
    QByteArray hex(bytes.size() * 2, Qt::Uninitialized);
    EncodeTo(bytes, hex.data());
    return hex;
}

void EncodeTo(QByteArrayView bytes, char* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        std::memcpy(out + 2 * i, DigitPairs[in[i]].data(), 2);
}

std::optional<QByteArray> DecodePairs(QByteArrayView text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    QByteArray bytes(text.size() / 2, Qt::Uninitialized);
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    char* out = bytes.data();
    const std::array<short, 65536>& pairValues = PairValues();
    // A pair that is no digits has a negative value; one test at the end finds it.
    int invalid = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const short value = pairValues[qFromLittleEndian<quint16>(in + 2 * i)];
        invalid |= value;
        out[i] = static_cast<char>(value);
    }
    if (invalid < 0)
        return std::nullopt;
    return bytes;
}

} // namespace XmlHexData
