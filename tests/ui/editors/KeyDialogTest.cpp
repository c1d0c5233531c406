/*
 * Tests how the key dialog reads the selected keys into its fields and writes edits back to all of
 * them. The fixture joins the dialog to real code and note editors, whose modal runs are answered
 * by the script. Code fields are written when editing finishes, while text, repeat and type are
 * written at once. Most tests change keys through the model, select them again so the dialog
 * reloads, act on the form and then check the keys. Errors from the dialog are collected by the
 * script, so a refused edit can be checked together with the unchanged keys.
 */
#include "EditorFixture.h"
#include "QtPrinters.h"
#include "model/CodeTable.h"
#include "model/ScanCodes.h"
#include "ui/editors/fmuCodes.h"
#include "ui/editors/fmuCstKey.h"
#include "ui/editors/fmuKey.h"
#include "ui/editors/fmuNotes.h"
#include "ui/editors/fmuStdKey.h"
#include "ui_CodesDialog.h"
#include "ui_KeyDialog.h"
#include "ui_NotesDialog.h"

#include <QCloseEvent>
#include <QTest>

// The key dialog on a 4 x 2 layout of macro keys, shown, with keys (1,1) and (2,1) selected.
class KeyDialogTest : public ::testing::Test {
protected:
    // The modified flag is cleared last, after key types and selection are set, so a test sees
    // only the changes it makes itself.
    void SetUp() override {
        for (int col = 1; col <= 4; ++col) {
            key(col, 1).SetKeyType(ktMacros);
            key(col, 2).SetKeyType(ktMacros);
        }
        layout().SetSelection({1, 1, 2, 1});
        dialog.SetLayout(&layout());
        dialog.show();
        layout().ClearModified();
    }
    void TearDown() override {
        EXPECT_TRUE(script.AllMistakes().isEmpty())
            << script.AllMistakes().join(QLatin1Char('\n')).toStdString();
    }
    TKBLayout& layout() { return fixture.Layout(); }
    TKey& key(int col, int row) { return fixture.Key(0, col, row); }
    Ui::KeyDialog& form() { return dialog.Form(); }
    // Types into a field and leaves it, as a user does.
    static void Type(QLineEdit& field, const QString& text) {
        // With everything selected, the first typed character replaces the old content. Key clicks
        // also mark the field as modified, which setText does not.
        field.selectAll();
        QTest::keyClicks(&field, text);
        // Raised by hand, because neither Return nor a loss of focus happens here to trigger it.
        emit field.editingFinished();
    }
    // Goes by way of key (4,2), so that the selection really changes even if rect is already
    // selected, and the fields are read anew from the keys.
    void SelectAgain(const TCellRect& rect) {
        layout().SetSelection({4, 2, 4, 2});
        layout().SetSelection(rect);
    }

    // Members are built from top to bottom and each dialog takes the earlier ones: the code editor
    // needs both key dialogs, the key dialog needs the code and note editors. Destruction runs the
    // other way, so keep this order.
    TGridLayout fixture{4, 2, 2};
    TEditorScript script;
    TDefaultTables tables;
    TfmStdKey stdKey{tables};
    TfmCstKey cstKey;
    TfmCodes codes{MergedCodeTable(), stdKey, cstKey, script.Services()};
    TfmNotes notes{script.Services()};
    TfmKeyDlg dialog{codes, notes, script.Services()};
};

