/*
 * Checks the section dialogs against a layout in memory: what OK writes, what an invalid text
 * holds back, what Cancel restores and which editors the fields open. A test queues its answers
 * with the script and then calls Execute, which shows the dialog and so runs the queued lambda;
 * the model is compared once Execute has returned. Where one dialog opens another the answers
 * nest, and the inner one has to be queued before the click that needs it. The script also
 * collects the error messages and the played sounds, and the XML text of the layout serves to
 * compare it as a whole.
 */
#include "QtPrinters.h"
#include "SectionFixture.h"
#include "ui/editors/KeyRecorder.h"
#include "ui/editors/fmuCodes.h"
#include "ui/editors/fmuNotes.h"
#include "ui/sections/fmuIButton.h"
#include "ui/sections/fmuIButtonKey.h"
#include "ui/sections/fmuKeyLock.h"
#include "ui/sections/fmuMSR.h"
#include "ui/sections/fmuScrollWheel.h"
#include "ui_IButtonDialog.h"
#include "ui_IButtonKeyDialog.h"
#include "ui_KeyLockDialog.h"
#include "ui_MSRDialog.h"
#include "ui_NotesDialog.h"
#include "ui_ScrollWheelDialog.h"

TEST_F(SectionDialogsTest, ReaderKeepsWhatOkWroteBeforeAFailingTextAndCancelPutsItBack) {
    TMSR& msr = *Layer().MSR();
    // The whole layout as text is the reference, so a change that Cancel failed to undo would show
    // wherever it was.
    const QByteArray before = Xml();
    // Queued with Then rather than ThenCancel because the lambda presses both buttons itself:
    // first an OK that is refused, then Cancel.
    script.Then<TfmMSR>(
        [&](TfmMSR& dialog) {
            Ui::MSRDialog& form = dialog.Form();
            EXPECT_TRUE(form.track2Check->isChecked());
            form.track2Check->setChecked(false);
            form.track1PrefixEdit->setText(QStringLiteral("+A -A"));
            form.track3SuffixEdit->setText(QStringLiteral("+NOSUCHKEY"));
            form.notesEdit->setText(QStringLiteral("C1;10;5"));
            ClickOk(dialog);
            EXPECT_EQ(dialog.result(), QDialog::Rejected); // still open
            EXPECT_EQ(dialog.focusWidget(), form.track3SuffixEdit);
            EXPECT_EQ(script.Errors.size(), 1);
            // Written in order up to the failing text: the switches and track 1, no sound.
            EXPECT_FALSE(msr.Tracks()->Items(1)->Enabled());
            // The reader dialog writes into msr itself while it is still open, so Cancel has real
            // changes to undo. The notes come after the failing track 3 suffix and are therefore
            // still empty.
            EXPECT_EQ(msr.Tracks()->Items(0)->Prefix()->GetText(), QStringLiteral("+A -A"));
            EXPECT_TRUE(msr.Notes()->IsEmpty());
            ClickCancel(dialog);
        },
        QDialog::Rejected);
    // Execute reports the final Cancel, not the OK tried before it, and track 2, switched off in
    // between, is on again.
    EXPECT_FALSE(sections.MSR().Execute(msr));
    EXPECT_EQ(Xml(), before);
    EXPECT_TRUE(msr.Tracks()->Items(1)->Enabled());
}

