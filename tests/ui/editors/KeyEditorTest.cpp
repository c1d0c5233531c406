/*
 * Checks how editor objects turn a selection of keys into one shown value and one written value. A
 * small fixture layout is bound to the editor, the tests change keys directly or through the
 * editor, and then compare both sides. Reads give the common value or a default where keys differ;
 * writes go to the selected keys with one observer call each. The last test repeats this for key
 * pictures, which stay tied to the first layer.
 */
#include "ui/editors/KeyEditor.h"

#include "EditorFixture.h"
#include "QtPrinters.h"
#include "ui/editors/KeyPictureEditor.h"

// A 4 x 2 layout on two layers; keys (1,1) and (2,1) are selected.
class KeyEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The four numbers are two corners, column before row: {1, 1, 2, 1} runs from (1,1) to
        // (2,1).
        layout().SetSelection({1, 1, 2, 1});
        editor.SetLayout(&layout());
        // Comes last, so that a modified flag seen in a test stems from the test's own writes.
        layout().ClearModified();
    }
    TKBLayout& layout() { return fixture.Layout(); }
    // The fixture takes the layer first; here it comes last so that it can default to the first
    // layer.
    TKey& key(int col, int row, int layer = 0) { return fixture.Key(layer, col, row); }

    TGridLayout fixture{4, 2, 2};
    TKeyEditor editor;
};

TEST_F(KeyEditorTest, ReadsTheCommonValueOrTheDefault) {
    key(1, 1).PressCodes()->SetText(QStringLiteral("+A -A"));
    key(2, 1).PressCodes()->SetText(QStringLiteral("+A -A"));
    // Only one of the two keys gets release codes and a text, so these two values differ and must
    // read as empty below.
    key(1, 1).ReleaseCodes()->SetText(QStringLiteral("+B -B"));
    key(1, 1).SetKeyType(ktGo2);
    key(2, 1).SetKeyType(ktGo2);
    key(1, 1).SetText(QStringLiteral("x"));
    key(1, 1).SetRepeatKey(true);
    key(2, 1).SetRepeatKey(true);
    EXPECT_EQ(editor.PressCodesText(), QStringLiteral("+A -A"));
    EXPECT_EQ(editor.ReleaseCodesText(), QString());
    EXPECT_EQ(editor.KeyType(), ktGo2);
    EXPECT_EQ(editor.Text(), QString());
    EXPECT_TRUE(editor.RepeatKey());

    key(2, 1).SetKeyType(ktMacros);
    key(1, 1).SetKeyType(ktTemp3);
    EXPECT_EQ(editor.KeyType(), ktMacros); // differing types read as "Macro"

    layout().SetSelection({4, 2, 4, 2});
    key(4, 2).SetKeyType(ktNone);
    EXPECT_EQ(editor.KeyType(), ktNone); // one key: its own value

    // An editor without a layout can still be read and gives the same defaults as differing keys.
    TKeyEditor detached;
    EXPECT_EQ(detached.KeyType(), ktMacros);
    EXPECT_EQ(detached.PressCodesText(), QString());
}

TEST_F(KeyEditorTest, WritesEverySelectedKeyOfTheCurrentLayerInOneUpdate) {
    TObserverCount observer(layout());
    editor.SetPressCodesText(QStringLiteral("+LShift +A -A -LShift"));
    // Two keys are written but observers are called once, not once per key.
    EXPECT_EQ(observer.Calls, 1);
    EXPECT_EQ(key(1, 1).PressCodes()->GetText(), QStringLiteral("+LShift +A -A -LShift"));
    EXPECT_EQ(key(2, 1).PressCodes()->GetText(), QStringLiteral("+LShift +A -A -LShift"));
    EXPECT_TRUE(key(3, 1).PressCodes()->IsEmpty());
    EXPECT_TRUE(key(1, 1, 1).PressCodes()->IsEmpty());

    editor.SetNotesText(QStringLiteral("C1;10;5"));
    editor.SetKeyType(ktGoUp);
    // The counter runs on from above: one call for the codes, one for the note, one for the type.
    EXPECT_EQ(observer.Calls, 3);
    EXPECT_EQ(key(2, 1).Notes()->GetText(), QStringLiteral("C1;10;5"));
    EXPECT_EQ(key(2, 1).KeyType(), ktGoUp);
}