TEST_F(KeyDialogTest, KeysWithDifferentCodesShowAnEmptyFieldThatSetsBoth) {
    key(1, 1).SetKeyType(ktMacros);
    key(2, 1).SetKeyType(ktMacros);
    key(1, 1).PressCodes()->SetText(QStringLiteral("+A -A"));
    key(2, 1).PressCodes()->SetText(QStringLiteral("+B -B"));
    key(1, 1).ReleaseCodes()->SetText(QStringLiteral("+C -C"));
    SelectAgain({1, 1, 2, 1});
    // "+A -A" and "+B -B" have no common value to show, so the field stays empty.
    EXPECT_EQ(form().pressEdit->text(), QString());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Key: Buttons (1,1)-(2,1)"));

    // Looking and leaving the fields changes nothing.
    emit form().pressEdit->editingFinished();
    // The empty field was never edited. Writing it back regardless would wipe the differing codes
    // of both keys.
    emit form().releaseEdit->editingFinished();
    QCloseEvent close;
    QApplication::sendEvent(&dialog, &close);
    EXPECT_EQ(key(1, 1).PressCodes()->GetText(), QStringLiteral("+A -A"));
    EXPECT_EQ(key(1, 1).ReleaseCodes()->GetText(), QStringLiteral("+C -C"));

    // The close event above closed the dialog, so it has to be shown again before typing.
    dialog.show();
    Type(*form().pressEdit, QStringLiteral("+enter -enter"));
    EXPECT_EQ(key(1, 1).PressCodes()->GetText(), QStringLiteral("+ENTER -ENTER"));
    EXPECT_EQ(key(2, 1).PressCodes()->GetText(), QStringLiteral("+ENTER -ENTER"));
    // The field takes over the normalised spelling from the keys: "+enter" was typed and "+ENTER"
    // is shown.
    EXPECT_EQ(form().pressEdit->text(), QStringLiteral("+ENTER -ENTER"));
    EXPECT_TRUE(layout().Modified());
}

TEST_F(KeyDialogTest, MixedTypesShowMacroAndSwitchKeysDisableTheMacroControls) {
    key(1, 1).SetKeyType(ktGo2);
    key(2, 1).SetKeyType(ktMacros);
    SelectAgain({1, 1, 2, 1});
    // One key is a switch and one a macro; the mixture is shown as Macro with its controls
    // enabled, so codes can still be entered for both.
    EXPECT_EQ(form().keyTypeList->currentText(), QStringLiteral("Macro"));
    EXPECT_TRUE(form().pressEdit->isEnabled());

    SelectAgain({1, 1, 1, 1});
    EXPECT_EQ(form().keyTypeList->currentText(), QStringLiteral("Switch to layer 2"));
    for (QWidget* control :
         {static_cast<QWidget*>(form().pressEdit), static_cast<QWidget*>(form().pressButton),
          static_cast<QWidget*>(form().releaseEdit), static_cast<QWidget*>(form().releaseButton),
          static_cast<QWidget*>(form().repeatCheck)})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();

    // Choosing "Macro" writes it and enables them again.
    emit form().keyTypeList->activated(0);
    EXPECT_EQ(key(1, 1).KeyType(), ktMacros);
    EXPECT_TRUE(form().releaseEdit->isEnabled());
    // Entry 10 is ktTemp4, and it is written although this layout has just two layers.
    emit form().keyTypeList->activated(10);
    EXPECT_EQ(key(1, 1).KeyType(), ktTemp4);

    key(3, 1).SetKeyType(ktNone);
    SelectAgain({3, 1, 3, 1}); // a key without a type selects no entry
    EXPECT_EQ(form().keyTypeList->currentIndex(), -1);
}

