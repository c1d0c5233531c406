// Rewriting a keyboard that holds an earlier version of the layout: with the backup read and
// the read-back on, only the pages that changed go out, the first block still blank first and
// last to get its content, and only what was written is read back.
#include "DeviceFixture.h"
#include "model/Key.h"

#include <cstdio>

namespace {

constexpr int PageSize = 256;

// Page i goes to 256 * i + 1 in two block writes; the first page's blocks go to 128 and 0.
QList<int> PageWrites(const QList<int>& pages) {
    QList<int> addresses;
    for (const int page : pages)
        addresses << PageSize * page + 1 << PageSize * page + 129;
    return addresses;
}

// The pages after the first one where the two images differ.
QList<int> ChangedPages(const QByteArray& before, const QByteArray& after) {
    QList<int> pages;
    for (int i = 1; i * PageSize < after.size(); ++i)
        if (before.mid(i * PageSize, PageSize) != after.mid(i * PageSize, PageSize))
            pages << i;
    return pages;
}

} // namespace

class PartialWriteTest : public DeviceManagerTest {
protected:
    void SetUp() override {
        DeviceManagerTest::SetUp();
        log.SetOnLog({});
        TKBLayout& layout = TestLayout();
        manager->WriteLayout(layout);
        before = ImageOf(layout);
        edited = &layout;
    }

    // Writes the edited layout; the write addresses and the blocks read back.
    QString Write(QList<int>& writes, QList<int>& readBack) {
        Device().payloads.clear();
        const QString error = ErrorOf([&] { manager->WriteLayout(*edited); });
        bool written = false;
        for (const QByteArray& payload : Device().payloads) {
            if (TTappedDevice::IsWrite(payload)) {
                writes << TTappedDevice::WriteAddress(payload);
                written = true;
            } else if (written && static_cast<uint8_t>(payload.at(0)) == 0x9D) {
                readBack << TTappedDevice::WriteAddress(payload) / 128;
            }
        }
        return error;
    }

    TKey& Key(int layer, int index) const {
        return *edited->Layers()->Items(layer)->Keys()->Items(index);
    }

    QByteArray before;
    TKBLayout* edited = nullptr;
};

TEST_F(PartialWriteTest, OneChangedKeyWritesItsPageAndTheChecksumsPage) {
    TKey& key = Key(2, 40);
    key.SetRepeatKey(!key.RepeatKey());
    const QByteArray after = ImageOf(*edited);
    const QList<int> pages = ChangedPages(before, after);
    ASSERT_EQ(pages.size(), 2); // the key's record and the user data's checksum

    QList<int> writes;
    QList<int> readBack;
    ASSERT_EQ(Write(writes, readBack), QString());
    // The first block blank, the changed pages, the first block's content: the first page
    // held its second block already.
    EXPECT_EQ(writes, QList<int>{1} + PageWrites(pages) + QList<int>{0});
    // The pages written, then block 0 after its content went in last.
    QList<int> blocks;
    for (const int page : pages)
        for (const int block : {2 * page, 2 * page + 1})
            if (block * 128 < after.size())
                blocks << block;
    EXPECT_EQ(readBack, blocks + QList<int>{0});
    EXPECT_EQ(LayoutMemory().left(after.size()), after);
    EXPECT_EQ(progress.Caption(), QStringLiteral("Verifying"));

    // Nothing changed: nothing written, nothing to read back.
    writes.clear();
    readBack.clear();
    ASSERT_EQ(Write(writes, readBack), QString());
    EXPECT_EQ(writes, QList<int>());
    EXPECT_EQ(LayoutMemory().left(after.size()), after);
}

