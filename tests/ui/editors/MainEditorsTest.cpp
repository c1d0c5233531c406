/*
 * Drives the editing commands through a whole main window and checks what the dialogs, the
 * document window and the layout show afterwards. Commands are triggered as a user would, and the
 * `modal` handler plays the user inside a modal dialog while `prompt` supplies the answers to
 * message boxes and colour choices. Both have to be prepared before the command that needs them,
 * because the dialog runs within that command. The key and picture dialogs stay beside the window
 * and follow the active document and its selection.
 */
#include "DialogButtons.h"
#include "QtPrinters.h"
#include "main/MainFixture.h"
#include "model/KeyLock.h"
#include "model/KeyPicture.h"
#include "model/Keyboards.h"
#include "model/Keys.h"
#include "model/MSR.h"
#include "ui/editors/EditorDialogs.h"
#include "ui/editors/fmuKey.h"
#include "ui/editors/fmuKeyboard.h"
#include "ui/editors/fmuPicture.h"
#include "ui/find/fmuFind.h"
#include "ui/grid/KeyGrid.h"
#include "ui/grid/KeyGridGeometry.h"
#include "ui_FindDialog.h"
#include "ui_KeyDialog.h"
#include "ui_KeyboardDialog.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTest>

// The editing commands of the main window open the editors on the active document.
class MainEditorsTest : public MainWindowTest {
protected:
    // A window with one new document and key (2,3) selected; set `modal` before.
    void Start() {
        CreateMain();
        Trigger(TCommand::New);
        Layout().SetSelection({2, 3, 2, 3});
    }
};

TEST_F(MainEditorsTest, ButtonOpensTheKeyDialogOrInThePictureViewThePictureDialog) {
    Start();
    // The dialog exists and is bound to the new document's layout before any command has opened
    // it.
    TfmKeyDlg& keyDialog = main->Editors().KeyDialog();
    EXPECT_EQ(keyDialog.Layout(), &Layout());
    Trigger(TCommand::EditKey);
    EXPECT_TRUE(keyDialog.isVisible());
    EXPECT_EQ(keyDialog.windowTitle(), QStringLiteral("Key: Button (2, 3)"));

    Trigger(TCommand::ViewPictures);
    // The same request that would open the key dialog leads to the picture dialog once the picture
    // view is on.
    emit Doc()->Grid().EditRequested(); // a double click or Enter on the grid
    EXPECT_TRUE(main->Editors().Picture().isVisible());
    EXPECT_EQ(main->Editors().Picture().windowTitle(), QStringLiteral("Picture: Button (2, 3)"));
    // Column and row 0 mean no key, since keys count from 1; the title then drops its button part.
    Layout().SetSelection({0, 0, 0, 0}); // nothing selected
    EXPECT_EQ(main->Editors().Picture().windowTitle(), QStringLiteral("Picture"));

    // The dialogs outlive the document, so they must let go of its layout when it closes.
    Doc()->parentWidget()->close();
    DeleteClosed();
    EXPECT_EQ(keyDialog.Layout(), nullptr);
    EXPECT_EQ(main->Editors().Picture().Layout(), nullptr);
}

// Without a document the dialogs beside it show nothing and take no typing, which would go
// nowhere; the next document brings them back.
TEST_F(MainEditorsTest, AfterCloseAllTheKeyAndPictureDialogsAreEmptyAndDisabled) {
    Start();
    Key(Layout(), 0, 2, 3)->SetKeyType(ktMacros);
    Key(Layout(), 0, 2, 3)->PressCodes()->SetText(QStringLiteral("+A"));
    Key(Layout(), 0, 2, 3)->SetText(QStringLiteral("Total"));
    TfmKeyDlg& keyDialog = main->Editors().KeyDialog();
    TfmPicture& picture = main->Editors().Picture();
    // The first EditKey opens the key dialog; after the switch to the picture view the second
    // opens the picture dialog, so both are visible.
    Trigger(TCommand::EditKey);
    Trigger(TCommand::ViewPictures);
    Trigger(TCommand::EditKey);
    ASSERT_TRUE(keyDialog.isVisible() && picture.isVisible());
    // Confirms that the fields were filled, so that finding them empty later means something.
    ASSERT_EQ(keyDialog.Form().pressEdit->text(), QStringLiteral("+A"));

    // The keys were changed, so closing asks about saving; the answer has to be waiting before
    // CloseAll runs.
    prompt.AnswerButton(QMessageBox::No); // not saved
    Trigger(TCommand::CloseAll);
    DeleteClosed();
    // Runs pending events first, so that updates queued by the closing are done before the dialogs
    // are checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(Doc(), nullptr);
    for (QDialog* dialog : {static_cast<QDialog*>(&keyDialog), static_cast<QDialog*>(&picture)})
        EXPECT_FALSE(dialog->isEnabled()) << dialog->windowTitle().toStdString();
    EXPECT_EQ(keyDialog.windowTitle(), QStringLiteral("Key"));
    // In a Qt item list or combo box, index -1 means that nothing is chosen.
    EXPECT_EQ(keyDialog.Form().keyTypeList->currentIndex(), -1);
    EXPECT_EQ(keyDialog.Form().pressEdit->text(), QString());
    EXPECT_EQ(keyDialog.Form().textEdit->text(), QString());
    EXPECT_EQ(picture.windowTitle(), QStringLiteral("Picture"));

    Trigger(TCommand::New);
    EXPECT_TRUE(keyDialog.isEnabled());
    EXPECT_TRUE(picture.isEnabled());
}