TEST_F(SectionDialogsTest, ReaderSwitchesMarkTheLayoutModifiedOnlyWhenTheyChange) {
    TMSR& msr = *Layer().MSR();
    layout.ClearModified();
    TObserverCount observers(layout);
    // The empty lambda means OK with no edit at all: writing back equal values must not count as a
    // change.
    ThenOk<TfmMSR>([](TfmMSR&) {});
    EXPECT_TRUE(sections.MSR().Execute(msr));
    EXPECT_FALSE(layout.Modified());

    ThenOk<TfmMSR>([](TfmMSR& dialog) {
        dialog.Form().sendEnterCheck->setChecked(true);
        dialog.Form().flashLedsCheck->setChecked(false);
        dialog.Form().track3Check->setChecked(false);
        dialog.Form().track2SuffixEdit->setText(QStringLiteral("+ENTER -ENTER"));
    });
    EXPECT_TRUE(sections.MSR().Execute(msr));
    EXPECT_TRUE(layout.Modified());
    // The counter was created before the first Execute, so a total of 1 also means that the OK
    // without edits sent no update.
    EXPECT_EQ(observers.Calls, 1); // one update for all writes
    EXPECT_TRUE(msr.SendEnter());
    EXPECT_FALSE(msr.LightIndication());
    EXPECT_FALSE(msr.Tracks()->Items(2)->Enabled());
    EXPECT_EQ(msr.Tracks()->Items(1)->Suffix()->GetText(), QStringLiteral("+ENTER -ENTER"));
}

TEST_F(SectionDialogsTest, KeyLockListsItsPositionsAndFallsBackToTheFirstWhenTheRememberedIsGone) {
    // The two layers get different numbers of positions, so that row 2 exists in the first key
    // lock but not in the second.
    Layer(0).KeyLock()->SetCount(3);
    Layer(1).KeyLock()->SetCount(2);
    ThenOk<TfmKeyLock>([](TfmKeyLock& dialog) {
        const QListWidget& list = *dialog.Form().positionList;
        ASSERT_EQ(list.count(), 3);
        EXPECT_EQ(list.item(0)->text(), QStringLiteral("Position 1"));
        EXPECT_EQ(list.item(2)->text(), QStringLiteral("Position 3"));
        // Closing with row 2 selected is what the next two runs build on, so the three Execute
        // calls have to stay in this order.
        dialog.Form().positionList->setCurrentRow(2);
        dialog.Form().notesEdit->setText(QStringLiteral("E1;10;5"));
    });
    EXPECT_TRUE(sections.KeyLock().Execute(*Layer(0).KeyLock()));
    EXPECT_EQ(Layer(0).KeyLock()->Items(2)->Notes()->GetText(), QStringLiteral("E1;10;5"));

    ThenOk<TfmKeyLock>([](TfmKeyLock& dialog) {
        EXPECT_EQ(dialog.Form().positionList->currentRow(), 2); // remembered
    });
    EXPECT_TRUE(sections.KeyLock().Execute(*Layer(0).KeyLock()));
    // Row 2 is still the remembered one, but this key lock has only rows 0 and 1. The selection
    // goes to row 0, not to the nearest row that exists.
    ThenOk<TfmKeyLock>([](TfmKeyLock& dialog) {
        EXPECT_EQ(dialog.Form().positionList->count(), 2);
        EXPECT_EQ(dialog.Form().positionList->currentRow(), 0);
        EXPECT_EQ(dialog.PositionIndex(), 0);
    });
    EXPECT_TRUE(sections.KeyLock().Execute(*Layer(1).KeyLock()));
}

