/*
 * Makes changes through the window's commands and dialogs and checks that undo and redo give back
 * the layout, the selection and the saved state. Start() builds a fresh window with a prepared
 * document and an empty history; from there a test triggers commands and reads the document's undo
 * stack, where one user action should be one step. Modal dialogs are answered by the function held
 * in `answer`, which must be set before the command that opens the dialog. A table of change cases
 * drives the general test, and the others cover merging of typing, saving, the step limit and
 * documents that share a keyboard model.
 */
#include "DialogButtons.h"
#include "QtPrinters.h"
#include "main/MainFixture.h"
#include "model/KeyGroups.h"
#include "model/Keyboard.h"
#include "model/Keyboards.h"
#include "model/Layers.h"
#include "model/MSR.h"
#include "ui/editors/EditorDialogs.h"
#include "ui/editors/KeyTypeList.h"
#include "ui/editors/fmuKey.h"
#include "ui/editors/fmuKeyboard.h"
#include "ui/editors/fmuPicture.h"
#include "ui/find/fmuReplace.h"
#include "ui/main/LayoutHistory.h"
#include "ui/sections/fmuIButton.h"
#include "ui/sections/fmuKeyLock.h"
#include "ui/sections/fmuMSR.h"
#include "ui/sections/fmuScrollWheel.h"
#include "ui_IButtonDialog.h"
#include "ui_KeyDialog.h"
#include "ui_KeyLockDialog.h"
#include "ui_KeyboardDialog.h"
#include "ui_MSRDialog.h"
#include "ui_PictureDialog.h"
#include "ui_ReplaceDialog.h"
#include "ui_ScrollWheelDialog.h"

#include <QTest>
#include <QToolBar>
#include <QUndoStack>

// Declared ahead because the functions in TChangeCase take the fixture, which is defined only
// after it.
class MainUndoTest;

namespace {

// One kind of change a user makes, made the way the user makes it, after what it needs.
struct TChangeCase {
    const char* Step; // the step's name in the Edit menu
    // Runs before the history is started afresh, so whatever it does is part of the starting state
    // and not a step.
    std::function<void(MainUndoTest&)> Prepare;
    std::function<void(MainUndoTest&)> Change;
};

} // namespace
// Undo and redo through the Edit menu's commands, on a window whose document holds keys with
// texts and codes, key (2,3) selected.
class MainUndoTest : public MainWindowTest {
public:
    using MainWindowTest::Doc;
    using MainWindowTest::Key;
    using MainWindowTest::Layout;
    using MainWindowTest::main;
    using MainWindowTest::manager;
    using MainWindowTest::prompt;
    using MainWindowTest::Trigger;

    void Start(int keyboardID = 1) {
        // Can be called repeatedly in one test: the old window goes first, then the manager, and
        // everything is built anew.
        main.reset();
        manager.reset();
        // Reads `answer` at the moment a dialog opens, so a test can replace it long after the
        // window was created.
        modal = [this](QDialog& dialog) {
            return answer(dialog);
        };
        CreateMain(keyboardID);
        Trigger(TCommand::New);
        main->Run([this] {
            for (int layer = 0; layer < Layout().Layers()->Count(); ++layer) {
                // The layer number goes into the text, "ENTER 0", "ENTER 1" and so on, so that a
                // mix-up of layers shows.
                Key(Layout(), layer, 2, 3)->SetText(QStringLiteral("ENTER %1").arg(layer));
                Key(Layout(), layer, 2, 3)->PressCodes()->SetText(QStringLiteral("+ENTER -ENTER"));
                Key(Layout(), layer, 3, 3)->SetText(QStringLiteral("TAB"));
            }
            Layout().SetSelection({2, 3, 2, 3});
        });
        // What the document starts with, as if it had been opened so.
        Doc()->History().Start();
        // The history was restarted directly and not by a command, so the state of the menu
        // entries is brought up to date by hand.
        main->RefreshCommands();
    }

