/*
 * Checks what the binary layout formats do with input they must refuse. Most cases save a small
 * layout, damage or cut the resulting bytes, load them into a fresh layout through LoadError and
 * compare the error's text. Others go the opposite way and save layouts that exceed what the
 * format's one-byte counts and 16-bit sizes can hold. The last case follows the steps through the
 * process-wide log, which a recorder captures for as long as it lives.
 */
#include "BinLayoutFixture.h"
#include "model/IButton.h"
#include "support/LogFile.h"
#include "support/ParserError.h"

#include <QFile>
#include <QTemporaryDir>

using namespace binlayout;

namespace {

const QString InvalidFormat = QStringLiteral("Invalid file format");

// The lines the process-wide log is given while the recorder lives.
class TLogRecorder {
public:
    // The log has one callback at a time and this one captures the recorder's address. Recorders
    // must therefore not overlap: the destructor of one would silence the other.
    TLogRecorder() {
        TLogFile::Instance().SetOnLog([this](const QString& text) { lines << text; });
    }
    // Without this reset the log would go on calling into a destroyed recorder.
    ~TLogRecorder() { TLogFile::Instance().SetOnLog({}); }
    TLogRecorder(const TLogRecorder&) = delete;
    TLogRecorder& operator=(const TLogRecorder&) = delete;

    QStringList lines;
};

} // namespace

class BinLayoutErrorTest : public BinLayoutTest {
protected:
    // A layout with one macro key, saved as 3.0. The cases below patch this image at fixed
    // offsets, so a change to its content moves the bytes they aim at.
    QByteArray SmallestImage() {
        auto layout = NewLayout(OneKeyModel);
        layout->Layers()->Items(0)->Keys()->Items(0)->SetKeyType(ktMacros);
        return bin30->SaveToText(*layout);
    }

    // Loads into a new layout on each call, so nothing from an earlier failed load carries over.
    // An empty result means the image was accepted.
    QString LoadError(TBinLayoutFormat& format, const QByteArray& image) {
        auto layout = NewLayout(OneKeyModel);
        return ErrorOf([&] { format.LoadFromText(*layout, image); });
    }
};

TEST_F(BinLayoutErrorTest, EveryTruncatedImageIsAnInvalidFormat) {
    auto layout = NewLayout(ReaderModel);
    FillLayout(*layout, false);
    // The casts give both formats the one pointer type that the braced list needs.
    for (TBinLayoutFormat* format :
         {static_cast<TBinLayoutFormat*>(bin30), static_cast<TBinLayoutFormat*>(bin28)}) {
        const QByteArray image = format->SaveToText(*layout);
        // Runs from the empty image to one byte short of the whole; the complete image is left out
        // because it is valid.
        for (qsizetype size = 0; size < image.size(); ++size)
            ASSERT_EQ(LoadError(*format, image.first(size)), InvalidFormat) << "size " << size;
    }
}

TEST_F(BinLayoutErrorTest, OffsetsAndCountsOutsideTheImageAreAnInvalidFormat) {
    // One 16-bit word to overwrite in an otherwise valid image. With 41 bytes the last offset is
    // 40: the value 35 leaves 6 bytes to read, 40 leaves one, and 41 is the first offset outside.
    struct TCase {
        const char* What;
        qsizetype At;
        quint16 Word;
        bool In28 = true; // 2.8 reads neither the iButton reader nor the wheel
    };
    // Offsets of the 41-byte image: U at 0, the layer table at 2, the key slot at 4, then the
    // reader, key lock, iButton and wheel addresses; the key record at 14.
    const TCase cases[] = {
        {"user data beyond the end", 0, 0xFFFF},      {"user data cut short", 0, 35},
        {"layer header beyond the end", 2, 0x0100},   {"key record beyond the end", 4, 0x0030},
        {"key record at the last byte", 4, 40},       {"key lock beyond the end", 8, 0xFFF0},
        {"iButton record at the end", 10, 41, false}, {"wheel beyond the end", 12, 0x8000, false},
        {"press count beyond the end", 14, 0xFF40},
    };
    const QByteArray valid = SmallestImage();
    // Proves that the untouched image loads, so a failure below comes from the one word that was
    // changed.
    ASSERT_EQ(LoadError(*bin30, valid), QString());
    for (const TCase& c : cases) {
        QByteArray image = valid;
        PutWord(image, c.At, c.Word);
        EXPECT_EQ(LoadError(*bin30, image), InvalidFormat) << c.What;
        if (c.In28) {
            EXPECT_EQ(LoadError(*bin28, image), InvalidFormat) << c.What;
        }
    }
}