TEST_F(SectionDialogsTest, KeyLockLayerSwitchDisablesTheCodesAndEachPositionKeepsItsFields) {
    TKeyLock& keyLock = *Layer().KeyLock();
    // Codes that exist before the action changes show later that a disabled field still keeps its
    // text.
    keyLock.Items(0)->Codes()->SetText(QStringLiteral("+A -A"));
    ThenOk<TfmKeyLock>([&](TfmKeyLock& dialog) {
        Ui::KeyLockDialog& form = dialog.Form();
        form.positionList->setCurrentRow(0);
        EXPECT_TRUE(form.codesEdit->isEnabled());
        // The index in the action list corresponds to the stored type: 2 becomes ptGo2 after OK,
        // while the untouched position is ptMacros.
        form.actionList->setCurrentIndex(2); // "Switch to layer 2"
        EXPECT_EQ(form.actionList->currentText(), QStringLiteral("Switch to layer 2"));
        EXPECT_FALSE(form.codesEdit->isEnabled());
        EXPECT_FALSE(form.codesButton->isEnabled());
        EXPECT_FALSE(form.codesLabel->isEnabled());
        form.lockCheck->setChecked(true);

        // An invalid text keeps its position shown.
        form.positionList->setCurrentRow(1);
        // These codes are valid and only the notes are not, yet one bad field is enough to hold
        // the whole position back.
        form.codesEdit->setText(QStringLiteral("+B -B"));
        form.notesEdit->setText(QStringLiteral("not a melody"));
        // Selecting another row stores the shown position first. As its notes fail, the list goes
        // back from row 3 to row 1, PositionIndex stays 1 and a single error is reported.
        form.positionList->setCurrentRow(3);
        EXPECT_EQ(form.positionList->currentRow(), 1);
        EXPECT_EQ(dialog.PositionIndex(), 1);
        EXPECT_EQ(script.Errors.size(), 1);
        form.notesEdit->setText(QStringLiteral("G1;10;5"));
        form.ncrCheck->setChecked(true);
        form.nixdorfCheck->setChecked(true);

        form.positionList->setCurrentRow(0); // position 1 was stored
        // These values come from the dialog's working copy: keyLock itself still has ptMacros for
        // the same position at this moment.
        EXPECT_EQ(form.actionList->currentIndex(), 2);
        EXPECT_TRUE(form.lockCheck->isChecked());
        EXPECT_EQ(form.codesEdit->text(), QStringLiteral("+A -A"));
        // Nothing reaches the section before OK.
        EXPECT_EQ(keyLock.Items(0)->PosType(), ptMacros);
        form.positionList->setCurrentRow(1);
    });
    EXPECT_TRUE(sections.KeyLock().Execute(keyLock));
    EXPECT_EQ(keyLock.Items(0)->PosType(), ptGo2);
    EXPECT_TRUE(keyLock.Items(0)->LockEnabled());
    const TKeyPosition& second = *keyLock.Items(1);
    EXPECT_EQ(second.Codes()->GetText(), QStringLiteral("+B -B"));
    EXPECT_EQ(second.Notes()->GetText(), QStringLiteral("G1;10;5"));
    EXPECT_TRUE(second.NcrEmulation());
    EXPECT_TRUE(second.NixdorfEmulation());
    // The lock was ticked on row 0 only, so this shows that a tick does not carry over when the
    // fields are refilled for another row.
    EXPECT_FALSE(second.LockEnabled());
}

TEST_F(SectionDialogsTest, KeyLockOkWithAnInvalidTextStaysOpenAndCopiesNothingBack) {
    TKeyLock& keyLock = *Layer().KeyLock();
    const QByteArray before = Xml();
    script.Then<TfmKeyLock>(
        [](TfmKeyLock& dialog) {
            dialog.Form().positionList->setCurrentRow(4);
            dialog.Form().lockCheck->setChecked(true);
            dialog.Form().codesEdit->setText(QStringLiteral("+NOSUCHKEY"));
            // The lock tick is valid by itself, but it belongs to a position whose codes fail, so
            // neither may reach the section.
            ClickOk(dialog);
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            EXPECT_EQ(dialog.focusWidget(), dialog.Form().codesEdit);
            ClickCancel(dialog);
        },
        QDialog::Rejected);
    EXPECT_FALSE(sections.KeyLock().Execute(keyLock));
    EXPECT_EQ(Xml(), before);
}