    // The layout as text, compared byte for byte before and after a step. It covers only what the
    // XML holds; other fields have to be checked on the model.
    QByteArray Xml() const { return manager->LayoutToText(Layout()); }
    QUndoStack& Stack() const { return Doc()->History().Stack(); }
    TfmKeyDlg& KeyDialog() const { return main->Editors().KeyDialog(); }
    // The key dialog as a user has it: open, and the active window.
    Ui::KeyDialog& OpenKeyDialog() {
        Trigger(TCommand::EditKey);
        // Focus and key presses reach a field reliably only in the active window, hence the wait
        // before the form is handed out.
        KeyDialog().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&KeyDialog()));
        return KeyDialog().Form();
    }
    TfmPicture& PictureDialog() const { return main->Editors().Picture(); }

    // The modal dialog the next command opens gets `answer`, then is accepted.
    template <class TDialog> void Answer(std::function<void(TDialog&)> fill) {
        // `fill` is captured by value because it runs later, inside the command. The answer stays
        // in force until the next call of Answer(); Start() does not clear it.
        answer = [fill](QDialog& dialog) {
            auto* typed = dynamic_cast<TDialog*>(&dialog);
            // A dialog of another type is reported and rejected, so the command returns and the
            // test ends instead of waiting for input.
            if (!typed) {
                ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            DialogButtons::Show(dialog);
            fill(*typed);
            // The button's result is handed back as the result of the modal run, so the command
            // goes on as if a user had accepted.
            const int result = ClickOk(dialog);
            dialog.hide();
            return result;
        };
    }

    // Until a test calls Answer(), any modal dialog is a failure and is rejected at once.
    TModalRunner answer = [](QDialog& dialog) {
        ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
        return int(QDialog::Rejected);
    };
};

namespace {

using T = MainUndoTest;

void None(T&) {}

void EditKey(T& t) {
    t.Trigger(TCommand::EditKey);
}

// In the pictures view the same command opens the picture dialog.
void EditPicture(T& t) {
    t.Trigger(TCommand::ViewPictures);
    t.Trigger(TCommand::EditKey);
}

// Columns 2 to 3 of row 3: the two neighbouring keys that Start() filled.
void SelectPair(T& t) {
    t.Layout().SetSelection({2, 3, 3, 3});
}

// Step has to match the words after "Undo " in the menu exactly. Change must alter the XML and
// make a single step, however many key presses it takes.
const TChangeCase ChangeCases[] = {
    {"Key properties", EditKey,
     [](T& t) {
         // Five key presses that must end up as one step.
         QTest::keyClicks(t.KeyDialog().Form().textEdit, QStringLiteral("Total"));
     }},
    {"Key properties", EditKey, // a layer-switch key
     [](T& t) {
         // The list's row is the key type's value less one. Setting the index in code does not
         // emit activated(), which Qt sends only for a user's choice, so the signal is emitted by
         // hand.
         t.KeyDialog().Form().keyTypeList->setCurrentIndex(ktGo2 - 1);
         emit t.KeyDialog().Form().keyTypeList->activated(ktGo2 - 1);
     }},
    {"Key picture", EditPicture,
     [](T& t) {
         QTest::keyClicks(t.PictureDialog().Form().textEdit, QStringLiteral("Sum"));
     }},
    {"Select background color", [](T& t) { t.Trigger(TCommand::ViewPictures); },
     [](T& t) {
         // The answer is laid ready first, because the question comes while the command is
         // running.
         t.prompt.AnswerColor(QColor(255, 0, 0));
         t.Trigger(TCommand::SelectPictureBackground);
     }},
    {"Magnetic stripe reader (MSR)", None,
     [](T& t) {
         // The dialog opens and closes inside the command below, so the answer has to be in place
         // before it.
         t.Answer<TfmMSR>([](TfmMSR& d) { d.Form().sendEnterCheck->setChecked(true); });
         t.Trigger(TCommand::EditReader);
     }},
    {"Keylock", None,
     [](T& t) {
         t.Answer<TfmKeyLock>([](TfmKeyLock& d) { d.Form().lockCheck->setChecked(true); });
         t.Trigger(TCommand::EditKeyLock);
     }},
    {"iButton", None,
     [](T& t) {
         t.Answer<TfmIButton>(
             [](TfmIButton& d) { d.Form().prefixEdit->setText(QStringLiteral("+F1 -F1")); });
         t.Trigger(TCommand::EditIButton);
     }},
    {"Scroll wheel", None,
     [](T& t) {
         t.Answer<TfmScrollWheel>([](TfmScrollWheel& d) {
             d.Form().scrollUpCodesEdit->setText(QStringLiteral("+Up -Up"));
         });
         t.Trigger(TCommand::EditScrollWheel);
     }},
    {"Clear", None,
     [](T& t) {
         t.Trigger(TCommand::Clear);
     }},
    {"Cut", None,
     [](T& t) {
         t.Trigger(TCommand::Cut);
     }},
    {"Paste",
     [](T& t) {
         t.Trigger(TCommand::Copy);
         // Pasting onto the key just copied would change nothing, so the target is another cell.
         t.Layout().SetSelection({4, 1, 4, 1});
     },
     [](T& t) {
         t.Trigger(TCommand::Paste);
     }},
    {"Group", SelectPair,
     [](T& t) {
         t.Trigger(TCommand::Group);
     }},
    {"Ungroup",
     [](T& t) {
         SelectPair(t);
         // Grouping belongs to the preparation; otherwise the stack would hold two steps instead
         // of one.
         t.Trigger(TCommand::Group);
     },
     [](T& t) {
         t.Trigger(TCommand::Ungroup);
     }},
    {"Layout properties", None, // another keyboard model
     [](T& t) {
         // Picks whichever of the first two models is not in use: row 0 if the layout has the
         // keyboard at index 1, otherwise row 1. Choosing the current model would change nothing.
         const int other = t.Layout().KeyboardID() == t.manager->Keyboards().Items(1)->ID() ? 0 : 1;
         t.Answer<TfmKeyboard>(
             [other](TfmKeyboard& d) { d.Form().modelList->setCurrentRow(other); });
         t.Trigger(TCommand::LayoutProperties);
     }},
    {"Replace", None,
     [](T& t) {
         t.Answer<TfmReplace>([](TfmReplace& d) {
             // Start() put "ENTER" into key (2,3) on every layer, so the search has something to
             // find.
             d.Form().findList->setEditText(QStringLiteral("ENTER"));
             d.Form().replaceList->setEditText(QStringLiteral("TAB"));
         });
         t.Trigger(TCommand::Replace);
     }},
    {"Create test layout", None,
     [](T& t) {
         t.Trigger(TCommand::CreateTestLayout);
     }},
};

} // namespace