// Whatever a damaged image holds, reading it ends in a result or an error, never in a crash
// or a read outside it (the sanitizer builds check the latter).
TEST_F(BinLayoutErrorTest, DamagedBytesNeverBreakTheReader) {
    auto layout = NewLayout(NoReaderModel);
    FillLayout(*layout, false);
    for (TBinLayoutFormat* format :
         {static_cast<TBinLayoutFormat*>(bin30), static_cast<TBinLayoutFormat*>(bin28)}) {
        const QByteArray valid = format->SaveToText(*layout);
        for (qsizetype i = 0; i < valid.size(); ++i) {
            // The smallest and the largest byte value and the largest positive signed one, put at
            // one position at a time.
            for (const char value : {'\x00', '\xFF', '\x7F'}) {
                QByteArray image = valid;
                image[i] = value;
                auto target = NewLayout(OneKeyModel);
                // Both a normal return and an EError pass. An exception of another type leaves the
                // loop and fails the test.
                try {
                    format->LoadFromText(*target, image);
                } catch (const EError&) {
                }
            }
        }
    }
}

TEST_F(BinLayoutErrorTest, ModelAndRegisteredKeyErrorsKeepTheirOwnMessages) {
    QByteArray image = SmallestImage();
    // Offset 40 is the last byte of the 41-byte image and holds the keyboard's ID, as the ID in
    // the expected message shows.
    image[40] = 99;
    EXPECT_EQ(LoadError(*bin30, image),
              QStringLiteral("Keyboard description not found, ID=\"99\""));

    auto layout = NewLayout(OneKeyModel);
    TIButton& iButton = *layout->Layers()->Items(0)->IButton();
    iButton.SetSendCode(false);
    iButton.RegKeys()->Add()->SetNumberHex(QStringLiteral("01"));
    iButton.RegKeys()->Add()->SetNumberHex(QStringLiteral("02"));
    // The second key's number lies at Address() + 9: 2 bytes for flags and count, 4 for the whole
    // first entry, 3 for the second entry's offset and length. Writing 1 there turns 02 into a
    // second 01.
    image = bin30->SaveToText(*layout);
    // flags, count, then per entry: record offset, number length, number
    image[iButton.Address() + 2 + 4 + 3] = 1;
    EXPECT_EQ(LoadError(*bin30, image), QStringLiteral("IButton key with code 01 already exists!"));

    // A layout with no keyboard assigned is refused in both directions, loading and saving.
    TKBLayout unbound;
    EXPECT_EQ(ErrorOf([&] { bin30->LoadFromText(unbound, SmallestImage()); }),
              QStringLiteral("Keyboard is not assigned"));
    EXPECT_EQ(ErrorOf([&] { bin28->SaveToText(unbound); }),
              QStringLiteral("Keyboard is not assigned"));
    EXPECT_EQ(LoadError(*bin30, QByteArray()), InvalidFormat);
}

// A 128-key model with four layers, the largest the keyboards have.
class BinLayoutSizeTest : public BinLayoutErrorTest {
protected:
    static constexpr int Big = 40;

    // 16 * 8 gives the 128 keys, on 4 layers.
    void SetUp() override { AddModel(keyboards, {Big, 16, 8, 4, 0}); }

    // Long macros on two layers, and the image grown to exactly size bytes by release codes
    // of 1-byte makes on the first.
    std::unique_ptr<TKBLayout> LayoutOfSize(qint64 size) {
        auto layout = NewLayout(Big);
        for (int layer = 0; layer < 2; ++layer) {
            const TKeys& keys = *layout->Layers()->Items(layer)->Keys();
            for (int k = 0; k < keys.Count(); ++k) {
                keys.Items(k)->SetKeyType(ktMacros);
                keys.Items(k)->PressCodes()->TypeText(QString(80, QLatin1Char('X')));
            }
        }
        const TKeys& keys = *layout->Layers()->Items(0)->Keys();
        // What is still missing is measured on a real save. If the macros alone exceeded the size,
        // nothing would be added and the layout would come out too large, which the caller's size
        // check would show.
        qint64 missing = size - bin30->SaveToText(*layout).size();
        for (int k = 0; missing > 0; ++k) {
            // 200 codes per key stay below the 255 that a one-byte count can hold. With 450 bytes
            // missing, three keys get 200, 200 and 50. The 128 keys of the first layer can take up
            // to 25600 bytes this way.
            const qint64 count = std::min<qint64>(missing, 200);
            QStringList tokens;
            for (qint64 i = 0; i < count; ++i)
                tokens << QStringLiteral("+A");
            keys.Items(k)->ReleaseCodes()->SetText(tokens.join(QLatin1Char(' ')));
            missing -= count;
        }
        return layout;
    }
};

