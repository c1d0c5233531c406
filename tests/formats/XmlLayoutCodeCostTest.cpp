// A key lock position of a hostile file holds hundreds of thousands of codes. Reading such a
// sequence must cost no allocation per code: counted here, not timed.
#include "XmlLayoutFixture.h"
#include "model/KeyLock.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<qint64> allocations{0};

} // namespace

// Counts every plain allocation of this test program; the rest of the program is unchanged.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

QString Presses(int count) {
    QString text;
    for (int i = 0; i < count / 2; ++i)
        text += QStringLiteral("+A -A ");
    return text;
}

class XmlLayoutCodeCostTest : public XmlLayoutTest {
protected:
    // Allocations of reading a layout whose first key lock position holds count codes.
    qint64 ReadCost(int count) {
        TKBLayout& source = NewLayout(1);
        TScanCodes& codes = *source.Layers()->Items(0)->KeyLock()->Items(0)->Codes();
        {
            const TUnlimitedLength unlimited(codes);
            codes.SetText(Presses(count));
        }
        const QByteArray text = format->SaveToText(source);
        const qint64 before = allocations.load();
        {
            TKBLayout loaded;
            format->LoadFromText(loaded, text);
            const TScanCodes& read = *loaded.Layers()->Items(0)->KeyLock()->Items(0)->Codes();
            EXPECT_EQ(read.Count(), count);
            EXPECT_TRUE(read.Items(0)->SharesDataWith(*read.Items(count - 2)))
                << "every press of A holds the one table entry";
        }
        return allocations.load() - before;
    }

    // Allocations of parsing and of decoding count codes outside any file.
    static qint64 SequenceCost(int count) {
        const QString text = Presses(count);
        const QByteArray bytes = QByteArray::fromHex("1CF01C").repeated(count / 2);
        const qint64 before = allocations.load();
        {
            TScanCodes parsed;
            parsed.SetMaxLength(0);
            parsed.SetText(text);
            TScanCodes decoded;
            decoded.SetMaxLength(0);
            decoded.AddBytes(bytes);
            EXPECT_EQ(parsed.Count(), count);
            EXPECT_EQ(decoded.Count(), count);
        }
        return allocations.load() - before;
    }
};

TEST_F(XmlLayoutCodeCostTest, ReadingCodesAllocatesNothingPerCode) {
    constexpr int Few = 2000;
    constexpr int Many = 20000;
    // What is made once for the first codes read (tables, caches) is no cost per code.
    ReadCost(Few);
    const qint64 few = ReadCost(Few);
    // A growing list reallocates a few times; one allocation per code would give 18,000.
    EXPECT_LT(ReadCost(Many) - few, 100);
}

TEST_F(XmlLayoutCodeCostTest, ParsingAndDecodingCodesAllocateNothingPerCode) {
    constexpr int Few = 2000;
    constexpr int Many = 20000;
    SequenceCost(Few);
    const qint64 few = SequenceCost(Few);
    EXPECT_LT(SequenceCost(Many) - few, 100);
}

} // namespace
