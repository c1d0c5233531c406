/*
 * Drives the section commands through the main window and its real actions. The first test follows
 * which of them are enabled as documents of two keyboard models are created, and looks at
 * shortcuts and toolbar captions; the second lets each command change one field on the current
 * layer. A `modal` handler, set before the commands are triggered, plays the user by filling the
 * dialog and pressing OK. Results are then read from the layers of the active layout.
 */
#include "QtPrinters.h"
#include "SectionFixture.h"
#include "main/MainFixture.h"
#include "ui/sections/SectionDialogs.h"
#include "ui/sections/fmuIButton.h"
#include "ui/sections/fmuKeyLock.h"
#include "ui/sections/fmuMSR.h"
#include "ui/sections/fmuScrollWheel.h"
#include "ui_IButtonDialog.h"
#include "ui_KeyLockDialog.h"
#include "ui_MSRDialog.h"
#include "ui_ScrollWheelDialog.h"

#include <QToolBar>

namespace {

const TCommand SectionCommands[] = {TCommand::EditReader, TCommand::EditKeyLock,
                                    TCommand::EditIButton, TCommand::EditScrollWheel};

} // namespace

// The section commands open their dialogs on the current layer of the active layout.
class MainSectionsTest : public MainWindowTest {
protected:
    bool Enabled(TCommand command) const { return Action(command)->isEnabled(); }
};

TEST_F(MainSectionsTest, CommandsFollowTheDocumentAndWhatItsModelHas) {
    CreateMain(1); // KB-64: a reader and six key lock positions
    for (TCommand command : SectionCommands)
        EXPECT_FALSE(Enabled(command)) << "no document";
    Trigger(TCommand::New);
    for (TCommand command : SectionCommands)
        EXPECT_TRUE(Enabled(command));

    // The ID is set before New, so the second document is made for the other model and the
    // commands are expected to follow that document.
    settings->SetKeyboardID(2); // KB-40: neither reader nor key lock
    Trigger(TCommand::New);
    EXPECT_FALSE(Enabled(TCommand::EditReader));
    EXPECT_FALSE(Enabled(TCommand::EditKeyLock));
    EXPECT_TRUE(Enabled(TCommand::EditIButton));
    EXPECT_TRUE(Enabled(TCommand::EditScrollWheel));

    EXPECT_EQ(Action(TCommand::EditReader)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+R")));
    EXPECT_EQ(Action(TCommand::EditKeyLock)->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+Alt+K")));
    EXPECT_EQ(Action(TCommand::EditIButton)->toolTip(), QStringLiteral("IButton key"));
    QStringList toolbar;
    for (QAction* action : main->LayoutToolbar()->actions())
        toolbar << action->iconText();
    // mid(3, 4) skips the first three toolbar actions and takes the next four, so the order of the
    // section commands counts as well as their captions.
    EXPECT_EQ(toolbar.mid(3, 4), Strings({"MSR", "Keylock", "iButton", "Scroll wheel"}));

    // No other command answers to the same keys.
    QMap<QKeySequence, QString> owners;
    for (const auto& [command, action] : main->Commands().Actions()) {
        // Actions without a shortcut would all share the empty key sequence and be taken for
        // clashes.
        if (action->shortcut().isEmpty())
            continue;
        EXPECT_FALSE(owners.contains(action->shortcut()))
            << action->text().toStdString() << " and "
            << owners.value(action->shortcut()).toStdString();
        owners.insert(action->shortcut(), action->text());
    }
}

TEST_F(MainSectionsTest, EachCommandEditsTheSectionOfTheCurrentLayer) {
    // One handler serves all four commands: the dialog's type decides which field is changed, so
    // each command leaves a mark of its own in the layer.
    modal = [](QDialog& dialog) {
        if (auto* msr = dynamic_cast<TfmMSR*>(&dialog))
            msr->Form().sendEnterCheck->setChecked(true);
        else if (auto* keyLock = dynamic_cast<TfmKeyLock*>(&dialog))
            keyLock->Form().lockCheck->setChecked(true);
        else if (auto* iButton = dynamic_cast<TfmIButton*>(&dialog))
            iButton->Form().searchRadio->setChecked(true);
        else if (auto* wheel = dynamic_cast<TfmScrollWheel*>(&dialog))
            wheel->Form().scrollUpCodesEdit->setText(QStringLiteral("+Up -Up"));
        return ClickOk(dialog);
    };
    CreateMain(1);
    Trigger(TCommand::New);
    Trigger(TCommand::Layer2);
    // Cleared just before the commands run, so that the Modified text and the enabled Save at the
    // end come from the dialogs.
    Layout().ClearModified();
    for (TCommand command : SectionCommands)
        Trigger(command);
    // Items counts from 0, so Layer2 is index 1. The reader at index 0 is looked at too, to show
    // that the edit did not land on the first layer.
    const TLayer& layer = *Layout().Layers()->Items(1);
    EXPECT_TRUE(layer.MSR()->SendEnter());
    EXPECT_TRUE(layer.KeyLock()->Items(0)->LockEnabled());
    EXPECT_FALSE(layer.IButton()->SendCode());
    EXPECT_EQ(layer.ScrollWheel()->ScrollUp()->Codes()->GetText(), QStringLiteral("+Up -Up"));
    EXPECT_FALSE(Layout().Layers()->Items(0)->MSR()->SendEnter());
    EXPECT_EQ(Doc()->ModifiedText(), QStringLiteral("Modified"));
    EXPECT_TRUE(Enabled(TCommand::Save));
}
