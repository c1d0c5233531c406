#include "EveryWindow.h"
#include "MainFixture.h"
#include "ui_KeyDialog.h"

#include <QDialog>
#include <QPushButton>

// Starting the program pays only for what its first frame shows.
TEST_F(MainWindowTest, AStartMakesNoDialogBeforeItIsNeeded) {
    CreateMain();
    EXPECT_EQ(main->findChildren<QDialog*>().size(), 0);

    // Made on use, each one once, as the window's own child.
    const QList<QWidget*> windows = EveryWindow(*main);
    EXPECT_EQ(EveryWindow(*main), windows);
    for (QWidget* window : windows)
        EXPECT_EQ(window->parentWidget(), main.get()) << window->objectName().toStdString();
}

// What the window tells a dialog before it exists reaches it when it is made.
TEST_F(MainWindowTest, ADialogMadeLateFollowsTheActiveDocument) {
    CreateMain();
    Trigger(TCommand::New);
    Layout().SetSelection({2, 3, 2, 3});
    Trigger(TCommand::EditKey);
    TfmKeyDlg& dialog = main->Editors().KeyDialog();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.actions().contains(Action(TCommand::Layer2)));
    EXPECT_TRUE(dialog.Form().playButton->isEnabled());
}
