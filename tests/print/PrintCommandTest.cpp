/*
 * Runs the print command as a separate process and checks its exit code, its messages and the PDF
 * it writes. A test builds a layout in its own process with a TKeyboardManager, saves it as XML in
 * a temporary directory and passes that path to Cli. The resulting file is then read back and
 * measured with TPdfRaster. Settings, logs and configuration of the command are directed to
 * temporary directories, so a run does not depend on the user's own.
 */
#include "PdfRaster.h"
#include "PrintFixture.h"
#include "manager/KeyboardManager.h"
#include "model/Keyboards.h"
#include "support/AppSettings.h"
#include "support/LogFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr double X0 = 52; // 5 mm margin and the matrix's 0.2 mm
constexpr double Cell = 127;
constexpr int KB128 = 5;

struct TResult {
    // Stays -1 unless the program ended normally, so a crash cannot be mistaken for an exit code.
    int code = -1;
    QString err;
};

// tastix-cli run without a display, on the shipped data, with files of the test's own.
class PrintCommandTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    TResult Cli(QStringList args) const {
        args.prepend(QStringLiteral("print"));
        args << QStringLiteral("--data") << QStringLiteral(TASTIX_SOURCE_DATA_DIR)
             << QStringLiteral("--settings") << Path(QStringLiteral("tastix.ini"))
             << QStringLiteral("--log-dir") << Path(QStringLiteral("Logs"));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child inherits the environment of the test. With the display and the platform choice
        // removed, the command has to manage without a display by itself.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), Path(QStringLiteral("state")));
        // Qt warns about a runtime directory that others can access. A QTemporaryDir belongs to
        // the user alone, which keeps stderr empty for the tests that expect it so.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(TASTIX_CLI), args);
        EXPECT_TRUE(process.waitForFinished(60000));
        TResult result;
        result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // A missing file reads as empty, and the checks on its content then fail.
    QByteArray Read(const QString& name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TKBLayout& NewLayout(int model) {
        // The manager is created and its data loaded only when a test first needs a layout; later
        // layouts share it.
        if (!manager) {
            manager = std::make_unique<TKeyboardManager>(QStringLiteral(TASTIX_SOURCE_DATA_DIR),
                                                         settings, log);
            manager->LoadData();
        }
        TKBLayout* layout = manager->CreateLayout();
        layout->SetKeyboard(manager->Keyboards().ItemByID(model));
        return *layout;
    }

    // Needs a layout from NewLayout, since the manager does not exist before that.
    QString Save(TKBLayout& layout, const QString& name) {
        manager->SaveLayout(layout, 0, Path(name));
        return Path(name);
    }

    // The 128-key model's test layout.
    QString TestLayout() {
        TKBLayout& layout = NewLayout(KB128);
        manager->FillTestLayout(layout);
        return Save(layout, QStringLiteral("kb128.xml"));
    }

    // A till's layout: digits with captions, coloured function keys, an image, a vertical
    // caption and large keys made of groups.
    QString TillLayout() {
        TKBLayout& layout = NewLayout(KB128);
        manager->FillTestLayout(layout);
        TLayer& layer = *layout.Layers()->Items(0);
        TFontValue font;
        font.Name = QStringLiteral("DejaVu Sans");
        font.Style = fsBold;
        // Captions of one or two characters get 16 points and longer ones 9. The position must
        // hold a key, as the result of KeyByPos is used unchecked. Colours have red in the lowest
        // byte, so 0x000000FF is red.
        const auto caption = [&](int col, int row, const QString& text, quint32 background) {
            TKeyPicture& picture = *layer.KeyByPos(col, row)->Picture();
            font.SetSize(text.size() <= 2 ? 16 : 9);
            picture.SetFont(font);
            picture.SetText(text);
            picture.SetBackgroundColor(background);
        };
        const char* digits[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3"};
        // Fills columns 12 to 14 of rows 4 to 6 from the left, top row first: i = 5 puts "6" at
        // column 14, row 5.
        for (int i = 0; i < 9; ++i)
            caption(12 + i % 3, 4 + i / 3, QString::fromLatin1(digits[i]), 0x00FFFFFF);
        caption(12, 7, QStringLiteral("0"), 0x00FFFFFF);
        caption(1, 1, QStringLiteral("Cash"), 0x0080FF80);
        caption(2, 1, QStringLiteral("Credit card"), 0x00FFC080);
        caption(3, 1, QStringLiteral("Void last item"), 0x008080FF);
        // Background 0 leaves the key unfilled, so the caption stands on white paper.
        caption(4, 1, QStringLiteral("Black"), 0);
        caption(1, 3, QStringLiteral("SUBTOTAL"), 0x00C0FFFF);
        layer.KeyByPos(1, 3)->Picture()->SetTextOrientation(1);
        caption(15, 4, QStringLiteral("ENTER"), 0x0040C040);
        caption(13, 7, QStringLiteral("00"), 0x00FFFFFF);
        caption(5, 8, QStringLiteral("Space"), 0x00E0E0E0);
        caption(16, 1, QStringLiteral("Total"), 0x000000FF);
        layer.KeyByPos(5, 1)->Picture()->SetPicture(
            {QStringLiteral("TBitmap"), BitmapData(HalfGreenHalfBlue(80, 60)), true});
        // At one pixel to 0.1 mm this picture is 300 units wide, more than a cell of 127, while
        // the one before it fits.
        layer.KeyByPos(6, 1)->Picture()->SetPicture(
            {QStringLiteral("TBitmap"), BitmapData(HalfGreenHalfBlue(300, 100)), true});
        // Each entry is left, top, right and bottom, counted from 1. The captions above were set
        // on the top-left key of each group, the one a group prints with. The order matters: the
        // landscape test expects the space bar third.
        const TCellRect groups[] = {
            {15, 4, 15, 7}, {13, 7, 14, 7}, {5, 8, 10, 8}, {1, 3, 1, 5}, {16, 1, 16, 2}};
        for (const TCellRect& cells : groups)
            layout.KeyGroups()->Add()->SetRect(cells);
        return Save(layout, QStringLiteral("till.xml"));
    }

    // The directories come first because the log and the settings take their paths from dir. The
    // manager comes last, so it is destroyed before the log and settings it was built with.
    QTemporaryDir dir;
    QTemporaryDir runtime;
    TLogFile log{dir.filePath(QStringLiteral("TestLogs"))};
    TAppSettings settings{dir.filePath(QStringLiteral("test.ini")), log};
    std::unique_ptr<TKeyboardManager> manager;
};

TEST_F(PrintCommandTest, PrintsTheTestLayoutOnA4WithoutADisplay) {
    const TResult r = Cli({TestLayout(), Path(QStringLiteral("kb128.pdf")),
                           QStringLiteral("--paper"), QStringLiteral("A4")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const QByteArray pdf = Read(QStringLiteral("kb128.pdf"));
    const QSizeF points = TPdfRaster::PageSizeInPoints(pdf);
    EXPECT_EQ(points, QSizeF(595, 842)); // A4 in whole points

    // 200 mm between the margins hold 15 of the 16 columns; the last continues below.
    const TPdfRaster raster(pdf, QRect(0, 0, 2100, 2200));
    ASSERT_FALSE(raster.IsEmpty());
    const std::vector<double> lines = raster.LinesAcrossRow(X0 + Cell / 2);
    // 15 columns have 16 lines. No margin is passed, so the position of the first one also checks
    // the default of 5 mm.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_NEAR(lines.front(), X0, 0.25); // 5.2 mm from the paper's edge
    EXPECT_NEAR(lines.back() - lines.front(), 15 * Cell, 0.25);
    const double continuation = X0 + 8 * Cell + 38;
    // The second block holds a single column, which has two lines.
    EXPECT_EQ(raster.LinesAcrossRow(continuation + Cell / 2).size(), 2u);
    // Both blocks have eight rows and so nine lines each, 18 together.
    EXPECT_EQ(raster.LinesAcrossColumn(X0 + Cell / 2).size(), 18u);
}

TEST_F(PrintCommandTest, LandscapeLetterHoldsAllColumnsAndTheGroups) {
    const TResult r =
        Cli({TillLayout(), Path(QStringLiteral("till.pdf")), QStringLiteral("--paper"),
             QStringLiteral("letter"), QStringLiteral("--landscape")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const QByteArray pdf = Read(QStringLiteral("till.pdf"));
    const QSizeF points = TPdfRaster::PageSizeInPoints(pdf);
    EXPECT_EQ(points, QSizeF(792, 612));

    const TPdfRaster raster(pdf, QRect(0, 0, 2794, 2159));
    // 2694 units lie between the margins, room for 21 columns, so all 16 stand side by side with
    // 17 lines.
    ASSERT_FALSE(raster.IsEmpty());
    // Row 2 and column 7 hold no captions.
    EXPECT_EQ(raster.LinesAcrossRow(X0 + 1.5 * Cell).size(), 17u);
    // The groups start a gap below the matrix; the space bar, six columns wide, is the
    // third in their row.
    const double top = X0 + 8 * Cell + 76;
    const std::vector<double> across = raster.LinesAcrossColumn(X0 + 6.5 * Cell);
    // Nine lines belong to the eight rows of the matrix and two to the space bar below, which
    // spans this column.
    ASSERT_EQ(across.size(), 11u);
    EXPECT_NEAR(across.at(9), top, 0.5);
    EXPECT_NEAR(across.at(10), top + Cell, 0.5);
    // The row lies just inside the top edge of the groups, because dark letters of a caption would
    // count as lines and shift the indexes.
    const std::vector<double> spaceBar = raster.LinesAcrossRow(top + 10);
    ASSERT_GE(spaceBar.size(), 6u);
    // Two lines each belong to the enter key, 127 wide, and the double zero, 330 wide. The space
    // bar therefore starts at 52 + 127 + 76 + 330 + 76 = 661 and ends 1142 further on.
    EXPECT_NEAR(spaceBar.at(4), X0 + 127 + 76 + 330 + 76, 0.5);
    EXPECT_NEAR(spaceBar.at(5), X0 + 127 + 76 + 330 + 76 + 6 * Cell + 5 * 76, 0.5);
}

// The space bar alone is 1142 units wide and only 900 lie between the margins. This is a warning,
// not an error: the exit code stays 0 and the PDF is still written.
TEST_F(PrintCommandTest, WarnsWhenTheLayoutDoesNotFit) {
    const TResult r = Cli({TillLayout(), Path(QStringLiteral("small.pdf")),
                           QStringLiteral("--paper"), QStringLiteral("100x100")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("does not fit on the page"))) << r.err.toStdString();
    EXPECT_TRUE(Read(QStringLiteral("small.pdf")).startsWith("%PDF-"));
}

TEST_F(PrintCommandTest, BadOptionsWriteNothing) {
    const QString layout = TestLayout();
    const struct {
        QStringList options;
        const char* message;
    } cases[] = {
        {{QStringLiteral("--paper"), QStringLiteral("A99")}, "Unknown paper size \"A99\""},
        {{QStringLiteral("--layer"), QStringLiteral("5")},
         "Invalid layer \"5\": the layout has layers 1 to 4"},
        {{QStringLiteral("--margin"), QStringLiteral("-1")}, "Invalid margin \"-1\""},
    };
    for (const auto& c : cases) {
        // The options come after valid file names, so the bad option is the only reason to fail.
        // Exit code 2 and the absence of the PDF show that it is rejected before anything is
        // written.
        const TResult r = Cli(QStringList{layout, Path(QStringLiteral("bad.pdf"))} + c.options);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("bad.pdf")))) << c.message;
    }
}

} // namespace