TEST_F(SectionDialogsTest, IButtonDefaultKeyCanBeChangedButNeverDeleted) {
    TIButton& reader = *Layer().IButton();
    // The dialog lists the default key in row 0 and the registered keys after it, so registered
    // key i is in row i + 1: here 01A2 is in row 1 and 03 in row 2.
    reader.RegKeys()->Add()->SetNumberHex(QStringLiteral("01A2"));
    reader.RegKeys()->Add()->SetNumberHex(QStringLiteral("03"));
    ThenOk<TfmIButton>([&](TfmIButton& dialog) {
        Ui::IButtonDialog& form = dialog.Form();
        ASSERT_EQ(form.keyList->count(), 3);
        EXPECT_EQ(form.keyList->item(0)->text(), QStringLiteral("Unregistered"));
        EXPECT_EQ(form.keyList->item(1)->text(), QStringLiteral("01A2"));
        form.keyList->setCurrentRow(0);
        EXPECT_FALSE(form.deleteButton->isEnabled());
        EXPECT_TRUE(form.deleteAllButton->isEnabled());
        // Called directly because the disabled button cannot be used to get here: the method has
        // to leave the default key alone by itself, whatever the button's state.
        dialog.DeleteKey();
        EXPECT_EQ(form.keyList->count(), 3);

        // Changed in the key dialog, where it has no number.
        ThenOk<TfmIButtonKey>([](TfmIButtonKey& key) {
            EXPECT_FALSE(key.Form().numberEdit->isEnabled());
            // Index 3 is read back as ctGo3, but only after both the key dialog and the reader
            // dialog have been accepted.
            key.Form().actionList->setCurrentIndex(3);
            key.Form().codesEdit->setText(QStringLiteral("+F1 -F1"));
        });
        // Row 0 is still selected, so the dialog that opens edits the default key.
        form.changeButton->click();

        form.keyList->setCurrentRow(1);
        EXPECT_TRUE(form.deleteButton->isEnabled());
        // Removing 01A2 moves 03 up from row 2 to row 1.
        form.deleteButton->click();
        EXPECT_EQ(form.keyList->item(1)->text(), QStringLiteral("03"));
        form.deleteAllButton->click();
        // Row 0 survives Delete all. With no registered key left there is nothing more to delete,
        // so that button is disabled as well.
        EXPECT_EQ(form.keyList->count(), 1);
        EXPECT_FALSE(form.deleteAllButton->isEnabled());
        EXPECT_EQ(dialog.EntryIndex(), 0);
    });
    EXPECT_TRUE(sections.IButton().Execute(reader));
    EXPECT_TRUE(reader.RegKeys()->IsEmpty());
    EXPECT_EQ(reader.DefKey()->CodeType(), ctGo3);
    EXPECT_EQ(reader.DefKey()->Codes()->GetText(), QStringLiteral("+F1 -F1"));
    EXPECT_FALSE(reader.DefKey()->Registered());
}

TEST_F(SectionDialogsTest, IButtonCancelAfterAddRemovesTheNewKeyAndOkChoosesIt) {
    TIButton& reader = *Layer().IButton();
    reader.RegKeys()->Add()->SetNumberHex(QStringLiteral("0A"));
    ThenOk<TfmIButton>([&](TfmIButton& dialog) {
        Ui::IButtonDialog& form = dialog.Form();
        ThenCancel<TfmIButtonKey>([](TfmIButtonKey& key) {
            EXPECT_TRUE(key.Form().numberEdit->isEnabled());
            key.Form().numberEdit->setText(QStringLiteral("BB"));
        });
        form.addButton->click();
        // The cancelled key is gone from the working copy, which holds just 0A again; the second
        // row of the list is the default key.
        EXPECT_EQ(dialog.WorkingCopy().RegKeys()->Count(), 1);
        EXPECT_EQ(form.keyList->count(), 2);

        // A number that another key has keeps the key dialog open on it.
        script.Then<TfmIButtonKey>(
            [&](TfmIButtonKey& key) {
                // Letter case makes no difference: 0a is taken for the existing 0A, and the
                // message shows the number in upper case.
                key.Form().numberEdit->setText(QStringLiteral("0a"));
                ClickOk(key);
                EXPECT_EQ(key.result(), QDialog::Rejected);
                EXPECT_EQ(key.focusWidget(), key.Form().numberEdit);
                EXPECT_EQ(script.Errors.value(0),
                          QStringLiteral("Key ID: IButton key with code 0A already exists!"));
                // The second attempt uses the same key dialog, which is still open. The space
                // between the bytes is accepted and dropped, so 0B 0C is stored as 0B0C.
                key.Form().numberEdit->setText(QStringLiteral("0B 0C"));
                key.Form().notesEdit->setText(QStringLiteral("A1;5;5"));
                ClickOk(key);
            },
            QDialog::Accepted);
        form.addButton->click();
        EXPECT_EQ(form.keyList->count(), 3);
        // An accepted new key becomes the selected one: row 2, after the default key and 0A.
        EXPECT_EQ(form.keyList->currentRow(), 2);
        EXPECT_EQ(form.keyList->item(2)->text(), QStringLiteral("0B0C"));
    });
    EXPECT_TRUE(sections.IButton().Execute(reader));
    ASSERT_EQ(reader.RegKeys()->Count(), 2);
    EXPECT_EQ(reader.RegKeys()->Items(1)->NumberHex(), QStringLiteral("0B0C"));
    EXPECT_EQ(reader.RegKeys()->Items(1)->Notes()->GetText(), QStringLiteral("A1;5;5"));
    // EntryIndex outlives the closed dialog and counts the default key as 0, so entry 2 is the
    // registered key at index 1.
    EXPECT_EQ(sections.IButton().EntryIndex(), 2);
}