TEST_F(MainUndoTest, UndoAndRedoOfEachKindOfChangeGiveTheLayoutBackExactly) {
    for (const TChangeCase& change : ChangeCases) {
        SCOPED_TRACE(change.Step);
        Start();
        change.Prepare(*this);
        // Starting the history again forgets the steps of the preparation, so that the count below
        // is of the change alone.
        Doc()->History().Start();
        const QByteArray before = Xml();
        change.Change(*this);
        const QByteArray after = Xml();
        // A change without effect would make the undo check below pass for nothing.
        ASSERT_FALSE(before == after) << "the change changed nothing";
        // One user action is one step.
        EXPECT_EQ(Stack().count(), 1);
        EXPECT_EQ(Action(TCommand::Undo)->text(),
                  QStringLiteral("Undo ") + QString::fromLatin1(change.Step));
        EXPECT_FALSE(Action(TCommand::Redo)->isEnabled());

        Trigger(TCommand::Undo);
        // Compared as a plain truth value, which keeps two whole documents out of the failure
        // message.
        EXPECT_TRUE(Xml() == before);
        // The only step is undone, so nothing is left to undo and the step is now offered as redo.
        EXPECT_FALSE(Action(TCommand::Undo)->isEnabled());
        EXPECT_EQ(Action(TCommand::Redo)->text(),
                  QStringLiteral("Redo ") + QString::fromLatin1(change.Step));
        Trigger(TCommand::Redo);
        EXPECT_TRUE(Xml() == after);
    }
}

TEST_F(MainUndoTest, UndoBackToTheSavedStateLeavesTheDocumentUnmodified) {
    Start();
    prompt.AnswerSaveFile(TFileChoice{FilePath(QStringLiteral("saved.xml")), 1});
    Trigger(TCommand::SaveAs);
    Trigger(TCommand::Clear);
    EXPECT_EQ(Doc()->ModifiedText(), QStringLiteral("Modified"));
    EXPECT_TRUE(Action(TCommand::Save)->isEnabled());

    Trigger(TCommand::Undo);
    EXPECT_EQ(Doc()->ModifiedText(), QString());
    EXPECT_FALSE(Layout().Modified());
    EXPECT_FALSE(Action(TCommand::Save)->isEnabled());
    Trigger(TCommand::Redo);
    EXPECT_EQ(Doc()->ModifiedText(), QStringLiteral("Modified"));
    // Back to the saved state once more, as the redo above had left the document modified.
    Trigger(TCommand::Undo);
    // Nothing is asked on closing: nothing would be lost.
    const qsizetype asked = prompt.Questions().size();
    Trigger(TCommand::Close);
    DeleteClosed();
    EXPECT_EQ(main->Documents().size(), 0);
    EXPECT_EQ(prompt.Questions().size(), asked);
}