TEST_F(MainEditorsTest, FindShowsItsHitsInTheMessageWindow) {
    modal = [](QDialog& dialog) {
        auto& find = dynamic_cast<TfmFind&>(dialog);
        // Lower-case "enter" must find the codes "+ENTER -ENTER", so the search ignores case here.
        find.Form().findList->setEditText(QStringLiteral("enter"));
        return ClickOk(find);
    };
    Start();
    Key(Layout(), 0, 1, 1)->PressCodes()->SetText(QStringLiteral("+ENTER -ENTER"));
    Trigger(TCommand::Find);
    EXPECT_TRUE(main->MessageWindow().isVisible());
    EXPECT_TRUE(MessageLines().last().endsWith(QStringLiteral("String enter found")));
    // The text is recorded in the history as it was typed, not as it was found.
    EXPECT_EQ(settings->FindHistory(), QStringList{QStringLiteral("enter")});
}

TEST_F(MainEditorsTest, LayoutPropertiesBindsAnotherModelAndTheWindowTakesItsSize) {
    // Captured by reference because the model is picked only after Start; the handler reads the
    // value when the dialog opens. The same number serves as list row and as index into the
    // models.
    int other = 1;
    modal = [&other](QDialog& dialog) {
        dynamic_cast<TfmKeyboard&>(dialog).Form().modelList->setCurrentRow(other);
        return int(QDialog::Accepted);
    };
    Start();
    // The largest model other than the layout's own, so that keys are added.
    const TKeyboards& models = manager->Keyboards();
    other = -1;
    // The first model that is not the layout's own is taken, then replaced only by one with more
    // keys. With 40, 64 and 64 keys the second is chosen, as an equal count does not replace it.
    for (int i = 0; i < models.Count(); ++i) {
        if (models.Items(i)->ID() != Layout().KeyboardID() &&
            (other < 0 ||
             models.Items(i)->KeyDefs().Count() > models.Items(other)->KeyDefs().Count()))
            other = i;
    }
    ASSERT_GE(other, 0);
    const TKeyboard& next = *manager->Keyboards().Items(other);
    // With equal widths the resize checks below would prove little, so the test stops here.
    ASSERT_NE(next.Width(), Layout().ColCount());
    // Keys are remembered by number, which still identifies them after another model has been
    // bound.
    QSet<int> oldNumbers;
    const TKeys& oldKeys = *Layout().Layers()->Items(0)->Keys();
    for (int i = 0; i < oldKeys.Count(); ++i)
        oldNumbers << oldKeys.Items(i)->Number();
    // As a layout just saved or opened: nothing changed yet.
    Layout().ClearModified();
    // Clearing the flag alone is not relied on to update the window's texts; the refresh makes
    // ModifiedText read empty before the command.
    Doc()->Refresh();
    ASSERT_EQ(Doc()->ModifiedText(), QString());
    Trigger(TCommand::LayoutProperties);
    EXPECT_EQ(Layout().KeyboardID(), next.ID());
    EXPECT_EQ(Doc()->ModelText(), next.Name());
    EXPECT_EQ(Doc()->ModifiedText(), QStringLiteral("Modified"));

    // The new grid's full size where the window has room for it, else as much as fits.
    const QSize grid = TKeyGridGeometry::DocumentSize(next.Width() + 1, next.Height() + 1, 1);
    EXPECT_EQ(Doc()->Grid().maximumSize(), grid);
    auto* window = qobject_cast<QMdiSubWindow*>(Doc()->parentWidget());
    ASSERT_NE(window, nullptr);
    // The document must lie wholly inside the frame of its window, without parts cut off by it.
    EXPECT_TRUE(window->contentsRect().contains(Doc()->geometry()));
    const QSize room = window->mdiArea()->viewport()->size();
    // The full size is demanded only with 20 pixels to spare each way. If the area is 800 wide and
    // the window 790, 800 is less than 810, so it is enough that the window lies within the area.
    if (room.width() >= window->width() + 20 && room.height() >= window->height() + 20)
        EXPECT_EQ(Doc()->Grid().size(), grid);
    else
        EXPECT_TRUE(window->mdiArea()->viewport()->rect().contains(window->geometry()));

    // Keys the old model lacked start as macros, which the key dialog can edit.
    int added = 0;
    // The old numbers come from the first layer alone but are compared on each layer, which relies
    // on the layers sharing one set of key numbers.
    for (int layer = 0; layer < Layout().Layers()->Count(); ++layer) {
        const TKeys& keys = *Layout().Layers()->Items(layer)->Keys();
        for (int i = 0; i < keys.Count(); ++i) {
            if (oldNumbers.contains(keys.Items(i)->Number()))
                continue;
            ++added;
            EXPECT_EQ(keys.Items(i)->KeyType(), ktMacros) << layer << " " << i;
        }
    }
    // Without this the loop would also pass if the new model had added no key at all.
    EXPECT_GT(added, 0);
}