TEST_F(PartialWriteTest, WholeWritesWithoutTheReadBackOrTheBackup) {
    Key(0, 3).SetRepeatKey(true);
    const QByteArray after = ImageOf(*edited);
    const int pages = static_cast<int>((after.size() + PageSize - 1) / PageSize);
    QList<int> all;
    for (int i = 1; i < pages; ++i)
        all << i;
    for (const bool verify : {false, true}) {
        settings.SetVerifyAfterWrite(verify);
        settings.SetBackupBeforeWrite(verify ? false : true);
        simulator->SetState(Kb64State());
        SetLayoutMemory(before);
        QList<int> writes;
        QList<int> readBack;
        ASSERT_EQ(Write(writes, readBack), QString());
        EXPECT_EQ(writes, QList<int>({1, 129}) + PageWrites(all) + QList<int>({128, 0}));
        EXPECT_EQ(LayoutMemory().left(after.size()), after);
    }
}

TEST_F(PartialWriteTest, ALongerRecordWritesEveryPageItMoves) {
    Key(0, 5).PressCodes()->SetText(QStringLiteral("+A -A +B -B +C -C +D -D +E -E"));
    const QByteArray after = ImageOf(*edited);
    QList<int> writes;
    QList<int> readBack;
    ASSERT_EQ(Write(writes, readBack), QString());
    const QList<int> pages = ChangedPages(before, after);
    EXPECT_GT(pages.size(), 2);
    const bool secondBlock = before.mid(128, 128) != after.mid(128, 128);
    EXPECT_EQ(writes, QList<int>{1} + PageWrites(pages) +
                          (secondBlock ? QList<int>({128, 0}) : QList<int>{0}));
    EXPECT_EQ(LayoutMemory().left(after.size()), after);
}

// Interrupted at every write of a partial rewrite, and with every write answered but lost:
// the keyboard holds the old layout, the new one or none, and a failed write never passes as
// done; writing again always restores the new layout.
TEST_F(PartialWriteTest, InterruptionsAtEveryWriteNeverLeaveAMixedLayout) {
    for (int layer = 0; layer < 4; ++layer)
        Key(layer, 7 + 13 * layer).SetRepeatKey(true);
    const QByteArray after = ImageOf(*edited);
    QList<int> writes;
    QList<int> readBack;
    ASSERT_EQ(Write(writes, readBack), QString());
    ASSERT_GT(writes.size(), 6);
    const TSimState written = simulator->State();

    int interruptions = 0;
    int noLayout = 0;
    int silentCorruptions = 0;
    for (const bool lost : {false, true}) {
        for (int k = 0; k < writes.size(); ++k) {
            TSimState old = written;
            old.LayoutMemory.replace(0, before.size(), before);
            simulator->SetState(old);
            int seen = 0;
            if (lost) {
                Device().dropWriteAt = writes[k];
            } else {
                Device().tap = [&](int, const QByteArray& payload) {
                    if (TTappedDevice::IsWrite(payload) && seen++ == k)
                        throw EKeyboardException(QStringLiteral("Keyboard not connected"));
                };
            }
            const QString error = ErrorOf([&] { manager->WriteLayout(*edited); });
            Device().tap = nullptr;
            Device().dropWriteAt = -1;
            ++interruptions;
            const QByteArray memory = LayoutMemory();
            const bool blank = memory.left(128) == QByteArray(128, '\0');
            noLayout += blank;
            const bool whole = memory.left(after.size()) == after;
            const bool untouched = memory.left(before.size()) == before;
            // Reported or not, a failed write leaves no layout, the old one or the new one.
            if (error.isEmpty() ? !whole : !(blank || whole || untouched))
                ++silentCorruptions;

            ASSERT_EQ(ErrorOf([&] { manager->WriteLayout(*edited); }), QString());
            ASSERT_EQ(LayoutMemory().left(after.size()), after);
        }
    }
    RecordProperty("interruptions", interruptions);
    RecordProperty("no_layout", noLayout);
    EXPECT_EQ(silentCorruptions, 0);
    EXPECT_EQ(interruptions, 2 * static_cast<int>(writes.size()));
    std::printf("partial write: %d interruptions, %d left no layout, %d silent corruptions\n",
                interruptions, noLayout, silentCorruptions);
}