TEST_F(MainUndoTest, UndoPastTheSavedStateModifiesTheDocumentAgain) {
    Start();
    // The change comes before the save here, so undoing it leads to a state older than the file,
    // and the document differs from the file again.
    Trigger(TCommand::Clear);
    prompt.AnswerSaveFile(TFileChoice{FilePath(QStringLiteral("saved.xml")), 1});
    Trigger(TCommand::SaveAs);
    Trigger(TCommand::Undo);
    EXPECT_TRUE(Layout().Modified());
    const qsizetype asked = prompt.Questions().size();
    // The answer is set before closing, which must now ask exactly one question.
    prompt.AnswerButton(QMessageBox::No);
    Trigger(TCommand::Close);
    EXPECT_EQ(prompt.Questions().size(), asked + 1);
}

TEST_F(MainUndoTest, SelectionLayerAndViewChangesAreNoSteps) {
    Start();
    Trigger(TCommand::SelectAll);
    Trigger(TCommand::Layer2);
    Trigger(TCommand::ViewSimplified);
    Trigger(TCommand::Copy);
    EXPECT_EQ(Stack().count(), 0);
    EXPECT_FALSE(Action(TCommand::Undo)->isEnabled());
    // With no step to name, the entry is the bare word.
    EXPECT_EQ(Action(TCommand::Undo)->text(), QStringLiteral("Undo"));
}

TEST_F(MainUndoTest, UndoGivesBackTheSelectionTheStepBeganOn) {
    Start();
    Trigger(TCommand::Clear);
    // Moved after the change, so the check can tell the selection the step began on from the
    // latest one.
    Layout().SetSelection({5, 1, 5, 1});
    Trigger(TCommand::Undo);
    EXPECT_EQ(Layout().Selection(), (TCellRect{2, 3, 2, 3}));
    EXPECT_EQ(Key(Layout(), 0, 2, 3)->Text(), QStringLiteral("ENTER 0"));
}

TEST_F(MainUndoTest, TypingInTheKeyDialogIsOneStepPerKey) {
    Start();
    Trigger(TCommand::EditKey);
    QTest::keyClicks(KeyDialog().Form().textEdit, QStringLiteral("ab"));
    Layout().SetSelection({3, 3, 3, 3});
    QTest::keyClicks(KeyDialog().Form().textEdit, QStringLiteral("cd"));
    // Four key presses but two steps, as the selection moved to another key between them. The undo
    // below takes back only "cd": key (3,3) is "TAB" again while "ENTER 0ab" stays.
    EXPECT_EQ(Stack().count(), 2);
    Trigger(TCommand::Undo);
    EXPECT_EQ(Key(Layout(), 0, 2, 3)->Text(), QStringLiteral("ENTER 0ab"));
    EXPECT_EQ(Key(Layout(), 0, 3, 3)->Text(), QStringLiteral("TAB"));
}

TEST_F(MainUndoTest, TypingAfterSavingIsANewStep) {
    Start();
    Trigger(TCommand::EditKey);
    QTest::keyClicks(KeyDialog().Form().textEdit, QStringLiteral("ab"));
    prompt.AnswerSaveFile(TFileChoice{FilePath(QStringLiteral("saved.xml")), 1});
    // Saving has to end the running step. If "cd" joined "ab", one undo would go from "ENTER
    // 0abcd" straight to "ENTER 0" and never stop at the text in the file.
    Trigger(TCommand::SaveAs);
    QTest::keyClicks(KeyDialog().Form().textEdit, QStringLiteral("cd"));
    EXPECT_EQ(Stack().count(), 2);
    Trigger(TCommand::Undo);
    EXPECT_EQ(Key(Layout(), 0, 2, 3)->Text(), QStringLiteral("ENTER 0ab"));
    EXPECT_FALSE(Layout().Modified());
    Trigger(TCommand::Undo);
    EXPECT_EQ(Key(Layout(), 0, 2, 3)->Text(), QStringLiteral("ENTER 0"));
}