TEST_F(KeyDialogTest, InvalidCodesAreShownAndTheKeysKeepTheirs) {
    key(1, 1).PressCodes()->SetText(QStringLiteral("+A"));
    key(2, 1).PressCodes()->SetText(QStringLiteral("+A"));
    SelectAgain({1, 1, 2, 1});
    // Setting the codes above counts as a change, so the flag is reset to show that the refused
    // edit makes none.
    layout().ClearModified();
    // "+A" alone would be valid, but one unknown name rejects the whole text; no part of it
    // reaches the keys.
    Type(*form().pressEdit, QStringLiteral("+A +Foo"));
    EXPECT_EQ(script.Errors, QStringList{QStringLiteral("Scancode \"Foo\" not found")});
    EXPECT_EQ(key(1, 1).PressCodes()->GetText(), QStringLiteral("+A"));
    EXPECT_EQ(form().pressEdit->text(), QStringLiteral("+A +Foo")); // kept for correcting
    EXPECT_FALSE(layout().Modified());

    // The close box tries again and stays open; Escape drops the edit.
    QCloseEvent close;
    // Closing tries to write the pending text again, which adds the second error, and the event is
    // ignored so that the edit is not lost.
    QApplication::sendEvent(&dialog, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(script.Errors.size(), 2);
    // Escape leaves without writing: the error count stays at 2 and the keys keep "+A".
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(script.Errors.size(), 2);
    EXPECT_EQ(key(1, 1).PressCodes()->GetText(), QStringLiteral("+A"));
}

TEST_F(KeyDialogTest, NoteRepeatAndSoundWriteAtOnce) {
    // No editingFinished is needed here: the text reaches the keys while it is typed, and the
    // check on (2,1) shows that the whole selection gets it.
    QTest::keyClicks(form().textEdit, QStringLiteral("Total"));
    EXPECT_EQ(key(2, 1).Text(), QStringLiteral("Total"));
    EXPECT_TRUE(layout().Modified());
    layout().ClearModified();
    form().repeatCheck->click();
    EXPECT_TRUE(key(1, 1).RepeatKey());
    EXPECT_TRUE(layout().Modified());

    // The melody is entered on two lines; the line break is gone in the field and in the key,
    // leaving one continuous sequence.
    script.Then<TfmNotes>([](TfmNotes& editor) {
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Notes editor"));
        editor.Form().notesText->setPlainText(QStringLiteral("C1;10;5;\nD1;20;5"));
    });
    form().notesButton->click();
    EXPECT_EQ(form().notesEdit->text(), QStringLiteral("C1;10;5;D1;20;5"));
    EXPECT_EQ(key(1, 1).Notes()->GetText(), QStringLiteral("C1;10;5;D1;20;5"));

    form().playButton->click();
    EXPECT_EQ(script.Played, QStringList{QStringLiteral("C1;10;5;D1;20;5")});
    // From now on the scripted player throws before it records anything, so Played keeps its
    // single entry.
    script.PlayError = QStringLiteral("Keyboard not found");
    form().playButton->click();
    EXPECT_EQ(script.Errors, QStringList{QStringLiteral("Keyboard not found")});
    // A failed start must not leave the button disabled, or the melody could not be played again.
    EXPECT_TRUE(form().playButton->isEnabled());
}

TEST_F(KeyDialogTest, CodeButtonsOpenTheEditorInTheirModesAndWriteOnOk) {
    // Both steps are queued before either button is clicked: the first answers the press button
    // with OK, the second answers the release button with Cancel.
    script.Then<TfmCodes>([](TfmCodes& editor) {
        EXPECT_EQ(editor.Mode(), int(rmPress));
        editor.ClearCodes();
    });
    script.Then<TfmCodes>([](TfmCodes& editor) { EXPECT_EQ(editor.Mode(), int(rmRelease)); },
                          QDialog::Rejected);
    key(1, 1).PressCodes()->SetText(QStringLiteral("+A"));
    key(2, 1).PressCodes()->SetText(QStringLiteral("+B"));
    // The press codes differ, so the editor opens empty. ClearCodes then changes nothing, and the
    // OK must not be taken as a wish to empty both keys.
    SelectAgain({1, 1, 2, 1});
    // OK without a change on keys that differ writes nothing.
    form().pressButton->click();
    EXPECT_EQ(key(1, 1).PressCodes()->GetText(), QStringLiteral("+A"));
    form().releaseButton->click();

    script.Then<TfmCodes>([](TfmCodes& editor) {
        editor.Form().codesList->setFocus();
        // Empty again, because the two keys still hold different codes.
        EXPECT_EQ(editor.ResultText(), QString());
        // Passing the text through TScanCodes gives the normalised form before it is put into the
        // editor.
        TScanCodes typed;
        typed.SetText(QStringLiteral("+Esc -Esc"));
        // Opening again with a text stands in for recording keys. The result now differs from the
        // empty start, so this OK is written to both keys.
        editor.Open(typed.GetText(), editor.Mode());
    });
    dialog.EditPressCodes(rmBoth); // the context menu's "Select scancodes"
    EXPECT_EQ(key(1, 1).PressCodes()->GetText(), QStringLiteral("+ESC -ESC"));
    EXPECT_EQ(key(2, 1).PressCodes()->GetText(), QStringLiteral("+ESC -ESC"));
}

TEST_F(KeyDialogTest, FollowsTheLayoutAndItsSelectionOnlyWhileVisible) {
    key(1, 1).SetText(QStringLiteral("one"));
    // The text was set on the key first; selecting the key is what brings it into the field.
    layout().SetSelection({1, 1, 1, 1});
    EXPECT_EQ(form().textEdit->text(), QStringLiteral("one"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Key: Button (1, 1)"));

    dialog.hide();
    key(2, 1).SetText(QStringLiteral("two"));
    layout().SetSelection({2, 1, 2, 1});
    // A hidden dialog ignores the new selection and keeps the old text until it is shown.
    EXPECT_EQ(form().textEdit->text(), QStringLiteral("one"));
    dialog.show(); // refreshed when shown
    EXPECT_EQ(form().textEdit->text(), QStringLiteral("two"));

    // Without a layout the fields are emptied and the editor lets go of the old one.
    dialog.SetLayout(nullptr);
    EXPECT_EQ(form().textEdit->text(), QString());
    EXPECT_EQ(dialog.Editor().Layout(), nullptr);
}

// An edit still in a field belongs to the document it was made in.
TEST_F(KeyDialogTest, PendingEditGoesToItsOwnLayoutBeforeTheDocumentChanges) {
    TGridLayout other{4, 2, 1};
    form().pressEdit->setText(QStringLiteral("+Z"));
    // setText clears the modified flag, so it is set by hand to look like typing. No
    // editingFinished follows, which leaves the edit pending.
    form().pressEdit->setModified(true);
    // The pending text must be written before the layout is exchanged; done afterwards, "+Z" would
    // land in the same cell of the other layout.
    dialog.SetLayout(&other.Layout());
    EXPECT_EQ(key(1, 1).PressCodes()->GetText(), QStringLiteral("+Z"));
    EXPECT_TRUE(other.Key(0, 1, 1).PressCodes()->IsEmpty());
}

TEST_F(KeyDialogTest, TheCodesBytesAndWhatIsLeftOfTheImagesLimitShowAsTyped) {
    // Measures a text with the model's own encoder. The guard lifts the length limit while it
    // lives, so it must exist before SetText; texts over 255 bytes are measured here too.
    const auto bytesOf = [](const QString& text) {
        TScanCodes codes;
        const TUnlimitedLength unlimited(codes);
        codes.SetText(text);
        return static_cast<int>(codes.GetBytes().size());
    };
    // The trailing space keeps the codes apart when the text is repeated further down.
    const QString once = QStringLiteral("+A -A ");
    const int n = bytesOf(once);
    // setText emits textChanged but not editingFinished, so the count is expected to follow the
    // field before anything is written to the keys.
    form().pressEdit->setText(once);
    form().releaseEdit->clear();
    EXPECT_EQ(form().codeBytes->text(), QStringLiteral("Press codes: %1 bytes, %2 of 255 left\n"
                                                       "Release codes: 0 bytes, 255 of 255 left")
                                            .arg(n)
                                            .arg(255 - n));
    // Typing goes past the limit: the count says by how much.
    const QString many = once.repeated(255 / n + 1);
    // The text was repeated 255 / n + 1 times, just enough to pass the limit: if n were 4, that
    // would be 64 times and 256 bytes, 1 more than 255.
    QTest::keyClicks(form().releaseEdit, many);
    EXPECT_TRUE(form().codeBytes->text().endsWith(
        QStringLiteral("Release codes: %1 bytes, %2 more than 255")
            .arg(bytesOf(many))
            .arg(bytesOf(many) - 255)));
    // An unknown name has no byte count, so the label says so in place of a number.
    form().pressEdit->setText(QStringLiteral("+NoSuchKey"));
    EXPECT_TRUE(form().codeBytes->text().startsWith(
        QStringLiteral("Press codes: not a valid code sequence\n")));

    // A key that switches layers sends no codes.
    key(1, 1).SetKeyType(ktGo2);
    SelectAgain({1, 1, 1, 1});
    EXPECT_EQ(form().codeBytes->text(), QString());
}
