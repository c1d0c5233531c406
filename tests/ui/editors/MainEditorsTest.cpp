#include "QtPrinters.h"
#include "main/MainFixture.h"
#include "model/KeyPicture.h"
#include "model/Keyboards.h"
#include "ui/editors/EditorDialogs.h"
#include "ui/editors/fmuKey.h"
#include "ui/editors/fmuKeyboard.h"
#include "ui/editors/fmuPicture.h"
#include "ui/find/fmuFind.h"
#include "ui/grid/KeyGrid.h"
#include "ui_FindDialog.h"
#include "ui_KeyboardDialog.h"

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
    TfmKeyDlg& keyDialog = main->Editors().KeyDialog();
    EXPECT_EQ(keyDialog.Layout(), &Layout());
    Trigger(TCommand::EditKey);
    EXPECT_TRUE(keyDialog.isVisible());
    EXPECT_EQ(keyDialog.windowTitle(), QStringLiteral("Button (2, 3)"));

    Trigger(TCommand::ViewPictures);
    emit Doc()->Grid().EditRequested(); // a double click or Enter on the grid
    EXPECT_TRUE(main->Editors().Picture().isVisible());
    EXPECT_EQ(main->Editors().Picture().windowTitle(), QStringLiteral("Button (2, 3)"));

    prompt.AnswerButton(QMessageBox::No); // not saved
    Doc()->parentWidget()->close();
    DeleteClosed();
    EXPECT_EQ(keyDialog.Layout(), nullptr);
    EXPECT_EQ(main->Editors().Picture().Layout(), nullptr);
}

TEST_F(MainEditorsTest, FindShowsItsHitsInTheMessageWindow) {
    modal = [](QDialog& dialog) {
        auto& find = dynamic_cast<TfmFind&>(dialog);
        find.Form().findList->setEditText(QStringLiteral("enter"));
        find.accept();
        return int(QDialog::Accepted);
    };
    Start();
    Key(Layout(), 0, 1, 1)->PressCodes()->SetText(QStringLiteral("+ENTER -ENTER"));
    Trigger(TCommand::Find);
    EXPECT_TRUE(main->MessageWindow().isVisible());
    EXPECT_TRUE(MessageLines().last().endsWith(QStringLiteral("String enter found")));
    EXPECT_EQ(settings->FindHistory(), QStringList{QStringLiteral("enter")});
}

TEST_F(MainEditorsTest, LayoutPropertiesBindsAnotherModel) {
    int other = 1;
    modal = [&other](QDialog& dialog) {
        dynamic_cast<TfmKeyboard&>(dialog).Form().modelList->setCurrentRow(other);
        return int(QDialog::Accepted);
    };
    Start();
    // Another model than the layout's own: choosing the same one changes nothing.
    other = Layout().KeyboardID() == manager->Keyboards().Items(1)->ID() ? 0 : 1;
    // As a layout just saved or opened: nothing changed yet.
    Layout().ClearModified();
    Doc()->Refresh();
    ASSERT_EQ(Doc()->ModifiedText(), QString());
    Trigger(TCommand::LayoutProperties);
    EXPECT_EQ(Layout().KeyboardID(), manager->Keyboards().Items(other)->ID());
    EXPECT_EQ(Doc()->ModelText(), manager->Keyboards().Items(other)->Name());
    EXPECT_EQ(Doc()->ModifiedText(), QStringLiteral("Modified"));
}

TEST_F(MainEditorsTest, PictureViewCommandsWorkOnTheSelection) {
    Start();
    TKeyPicture& picture = *Key(Layout(), 0, 2, 3)->Picture();
    prompt.AnswerColor(QColor(255, 0, 0));
    Trigger(TCommand::SelectPictureBackground);
    EXPECT_EQ(picture.BackgroundColor(), 0x0000FFu);
    picture.SetText(QStringLiteral("x"));
    Trigger(TCommand::ClearPicture);
    EXPECT_FALSE(picture.HasPicture());
    EXPECT_EQ(Doc()->ModifiedText(), QStringLiteral("Modified"));
}
