#include "DeviceFixture.h"
#include "support/AtomicFile.h"

namespace {

QByteArray Pattern(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + 1);
    return bytes;
}

// A layout image as far as the manager reads it: user data at offset 16, its version word,
// and the image length at user data + 4.
QByteArray ImageHeader(uint16_t length, uint16_t version = 0x0300) {
    QByteArray image = Pattern(length);
    const auto word = [&](int offset, uint16_t value) {
        image[offset] = static_cast<char>(value & 0xFF);
        image[offset + 1] = static_cast<char>(value >> 8);
    };
    word(0, 16);
    word(16, version);
    word(20, length);
    return image;
}

} // namespace

class WriteMemoryTest : public DeviceManagerTest {
protected:
    void SetUp() override {
        DeviceManagerTest::SetUp();
        settings.SetVerifyAfterWrite(false);
        manager->Driver().SetMode(amLoader, dmData);
        Device().payloads.clear();
    }
};

TEST_F(WriteMemoryTest, PagesGoToOddAddressesAndTheRealFirstPageLast) {
    const QByteArray image = Pattern(1000);
    manager->WriteMemory(image, QStringLiteral("Writing layout"));
    // Each page is two 128-byte writes; the firmware takes 256 * i + 1 as page i. The real
    // first page goes last, its first block at the very end.
    EXPECT_EQ(Device().WriteAddresses(),
              QList<int>({1, 129, 257, 385, 513, 641, 769, 897, 128, 0}));
    const QList<QByteArray>& sent = Device().payloads;
    EXPECT_EQ(sent[0].mid(3), QByteArray(128, '\0')); // page 0 first goes out blank
    EXPECT_EQ(sent[7].mid(3, 1000 - 896), image.mid(896));
    EXPECT_EQ(LayoutMemory().left(1000), image);
    EXPECT_EQ(progress.Count(), 4);
    EXPECT_EQ(progress.Position(), 4);
    EXPECT_EQ(progress.Caption(), QStringLiteral("Writing layout"));
    EXPECT_FALSE(progress.Active());
}

TEST_F(WriteMemoryTest, ImageOfExactlyTwoPagesWritesTwoPagesAndTheFirstAgain) {
    const QByteArray image = Pattern(512);
    manager->WriteMemory(image, QStringLiteral("Writing layout"));
    EXPECT_EQ(Device().WriteAddresses(), QList<int>({1, 129, 257, 385, 128, 0}));
    EXPECT_EQ(LayoutMemory().left(512), image);
}

TEST_F(WriteMemoryTest, SixtyFourKibIsTheLargestImage) {
    simulator->SetState(Kb64State(0));
    manager->Driver().SetMode(amLoader, dmData);
    const QByteArray image = Pattern(65536);
    manager->WriteMemory(image, QStringLiteral("Writing layout"));
    EXPECT_EQ(LayoutMemory(), image);

    // One byte more would wrap the 16-bit page addresses over the first pages.
    Device().payloads.clear();
    EXPECT_EQ(ErrorOf([&] { manager->WriteMemory(Pattern(65537), QStringLiteral("x")); }),
              QStringLiteral("Layout size cannot exceed 65 kB!"));
    EXPECT_EQ(ErrorOf([&] { manager->WriteMemory(Pattern(66560), QStringLiteral("x")); }),
              QStringLiteral("Layout size cannot exceed 65 kB!"));
    EXPECT_TRUE(Device().payloads.isEmpty());
}

// The firmware takes 128 bytes per memory write and refuses anything else (error 4); a 64 KiB
// keyboard reports 65535 bytes of memory.
TEST_F(DeviceManagerTest, EveryMemoryWriteCarriesAWholeBlockWhateverTheMemorySize) {
    for (const uint16_t memSize : {uint16_t(16000), uint16_t(32768), uint16_t(65535)}) {
        SCOPED_TRACE(memSize);
        StartDevices(Kb64State(memSize));
        // The largest image in whole blocks the reported size holds: 65408 bytes for 65535.
        const QByteArray image = Pattern(memSize / 128 * 128);
        const QString file = dir.filePath(QStringLiteral("image.bin"));
        WriteFileAtomically(file, image);
        manager->WriteMemoryFile(file);
        const QList<QByteArray>& sent = Device().payloads;
        ASSERT_GT(Device().Count(0x9C), 0);
        for (const QByteArray& payload : sent) {
            if (TTappedDevice::IsWrite(payload)) {
                EXPECT_EQ(payload.size(), 3 + 128) << TTappedDevice::WriteAddress(payload);
            }
        }
        EXPECT_EQ(LayoutMemory().left(image.size()), image);
    }
}

TEST_F(DeviceManagerTest, A64KibKeyboardIsReadWhole) {
    StartDevices(Kb64State(65535));
    const QByteArray image = Pattern(65536);
    SetLayoutMemory(image);
    EXPECT_EQ(manager->ReadFullMemory(), image);
}

TEST_F(WriteMemoryTest, AStoppedWriteLeavesAKeyboardWithoutALayout) {
    SetLayoutMemory(Pattern(1000));
    manager->Driver().SetMode(amLoader, dmData);
    Device().tap = [this](int, const QByteArray& payload) {
        if (TTappedDevice::IsWrite(payload) && TTappedDevice::WriteAddress(payload) == 513)
            progress.Stop();
    };
    EXPECT_THROW(manager->WriteMemory(Pattern(1000), QStringLiteral("x")), EAbort);
    EXPECT_EQ(LayoutMemory().left(128), QByteArray(128, '\0'));
    EXPECT_EQ(ErrorOf([&] { manager->CheckHasLayout(); }),
              QStringLiteral("Keyboard has no layout"));
    EXPECT_FALSE(progress.Active());
}

TEST_F(DeviceManagerTest, ReadsALayoutImageAsLongAsItsUserDataSays) {
    const QByteArray image = ImageHeader(300);
    SetLayoutMemory(image);
    EXPECT_EQ(manager->GetLayoutVersion(image), 0x0300);
    Device().payloads.clear();
    EXPECT_EQ(manager->ReadMemory(), image);
    // Two words, then three blocks of 128 bytes.
    EXPECT_EQ(Device().Count(0x9D), 5);
    EXPECT_EQ(progress.Count(), 3);
    EXPECT_EQ(progress.Caption(), QStringLiteral("Reading layout"));
}

TEST_F(DeviceManagerTest, ReadsTheWholeMemoryInBlocks) {
    TSimState state = Kb64State(1000); // a tail shorter than a block is not read
    state.LayoutMemory = Pattern(1000);
    simulator->SetState(state);
    EXPECT_EQ(manager->ReadFullMemory(), Pattern(896));
    EXPECT_EQ(progress.Count(), 7);
}

TEST_F(DeviceManagerTest, TruncatedImagesAreNoLayoutVersion) {
    for (const QByteArray& image : {QByteArray(), QByteArray("\x10", 1), QByteArray("\x10\0", 2),
                                    QByteArray("\x02\0\x03", 3)})
        EXPECT_THROW(manager->GetLayoutVersion(image), EError) << image.toHex().toStdString();
    EXPECT_EQ(manager->GetLayoutVersion(QByteArray("\x02\0\x0B\x02", 4)), 0x020B);
}