TEST_F(SectionDialogsTest, IButtonSendChoiceMarksTheLayoutModifiedAndOkAfterLookingChangesNothing) {
    TIButton& reader = *Layer().IButton();
    reader.RegKeys()->Add()->SetNumberHex(QStringLiteral("77"));
    // Cleared after the key has been added, so that from here on only the dialogs can set the
    // flag.
    layout.ClearModified();
    ThenOk<TfmIButton>([](TfmIButton&) {});
    EXPECT_TRUE(sections.IButton().Execute(reader));
    EXPECT_FALSE(layout.Modified());
    ThenOk<TfmIButton>([](TfmIButton& dialog) {
        // The reader starts out sending its data; choosing the search instead is stored as
        // SendCode being false.
        EXPECT_TRUE(dialog.Form().sendDataRadio->isChecked());
        dialog.Form().searchRadio->setChecked(true);
    });
    EXPECT_TRUE(sections.IButton().Execute(reader));
    EXPECT_TRUE(layout.Modified());
    EXPECT_FALSE(reader.SendCode());
}

TEST_F(SectionDialogsTest, ScrollWheelOkShowsTheFailingFieldsPageThenWritesEveryAction) {
    TScrollWheel& wheel = *Layer().ScrollWheel();
    TObserverCount observers(layout);
    ThenOk<TfmScrollWheel>([&](TfmScrollWheel& dialog) {
        Ui::ScrollWheelDialog& form = dialog.Form();
        // The ampersand marks the mnemonic letter and is part of the text that tabText returns.
        EXPECT_EQ(form.pages->tabText(0), QStringLiteral("Sc&rolling"));
        EXPECT_EQ(form.pages->tabText(1), QStringLiteral("&Wheel click"));
        form.scrollUpCodesEdit->setText(QStringLiteral("+Up -Up"));
        form.scrollDownNotesEdit->setText(QStringLiteral("C1;1;1"));
        form.singleClickCodesEdit->setText(QStringLiteral("+ENTER -ENTER"));
        // This is the one invalid text. Its field is on the Wheel click page, which OK has to
        // bring to the front before the field can take the focus.
        form.doubleClickCodesEdit->setText(QStringLiteral("+NOSUCHKEY"));
        ClickOk(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(form.pages->currentIndex(), 1);
        EXPECT_EQ(dialog.focusWidget(), form.doubleClickCodesEdit);
        // Unlike the reader dialog, this one checks the texts before it writes: even the valid
        // scroll up codes have not reached the wheel.
        EXPECT_TRUE(wheel.IsEmpty()); // nothing written yet
        // With this text corrected, the OK that ThenOk presses after the lambda goes through.
        form.doubleClickCodesEdit->setText(QStringLiteral("+ESC -ESC"));
        form.doubleClickNotesEdit->setText(QStringLiteral("D1;2;3"));
    });
    EXPECT_TRUE(sections.ScrollWheel().Execute(wheel));
    EXPECT_EQ(wheel.ScrollUp()->Codes()->GetText(), QStringLiteral("+Up -Up"));
    EXPECT_EQ(wheel.ScrollDown()->Notes()->GetText(), QStringLiteral("C1;1;1"));
    EXPECT_EQ(wheel.SingleClick()->Codes()->GetText(), QStringLiteral("+ENTER -ENTER"));
    EXPECT_EQ(wheel.DoubleClick()->Codes()->GetText(), QStringLiteral("+ESC -ESC"));
    EXPECT_EQ(wheel.DoubleClick()->Notes()->GetText(), QStringLiteral("D1;2;3"));
    // The refused OK sent no update, and the accepted one sent a single update for all the fields
    // together.
    EXPECT_EQ(observers.Calls, 1);
}

// Every field of every dialog edited, then Cancel: the layout stays as it was, to the byte.
TEST_F(SectionDialogsTest, CancelNeverChangesTheLayout) {
    // Gives the reader a registered key, so that deleting all keys further down has something to
    // remove.
    Layer().IButton()->RegKeys()->Add()->SetNumberHex(QStringLiteral("42"));
    layout.ClearModified();
    const QByteArray before = Xml();
    // Finds the fields by widget type, so line edits, check boxes and combo boxes are covered
    // without naming them; radio buttons and the key list are handled separately. The one text is
    // valid as codes but not as a melody or a key number, so those fields need another text where
    // a step must succeed.
    const auto editAll = [](QDialog& dialog) {
        for (QLineEdit* field : dialog.findChildren<QLineEdit*>())
            field->setText(QStringLiteral("+TAB -TAB"));
        for (QCheckBox* check : dialog.findChildren<QCheckBox*>())
            check->toggle();
        for (QComboBox* list : dialog.findChildren<QComboBox*>())
            list->setCurrentIndex(1);
    };
    ThenCancel<TfmMSR>([&](TfmMSR& dialog) {
        editAll(dialog); // a melody "+TAB -TAB" is no melody
        ClickOk(dialog); // the tracks and switches are written before the failing notes
        EXPECT_EQ(dialog.focusWidget(), dialog.Form().notesEdit);
    });
    EXPECT_FALSE(sections.MSR().Execute(*Layer().MSR()));
    ThenCancel<TfmKeyLock>([&](TfmKeyLock& dialog) {
        editAll(dialog);
        // The invalid melody has to go first, as the dialog would otherwise refuse to leave the
        // position and nothing would be stored.
        dialog.Form().notesEdit->clear();
        dialog.Form().positionList->setCurrentRow(2); // stored into the working copy
        editAll(dialog);
    });
    EXPECT_FALSE(sections.KeyLock().Execute(*Layer().KeyLock()));
    ThenCancel<TfmIButton>([&](TfmIButton& dialog) {
        editAll(dialog);
        dialog.Form().notesEdit->clear();
        dialog.Form().searchRadio->setChecked(true);
        // The working copy now goes through each kind of change to its keys: all deleted, one
        // added, the default key edited. The accepted key dialogs must not save any of it once the
        // reader dialog is cancelled.
        dialog.DeleteAllKeys();
        ThenOk<TfmIButtonKey>([&](TfmIButtonKey& key) {
            editAll(key);
            key.Form().notesEdit->clear();
            // editAll has also put the codes text into the number, which needs hexadecimal digits
            // for OK to accept the key.
            key.Form().numberEdit->setText(QStringLiteral("99"));
        });
        dialog.AddKey();
        dialog.Form().keyList->setCurrentRow(0);
        ThenOk<TfmIButtonKey>([&](TfmIButtonKey& key) {
            editAll(key);
            key.Form().notesEdit->clear();
        });
        dialog.ChangeKey();
    });
    EXPECT_FALSE(sections.IButton().Execute(*Layer().IButton()));
    ThenCancel<TfmScrollWheel>([&](TfmScrollWheel& dialog) { editAll(dialog); });
    EXPECT_FALSE(sections.ScrollWheel().Execute(*Layer().ScrollWheel()));

    EXPECT_EQ(Xml(), before);
    // The search option was chosen in the cancelled dialog, so the reader has to be still sending
    // its data.
    EXPECT_TRUE(Layer().IButton()->SendCode());
}

TEST_F(SectionDialogsTest, FieldsUseTheScanCodeAndNotesEditorsAndPlayTheirSound) {
    TfmKeyLock& dialog = sections.KeyLock();
    // Open returns while the dialog is showing, unlike Execute, so the test can click one button
    // after the other and look at the fields in between.
    dialog.Open(*Layer().KeyLock());
    Ui::KeyLockDialog& form = dialog.Form();
    EXPECT_EQ(MenuCaptions(*form.codesEdit),
              Strings({"Cut", "Copy", "Paste", "Add press and release codes", "Add press codes",
                       "Add release codes"}));
    // mid(3) drops Cut, Copy and Paste and leaves the entries that open the codes editor. This
    // reader field says Select, while the fields below say Add.
    EXPECT_EQ(MenuCaptions(*sections.MSR().Form().track2SuffixEdit).mid(3),
              Strings({"Select scancodes", "Select press codes", "Select release codes"}));
    for (QWidget* field :
         {static_cast<QWidget*>(sections.IButton().Form().prefixEdit),
          static_cast<QWidget*>(sections.IButtonKey().Form().codesEdit),
          static_cast<QWidget*>(sections.ScrollWheel().Form().scrollDownCodesEdit)})
        EXPECT_EQ(MenuCaptions(*field).mid(3),
                  Strings({"Add press and release scancodes", "Add press scancodes",
                           "Add release scancodes"}));

    // The button opens the codes editor in the mode for both press and release; the emptied result
    // then replaces +A -A in the field.
    script.Then<TfmCodes>([](TfmCodes& codes) {
        EXPECT_EQ(codes.Mode(), rmBoth);
        codes.ClearCodes();
    });
    form.codesEdit->setText(QStringLiteral("+A -A"));
    form.codesButton->click();
    EXPECT_EQ(form.codesEdit->text(), QString());
    script.Then<TfmCodes>([](TfmCodes& codes) { EXPECT_EQ(codes.Mode(), rmRelease); });
    // The last entry of the menu is the one for release codes, hence the other mode.
    form.codesEdit->findChild<QMenu*>()->actions().last()->trigger();

    // The editor starts with the text of the notes field, still empty here, and its accepted text
    // returns to the field, from where Play takes it.
    script.Then<TfmNotes>([](TfmNotes& notes) {
        EXPECT_EQ(notes.NotesText(), QString());
        notes.Form().notesText->setPlainText(QStringLiteral("C1;10;5"));
    });
    form.notesButton->click();
    EXPECT_EQ(form.notesEdit->text(), QStringLiteral("C1;10;5"));
    form.playButton->click();
    EXPECT_EQ(script.Played, QStringList{QStringLiteral("C1;10;5")});
    // From now on playing fails with this message, which has to reach the user as an error.
    script.PlayError = QStringLiteral("Keyboard is not connected");
    form.playButton->click();
    EXPECT_TRUE(form.playButton->isEnabled()); // back also after a failure
    EXPECT_EQ(script.Errors, QStringList{QStringLiteral("Keyboard is not connected")});
}

// A registered key's ID needs hexadecimal digits, and no other registered key may have it: not
// even an empty one, which a file can give a key.
TEST_F(SectionDialogsTest, IButtonKeyIdNeedsHexDigitsAndNoOtherKeysId) {
    TIButton& reader = *Layer().IButton();
    reader.RegKeys()->Add()->SetNumberHex(QStringLiteral("0A"));
    // This key has no number, so an empty ID typed for another key would be a duplicate as well.
    // The expected message for that case shows that missing digits are reported first.
    reader.RegKeys()->Add(); // as "zz" in a file gives
    const QString noDigits = QStringLiteral("Key ID: Enter the key number in hexadecimal digits");
    // An empty error marks the case that OK accepts, here 0b; the other four must be refused with
    // the given text.
    const struct {
        const char* typed;
        QString error;
    } cases[] = {{"zz", noDigits},
                 {"-", noDigits},
                 {"", noDigits},
                 {"0a", QStringLiteral("Key ID: IButton key with code 0A already exists!")},
                 {"0b", QString()}};
    ThenOk<TfmIButton>([&](TfmIButton& dialog) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            // Only the first error is compared, so one left from the previous case would be
            // mistaken for this one. Where there is none, value(0) gives an empty string, which is
            // what the accepted case expects.
            script.Errors.clear();
            script.Then<TfmIButtonKey>(
                [&](TfmIButtonKey& key) {
                    key.Form().numberEdit->setText(QString::fromLatin1(c.typed));
                    const int result = ClickOk(key);
                    EXPECT_EQ(script.Errors.value(0), c.error);
                    if (c.error.isEmpty())
                        return;
                    EXPECT_EQ(result, QDialog::Rejected);
                    EXPECT_EQ(key.focusWidget(), key.Form().numberEdit);
                    // Cancel takes the added key away again, so each case starts with the same two
                    // registered keys.
                    ClickCancel(key);
                },
                c.error.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
            dialog.Form().addButton->click();
        }
        // The key the file left without an ID cannot keep it.
        script.Then<TfmIButtonKey>(
            [&](TfmIButtonKey& key) {
                script.Errors.clear();
                ClickOk(key);
                EXPECT_EQ(script.Errors, QStringList{noDigits});
                ClickCancel(key);
            },
            QDialog::Rejected);
        // The rows are now the default key, 0A, the key without an ID and 0B, which makes row 2
        // the one to change.
        dialog.Form().keyList->setCurrentRow(2);
        dialog.Form().changeButton->click();
    });
    EXPECT_TRUE(sections.IButton().Execute(reader));
    // The four cancelled keys left nothing behind: the two from the start and 0B make 3, and the
    // typed 0b is stored in upper case.
    ASSERT_EQ(reader.RegKeys()->Count(), 3);
    EXPECT_EQ(reader.RegKeys()->Items(2)->NumberHex(), QStringLiteral("0B"));
}