TEST_F(MainUndoTest, ShortcutsAndPlaces) {
    Start();
    EXPECT_EQ(Action(TCommand::Undo)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The order matters: Qt treats the first sequence as the primary one, which menus show.
    EXPECT_EQ(Action(TCommand::Redo)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                   QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    EXPECT_TRUE(main->StandardToolbar()->actions().contains(Action(TCommand::Undo)));
    EXPECT_TRUE(main->StandardToolbar()->actions().contains(Action(TCommand::Redo)));
}

TEST_F(MainUndoTest, TheOldestStepsGoBeyondTheLimit) {
    Start();
    // Each Run() is a step of its own with a different text. Five more than the limit are made, so
    // the oldest have to fall out.
    for (int i = 0; i < TLayoutHistory::StepLimit + 5; ++i)
        main->Run([this, i] {
            Key(Layout(), 0, 2, 3)->SetText(QString::number(i));
            Key(Layout(), 0, 2, 3)->Modify();
        });
    EXPECT_EQ(Stack().count(), TLayoutHistory::StepLimit);
}

// What only the model holds comes back too: a binary image keeps the iButton reader's search
// mode and its default key, which no XML text of an earlier version held.
TEST_F(MainUndoTest, UndoGivesBackWhatABinaryLayoutHolds) {
    Start();
    TKBLayout& source = *manager->CreateLayout();
    source.SetKeyboard(&Layout().Keyboard());
    // The reader of the second layer, given values that the checks below can recognise.
    TIButton& reader = *source.Layers()->Items(1)->IButton();
    reader.SetSendCode(false);
    reader.DefKey()->SetCodeType(ctGo2);
    reader.DefKey()->Notes()->SetText(QStringLiteral("C1;10;5;E1;10;5"));
    const QString image = FilePath(QStringLiteral("search.bin"));
    manager->SaveLayout(source, 2, image);
    prompt.AnswerOpenFile(TFileChoice{image, 3});
    Trigger(TCommand::Open);
    // Looked up on each call, because Layout() belongs to the active document, which opening the
    // image changes.
    const auto readerOf = [this]() -> TIButton& {
        return *Layout().Layers()->Items(1)->IButton();
    };
    // Makes sure the image really carried these values; otherwise the checks after the undo would
    // prove nothing.
    ASSERT_FALSE(readerOf().SendCode());
    ASSERT_EQ(readerOf().DefKey()->CodeType(), ctGo2);

    // The change touches only the scroll wheel, so the reader's fields show whether undo restores
    // the rest of the layout unharmed.
    Answer<TfmScrollWheel>(
        [](TfmScrollWheel& d) { d.Form().scrollUpCodesEdit->setText(QStringLiteral("+Up -Up")); });
    Trigger(TCommand::EditScrollWheel);
    ASSERT_EQ(Stack().count(), 1);
    Trigger(TCommand::Undo);
    EXPECT_FALSE(readerOf().SendCode());
    EXPECT_EQ(readerOf().DefKey()->CodeType(), ctGo2);
    EXPECT_EQ(readerOf().DefKey()->Notes()->GetText(), QStringLiteral("C1;10;5;E1;10;5"));
    EXPECT_FALSE(Layout().Modified());

    // A change no file format of the past held is a step of its own.
    main->Run([&] {
        readerOf().SetSendCode(true);
        readerOf().Modify();
    });
    // The step undone above is dropped when a new one is added, so the index is 1 and not 2.
    EXPECT_EQ(Stack().index(), 1);
    Trigger(TCommand::Undo);
    EXPECT_FALSE(readerOf().SendCode());
}

TEST_F(MainUndoTest, EachControlOfTheKeyDialogIsAStepAndTypingInOneFieldIsOne) {
    Start();
    Ui::KeyDialog& form = OpenKeyDialog();
    form.keyTypeList->setCurrentIndex(ktMacros - 1);
    emit form.keyTypeList->activated(ktMacros - 1);
    form.pressEdit->setFocus();
    form.pressEdit->selectAll();
    QTest::keyClicks(form.pressEdit, QStringLiteral("+A -A"));
    QTest::keyClick(form.pressEdit, Qt::Key_Tab);
    form.textEdit->setFocus();
    QTest::keyClicks(form.textEdit, QStringLiteral("ab"));
    QTest::keyClicks(form.textEdit, QStringLiteral("cd"));
    // Key type, press codes and text make three steps; "ab" and "cd" count as one because the
    // focus never left the field.
    EXPECT_EQ(Stack().count(), 3);
    // Back in the field after another: typing there again is the next step.
    form.releaseEdit->setFocus();
    // The release field was entered and left without typing, so it adds no step, but it does end
    // the run of typing in the text field.
    form.textEdit->setFocus();
    QTest::keyClicks(form.textEdit, QStringLiteral("ef"));
    ASSERT_EQ(Stack().count(), 4);

    // The reference is used across four undos, so undo has to write into this same key object and
    // must not replace it.
    TKey& key = *Key(Layout(), 0, 2, 3);
    // Steps come back newest first: "ef", then "abcd", then the press codes, then the key type.
    Trigger(TCommand::Undo);
    EXPECT_EQ(key.Text(), QStringLiteral("ENTER 0abcd"));
    Trigger(TCommand::Undo);
    EXPECT_EQ(key.Text(), QStringLiteral("ENTER 0"));
    EXPECT_EQ(key.PressCodes()->GetText(), QStringLiteral("+A -A"));
    Trigger(TCommand::Undo);
    EXPECT_EQ(key.PressCodes()->GetText(), QStringLiteral("+ENTER -ENTER"));
    EXPECT_EQ(key.KeyType(), ktMacros);
    Trigger(TCommand::Undo);
    EXPECT_EQ(key.KeyType(), ktNone);
}

TEST_F(MainUndoTest, CtrlZInAKeyDialogFieldUndoesItsTypingThenTheLayoutsStep) {
    Start();
    Ui::KeyDialog& form = OpenKeyDialog();
    form.keyTypeList->setCurrentIndex(ktGo3 - 1);
    emit form.keyTypeList->activated(ktGo3 - 1);
    TKey& key = *Key(Layout(), 0, 2, 3);
    ASSERT_EQ(key.KeyType(), ktGo3);

    form.textEdit->setFocus();
    QTest::keyClicks(form.textEdit, QStringLiteral("xy"));
    ASSERT_EQ(key.Text(), QStringLiteral("ENTER 0xy"));
    // The first press is taken by the field's own undo, which removes both letters together. The
    // key's text follows, while the key type, an earlier step of the layout, stays.
    QTest::keyClick(form.textEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.textEdit->text(), QStringLiteral("ENTER 0"));
    EXPECT_EQ(key.Text(), QStringLiteral("ENTER 0"));
    EXPECT_EQ(key.KeyType(), ktGo3);

    // The field has nothing left to undo: the key type goes back, in one press.
    QTest::keyClick(form.textEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(key.KeyType(), ktNone);
    // Index 0 shows that typing and taking it back left no step in between that would need another
    // press.
    EXPECT_EQ(Stack().index(), 0);
    EXPECT_EQ(form.keyTypeList->currentIndex(), KeyTypeIndex(ktNone));
}

// The test layout moves the keys of the model every document of it shares: the other
// document makes no step of it and never moves them back.
TEST_F(MainUndoTest, TheTestLayoutOfOneDocumentIsNoStepOfAnother) {
    Start(4); // a model whose test layout numbers its keys anew
    TfmDoc* other = Doc();
    Trigger(TCommand::New);
    TfmDoc* tested = Doc();
    ASSERT_NE(tested, other);
    // Compared by address: both documents must use the very same keyboard object, or the test
    // would not show the sharing.
    ASSERT_EQ(&tested->Layout().Keyboard(), &other->Layout().Keyboard());
    Trigger(TCommand::CreateTestLayout);
    EXPECT_EQ(tested->History().Stack().count(), 1);
    // Position and logical number of each key, flattened into one list. It reads the active
    // document, but as both share the keyboard, lists taken before and after switching are
    // comparable.
    const auto places = [this] {
        QList<int> numbers;
        for (const auto& def : Layout().Keyboard().KeyDefs())
            numbers << def->Left() << def->Top() << def->LogicalNumber();
        return numbers;
    };
    const QList<int> tests = places();

    main->ActivateDocument(other);
    // A command that changes nothing in this document. The shared keyboard has changed since its
    // history began, and that must not be recorded here as a step.
    Trigger(TCommand::SelectAll);
    EXPECT_EQ(other->History().Stack().count(), 0);
    Trigger(TCommand::Clear);
    EXPECT_EQ(other->History().Stack().count(), 1);
    Trigger(TCommand::Undo);
    // Undoing Clear gives this document its key texts back but leaves the shared keys where the
    // test layout put them.
    EXPECT_EQ(places(), tests);
    EXPECT_EQ(Key(other->Layout(), 0, 2, 3)->Text(), QStringLiteral("ENTER 0"));
}
