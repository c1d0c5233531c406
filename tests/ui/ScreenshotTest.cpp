/*
 * Renders the key grid in its three view modes and the settings dialog page by page, and hands
 * each to SaveScreenshot(). The fixture skips the tests when no target folder is set. FillDemo()
 * prepares the layout for the grid, and a fixed device list stands in for real keyboards in the
 * dialog.
 */
#include "GridFixture.h"
#include "Screenshots.h"
#include "ScriptedPrompt.h"
#include "ui/grid/KeyGrid.h"
#include "ui/settings/SettingsDialog.h"

#include <QTabWidget>
#include <gtest/gtest.h>

// Pictures of the windows for people to look at; they check nothing themselves.
class ScreenshotTest : public ::testing::Test {
protected:
    // A skip in SetUp() also keeps the test body from running, so no window is built for nothing.
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("TASTIX_SCREENSHOT_DIR"))
            GTEST_SKIP() << "TASTIX_SCREENSHOT_DIR is not set";
    }
};

namespace {

// A 16 x 8 layout with four layers of typical content: macros, layer switches, groups, a hole,
// and pictures with text on the first rows.
void FillDemo(TGridLayout& fixture) {
    const QString codes[] = {QStringLiteral("+A -A"), QStringLiteral("+LShift +B -B -LShift"),
                             QStringLiteral("+F1 -F1"), QStringLiteral("+Enter -Enter")};
    for (int layer = 0; layer < 4; ++layer) {
        for (int row = 1; row <= 8; ++row) {
            for (int col = 1; col <= 16; ++col) {
                // The same cell that KeyGridViews passes to TGridLayout as QPoint(16, 8); the two
                // must be changed together.
                if (col == 16 && row == 8)
                    continue;
                TKey& key = fixture.Key(layer, col, row);
                if (row == 8 && col <= 4) {
                    // Counts on the order of TKeyType from ktGoUp on. Layers 0 and 2 take offsets
                    // 0 to 3, layers 1 and 3 take 6 to 9: column 2 on layer 1 gives 1 + 6 = 7.
                    key.SetKeyType(static_cast<TKeyType>(ktGoUp + col - 1 + layer % 2 * 6));
                    continue;
                }
                key.SetKeyType(ktMacros);
                // The sum makes the codes run diagonally and shift by one from layer to layer, so
                // neighbouring keys differ.
                key.PressCodes()->SetText(codes[(col + row + layer) % 4]);
                if (col == 5 && row == 2)
                    key.ReleaseCodes()->SetText(QStringLiteral("+Esc -Esc"));
            }
        }
    }
    const QColor colors[] = {QColor(255, 240, 200), QColor(200, 230, 255), QColor(220, 255, 220)};
    for (int col = 1; col <= 16; ++col) {
        for (int row = 1; row <= 3; ++row) {
            TKeyPicture& picture = *fixture.Key(0, col, row).Picture();
            const QColor color = colors[(col + row) % 3];
            // Packed with red in the lowest byte: (255, 240, 200) becomes 0xC8F0FF.
            picture.SetBackgroundColor(color.red() | color.green() << 8 | color.blue() << 16);
            if (row == 1) {
                picture.SetPicture(SampleBitmapPicture());
            } else {
                picture.SetText(row == 2 ? QStringLiteral("Sub total") : QStringLiteral("CASH"));
                picture.SetTextOrientation(row == 2 ? 0 : 1);
            }
        }
    }
    // The first selection is needed just to form the group; the second moves away from it, so the
    // pictures show a group and a selection apart.
    fixture.Layout().SetSelection({6, 4, 7, 5});
    fixture.Layout().GroupSelection();
    fixture.Layout().SetSelection({2, 5, 3, 5});
}

} // namespace

TEST_F(ScreenshotTest, KeyGridViews) {
    TGridLayout fixture(16, 8, 4, {QPoint(16, 8)});
    FillDemo(fixture);
    TKeyGrid grid(fixture.Layout(), fixture.Settings());
    // One more than the 16 columns and 8 rows each way. The grid is then made smaller than this
    // size, so the document does not fit whole.
    const QSize size = TKeyGridGeometry::DocumentSize(17, 9, 1);
    grid.resize(size.width() - 10, size.height() - 30);
    grid.Refresh();
    const std::pair<int, const char*> views[] = {{TKeyGrid::vmLayout, "grid-layout"},
                                                 {TKeyGrid::vmSimplified, "grid-simplified"},
                                                 {TKeyGrid::vmPicture, "grid-pictures"}};
    for (const auto& [mode, name] : views) {
        // The mode is changed in the settings the grid was built with, not on the grid itself.
        fixture.Settings().SetViewMode(mode);
        SaveScreenshot(grid, QString::fromLatin1(name));
    }
}

namespace {

// Three devices with the second one current. Rescanning and selecting do nothing, as the pictures
// need neither.
class TTwoDevices : public ISettingsDevices {
public:
    QList<TSettingsChoice> DeviceList() override {
        return {{QStringLiteral("1. PS/2 keyboard by Morvena"), 1},
                {QStringLiteral("2. KB-128 with reader, 128 keys (USB)"), 2},
                {QStringLiteral("3. Virtual keyboard"), 3}};
    }
    int CurrentDeviceID() override { return 2; }
    void UpdateDevices() override {}
    void SelectDevice(int) override {}
};

} // namespace

TEST_F(ScreenshotTest, SettingsPages) {
    TGridLayout fixture(1, 1, 1);
    TTwoDevices devices;
    TScriptedPrompt prompt;
    TfmSettings dialog(fixture.Settings(), devices,
                       {{QStringLiteral("KB-64 with reader, 64 keys"), 1},
                        {QStringLiteral("KB-128 with reader, 128 keys"), 5}},
                       prompt);
    dialog.Load();
    auto* pages = dialog.findChild<QTabWidget*>();
    // Indexed by page number, so it needs a name for each tab, in tab order: a new page in the
    // dialog needs an entry here.
    const char* names[] = {"settings-general-devices", "settings-font", "settings-log"};
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        SaveScreenshot(dialog, QString::fromLatin1(names[page]));
    }
}