TEST_F(KeyEditorTest, InvalidTextChangesNoKey) {
    editor.SetPressCodesText(QStringLiteral("+A"));
    layout().ClearModified();
    // "+A" is valid but "+Foo" is not, so the text has to be checked as a whole before a key is
    // touched.
    EXPECT_THROW(editor.SetPressCodesText(QStringLiteral("+A +Foo")), EError);
    EXPECT_THROW(editor.SetReleaseCodesText(QStringLiteral("A")), EError);
    EXPECT_THROW(editor.SetNotesText(QStringLiteral("C1;10")), EError);
    EXPECT_EQ(key(1, 1).PressCodes()->GetText(), QStringLiteral("+A"));
    EXPECT_FALSE(layout().Modified());
}

// Mended: the note and the repeat flag count as changes like every other key write.
TEST_F(KeyEditorTest, TextRepeatAndClearedSoundMarkTheLayoutModified) {
    const std::function<void()> writes[] = {
        [&] { editor.SetText(QStringLiteral("Cash")); },
        [&] { editor.SetRepeatKey(true); },
        [&] { editor.SetNotesText(QString()); },
    };
    // Without a note to remove, the third write would change nothing and leave the layout
    // unmodified.
    key(1, 1).Notes()->SetText(QStringLiteral("C1;10;5"));
    for (const auto& write : writes) {
        layout().ClearModified();
        // A new observer for each write starts its count at zero again.
        TObserverCount observer(layout());
        write();
        EXPECT_TRUE(layout().Modified());
        EXPECT_EQ(observer.Calls, 1);
    }
    EXPECT_EQ(key(2, 1).Text(), QStringLiteral("Cash"));
    EXPECT_TRUE(key(2, 1).RepeatKey());
    EXPECT_TRUE(key(1, 1).Notes()->IsEmpty());

    layout().ClearModified();
    editor.SetText(QStringLiteral("Cash")); // the same again: nothing changes
    EXPECT_FALSE(layout().Modified());
}

TEST_F(KeyEditorTest, PictureEditorReadsAndWritesTheFirstLayersKeys) {
    TKeyPictureEditor pictures;
    // Writing without a layout throws, while the reads of a detached key editor return defaults.
    EXPECT_THROW(pictures.SetText(QStringLiteral("x")), EError);
    pictures.SetLayout(&layout());
    layout().SetLayerIndex(1); // pictures are the first layer's, whatever layer is shown
    layout().SetSelection({1, 1, 3, 1});
    key(1, 1).Picture()->SetBackgroundColor(0x0000FF);
    key(2, 1).Picture()->SetBackgroundColor(0x00FF00);
    key(3, 1).Picture()->SetBackgroundColor(0xFF0000);
    EXPECT_EQ(pictures.BackgroundColor(), 0xFFFFFFu); // three different colours show white
    EXPECT_EQ(pictures.Picture(), TPicture{});

    TObserverCount observer(layout());
    pictures.SetBackgroundColor(0x123456);
    pictures.SetVertical(true);
    EXPECT_EQ(observer.Calls, 2);
    for (int col = 1; col <= 3; ++col) {
        EXPECT_EQ(key(col, 1).Picture()->BackgroundColor(), 0x123456u);
        EXPECT_EQ(key(col, 1).Picture()->TextOrientation(), 1);
        // The second layer is the current one here, yet its keys keep the white background.
        EXPECT_EQ(key(col, 1, 1).Picture()->BackgroundColor(), 0xFFFFFFu);
    }
    EXPECT_TRUE(pictures.Vertical());

    const TPicture image = BitmapPicture(QImage(4, 4, QImage::Format_RGB32));
    layout().SetSelection({2, 1, 2, 1});
    pictures.SetPicture(image);
    TFontValue font;
    font.Name = QStringLiteral("DejaVu Sans");
    pictures.SetFont(font);
    EXPECT_EQ(pictures.Picture(), image); // one key: its image and font
    EXPECT_EQ(pictures.Font(), font);
    // Key (1,1) has neither this image nor this font, so both fall back to their defaults.
    layout().SetSelection({1, 1, 2, 1});
    EXPECT_EQ(pictures.Picture(), TPicture{});
    EXPECT_EQ(pictures.Font(), TFontValue{});
}