TEST_F(BinLayoutSizeTest, ImagesUpTo65535BytesAreWrittenAndLargerOnesRefused) {
    auto largest = LayoutOfSize(65535);
    const QByteArray image = bin30->SaveToText(*largest);
    ASSERT_EQ(image.size(), 65535);
    const quint16 u = WordAt(image, 0);
    // The word 4 bytes into the user data holds the image's size, and 65535 is the largest value
    // 16 bits can store.
    EXPECT_EQ(WordAt(image, u + 4), 65535);
    auto loaded = Load(*bin30, image);
    EXPECT_EQ(DescribeImageFields(*loaded, true), DescribeImageFields(*largest, true));

    auto tooLarge = LayoutOfSize(65536);
    const QString refusal = QStringLiteral(
        "The layout image is too large: 65536 bytes, a binary layout holds at most 65535 bytes");
    EXPECT_EQ(ErrorOf([&] { bin30->SaveToText(*tooLarge); }), refusal);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("big.bin"));
    // A refused save must leave no trace: neither a file on disk nor a file name in the layout.
    EXPECT_EQ(ErrorOf([&] { bin30->SaveToFile(*tooLarge, name); }), refusal);
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_TRUE(tooLarge->FileName().isEmpty());
}

TEST_F(BinLayoutErrorTest, CountsBeyondOneByteAreRefused) {
    auto layout = NewLayout(OneKeyModel);
    TKey& key = *layout->Layers()->Items(0)->Keys()->Items(0);
    key.SetKeyType(ktMacros);
    // 256 is one more than a one-byte count can hold.
    for (int i = 0; i < 256; ++i)
        key.Notes()->Add();
    EXPECT_EQ(ErrorOf([&] { bin30->SaveToText(*layout); }),
              QStringLiteral("Layer 1. Button (1, 1). Sound: 256 notes, a binary layout holds "
                             "at most 255"));
    // Removed so that the next refusal comes from the scancodes and not from the notes again.
    key.Notes()->Clear();

    // Set before the text so that the key's own length limit does not stop the 256 codes before
    // the format sees them.
    key.PressCodes()->SetMaxLength(0);
    QStringList tokens;
    for (int i = 0; i < 256; ++i)
        tokens << QStringLiteral("+A");
    key.PressCodes()->SetText(tokens.join(QLatin1Char(' ')));
    EXPECT_EQ(ErrorOf([&] { bin28->SaveToText(*layout); }),
              QStringLiteral("Layer 1. Button (1, 1). Press scancodes: 256 bytes of scancodes, a "
                             "binary layout holds at most 255"));
}

TEST_F(BinLayoutErrorTest, StepsAreLogged) {
    TLogRecorder log;
    auto layout = NewLayout(OneKeyModel);
    layout->Layers()->Items(0)->Keys()->Items(0)->SetKeyType(ktMacros);
    const QByteArray image = bin30->SaveToText(*layout);
    // Looks for whole lines but not for their order. The 14 is the header size and also the
    // position of the first key record, which the load at the end reads back.
    for (const char* line :
         {"[DEBUG] TBinLayout30.SaveToStream", "[DEBUG] TBinLayout30.SaveLayout",
          "[DEBUG] TBinLayout30.UpdateMasterKeys", "[DEBUG] TBinLayout30.GetHeaderSize: 14",
          "[DEBUG] Layout.Layers.Count: 1", "[DEBUG] Layout.KeyCount: 1",
          "[DEBUG] SetStreamPosition: 14", "[DEBUG] TBinLayout30.SaveKey(1, 1, 1)",
          "[DEBUG] TBinLayout30.SaveCodes: ", "[DEBUG] TBinLayout30.SaveIButton",
          "[DEBUG] TBinLayout30.SaveUserData"})
        EXPECT_TRUE(log.lines.contains(QLatin1String(line))) << line;

    // Cleared so that the checks after each step see that step's lines alone.
    log.lines.clear();
    EXPECT_EQ(LoadError(*bin30, image.first(30)), InvalidFormat);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("[ERROR] LoadLayout: Stream read error")));

    log.lines.clear();
    // bin13 loads through the 2.8 code, as the logged class name shows. Unlike 3.0 it must refuse
    // the same cut image without logging an error line.
    EXPECT_EQ(LoadError(*bin13, image.first(30)), InvalidFormat);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("[DEBUG] TBinLayout28.LoadFromStream")));
    EXPECT_FALSE(log.lines.join(QLatin1Char('\n')).contains(QLatin1String("[ERROR]")));

    log.lines.clear();
    auto loaded = Load(*bin30, image);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("[DEBUG] TBinLayout30.LoadKey(14)")));
}