// The codes field of a position that switches layers is disabled: OK neither checks nor
// stores it.
TEST_F(SectionDialogsTest, KeyLockLeavesTheDisabledCodesOfALayerSwitchAlone) {
    TKeyLock& keyLock = *Layer().KeyLock();
    keyLock.Items(0)->Codes()->SetText(QStringLiteral("+A -A"));
    ThenOk<TfmKeyLock>([](TfmKeyLock& dialog) {
        Ui::KeyLockDialog& form = dialog.Form();
        form.positionList->setCurrentRow(0);
        form.codesEdit->setText(QStringLiteral("+NOSUCHKEY")); // typed while it was "Macros"
        form.actionList->setCurrentIndex(2);
        EXPECT_FALSE(form.codesEdit->isEnabled());
        // Leaving the row would normally check the codes. They are disabled by the layer switch,
        // so the unknown key name does not hold the selection back.
        form.positionList->setCurrentRow(1);
        EXPECT_EQ(form.positionList->currentRow(), 1);
        form.positionList->setCurrentRow(0);
        // setText also works on a disabled field. This time the bad text is there when OK is
        // pressed, which must neither report it nor let it replace the stored +A -A.
        form.codesEdit->setText(QStringLiteral("+NOSUCHKEY"));
    });
    EXPECT_TRUE(sections.KeyLock().Execute(keyLock));
    EXPECT_TRUE(script.Errors.isEmpty()) << script.Errors.join(u'\n').toStdString();
    EXPECT_EQ(keyLock.Items(0)->PosType(), ptGo2);
    EXPECT_EQ(keyLock.Items(0)->Codes()->GetText(), QStringLiteral("+A -A"));
}