TEST_F(MainEditorsTest, KeyAndPictureDialogsAreToolWindowsAndModalDialogsOpenAboveTheirWindow) {
    QList<std::pair<QString, QWidget*>> opened;
    modal = [&opened](QDialog& dialog) {
        opened << std::pair{dialog.windowTitle(), dialog.parentWidget()};
        // Rejecting each dialog leaves the layout as it was, so one dialog cannot affect the next.
        return int(QDialog::Rejected);
    };
    Start();
    TfmKeyDlg& keyDialog = main->Editors().KeyDialog();
    for (QDialog* dialog :
         {static_cast<QDialog*>(&keyDialog), static_cast<QDialog*>(&main->Editors().Picture())}) {
        // Being a child of the main window with the Tool type keeps a dialog above that window,
        // without the flag that would put it above other programs too.
        EXPECT_EQ(dialog->parentWidget(), main.get());
        EXPECT_EQ(dialog->windowType(), Qt::Tool);
        EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    Key(Layout(), 0, 2, 3)->SetKeyType(ktMacros); // the code buttons serve macros
    Trigger(TCommand::EditKey);
    keyDialog.Form().pressButton->click();
    keyDialog.Form().notesButton->click();
    Trigger(TCommand::LayoutProperties);
    // Stops the test before the indexed reads below if a dialog did not open.
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened.at(0),
              (std::pair{QStringLiteral("Scancodes"), static_cast<QWidget*>(&keyDialog)}));
    EXPECT_EQ(opened.at(1),
              (std::pair{QStringLiteral("Notes editor"), static_cast<QWidget*>(&keyDialog)}));
    EXPECT_EQ(opened.at(2),
              (std::pair{QStringLiteral("Keyboard model"), static_cast<QWidget*>(main.get())}));
}

TEST_F(MainEditorsTest, PictureViewCommandsWorkOnTheSelection) {
    Start();
    // The reference is kept across the commands, so they have to change this picture object in
    // place.
    TKeyPicture& picture = *Key(Layout(), 0, 2, 3)->Picture();
    prompt.AnswerColor(QColor(255, 0, 0));
    Trigger(TCommand::SelectPictureBackground);
    // Colour values hold red in the lowest byte: QColor(255, 0, 0) becomes 0x0000FF.
    EXPECT_EQ(picture.BackgroundColor(), 0x0000FFu);
    picture.SetText(QStringLiteral("x"));
    Trigger(TCommand::ClearPicture);
    EXPECT_FALSE(picture.HasPicture());
    EXPECT_EQ(Doc()->ModifiedText(), QStringLiteral("Modified"));
}

// A model without room for some of the layout's layers, its reader or key lock is bound only
// once the user agrees to lose them; Undo gives them back.
TEST_F(MainEditorsTest, LayoutPropertiesAsksBeforeAModelDropsLayersReaderAndKeyLock) {
    modal = [this](QDialog& dialog) {
        auto& keyboard = dynamic_cast<TfmKeyboard&>(dialog);
        QListWidget& list = *keyboard.Form().modelList;
        for (int row = 0; row < list.count(); ++row) {
            // The row is found by the model ID stored with the item, so the order of the list does
            // not matter.
            if (list.item(row)->data(Qt::UserRole).toInt() == 2) // KB-40: 2 layers, no reader
                list.setCurrentRow(row);
        }
        // The handler answers twice within one dialog: after No the dialog stays open and nothing
        // is bound, after Yes the second OK accepts it.
        prompt.AnswerButton(QMessageBox::No);
        EXPECT_EQ(ClickOk(keyboard), QDialog::Rejected);
        EXPECT_TRUE(keyboard.isVisible()); // to choose another model
        prompt.AnswerButton(QMessageBox::Yes);
        return ClickOk(keyboard);
    };
    Start();
    Trigger(TCommand::LayoutProperties);
    // One question for the refused OK and one for the agreed one; the last is compared in full.
    ASSERT_GE(prompt.Questions().size(), 2);
    EXPECT_EQ(prompt.Questions().last().Text,
              QStringLiteral("Changing the model to KB-40 compact, 40 keys removes from this "
                             "layout: layers 3 to 4, the magnetic stripe reader, the key lock.\n"
                             "Change the model?"));
    EXPECT_EQ(Layout().KeyboardID(), 2);
    // The layout had four layers and the model has room for two, hence "layers 3 to 4" in the
    // question.
    EXPECT_EQ(Layout().Layers()->Count(), 2);

    // A single Undo must bring back the model, the dropped layers and the key lock with its six
    // entries.
    Trigger(TCommand::Undo);
    EXPECT_EQ(Layout().KeyboardID(), 1);
    ASSERT_EQ(Layout().Layers()->Count(), 4);
    EXPECT_EQ(Layout().Layers()->Items(0)->KeyLock()->Count(), 6);
}
