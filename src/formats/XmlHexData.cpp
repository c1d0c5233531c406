#include "formats/XmlHexData.h"

#include <QtEndian>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
struct TNibbles {
    __m128i values;
    int valid; // one bit a character, set for a digit
};

// The value of each of sixteen characters read as a digit (either case).
TNibbles Nibbles(__m128i chars) {
    const auto atMost = [](__m128i value, char limit) {
        return _mm_cmpeq_epi8(_mm_min_epu8(value, _mm_set1_epi8(limit)), value);
    };
    const __m128i decimal = _mm_sub_epi8(chars, _mm_set1_epi8('0'));
    const __m128i letter =
        _mm_sub_epi8(_mm_or_si128(chars, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i isDecimal = atMost(decimal, 9);
    const __m128i isLetter = atMost(letter, 5);
    const __m128i values =
        _mm_or_si128(_mm_and_si128(isDecimal, decimal),
                     _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
    return {values, _mm_movemask_epi8(_mm_or_si128(isDecimal, isLetter))};
}

// Each two digit values (the high digit first) as one byte in a 16-bit lane.
__m128i PairBytes(__m128i nibbles) {
    const __m128i high = _mm_slli_epi16(_mm_and_si128(nibbles, _mm_set1_epi16(0x00FF)), 4);
    return _mm_or_si128(high, _mm_srli_epi16(nibbles, 8));
}
#endif

} // namespace

QByteArray Encode(QByteArrayView bytes) {
    QByteArray hex(bytes.size() * 2, Qt::Uninitialized);
    EncodeTo(bytes, hex.data());
    return hex;
}

void EncodeTo(QByteArrayView bytes, char* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: picture data is most of what a layout file holds.
    const __m128i lowNibble = _mm_set1_epi8(0x0F);
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i letterOffset = _mm_set1_epi8('A' - '0' - 10);
    const auto digits = [&](__m128i nibbles) {
        const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(nibbles, nine), letterOffset);
        return _mm_add_epi8(_mm_add_epi8(nibbles, zero), letters);
    };
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i high = _mm_and_si128(_mm_srli_epi16(block, 4), lowNibble);
        const __m128i low = _mm_and_si128(block, lowNibble);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i),
                         digits(_mm_unpacklo_epi8(high, low)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16),
                         digits(_mm_unpackhi_epi8(high, low)));
    }
#endif
    for (; i < bytes.size(); ++i)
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
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= bytes.size(); i += 16) {
        const auto* block = reinterpret_cast<const __m128i*>(in + 2 * i);
        const TNibbles first = Nibbles(_mm_loadu_si128(block));
        const TNibbles second = Nibbles(_mm_loadu_si128(block + 1));
        invalid |= (first.valid & second.valid) != 0xFFFF ? -1 : 0;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi16(PairBytes(first.values), PairBytes(second.values)));
    }
#endif
    for (; i < bytes.size(); ++i) {
        const short value = pairValues[qFromLittleEndian<quint16>(in + 2 * i)];
        invalid |= value;
        out[i] = static_cast<char>(value);
    }
    if (invalid < 0)
        return std::nullopt;
    return bytes;
}

} // namespace XmlHexData
