/*
 * Checks that a field of the key or picture dialog gets the keyboard focus back once a small
 * dialog opened from it has closed. Each parameter set names the field, the action that opens the
 * small dialog and, where needed, a scripted answer. While that dialog is up, a hook activates the
 * main window, as a window manager would. The test then waits for the field's own window to be
 * active and compares the focus widget.
 */
#include "DialogButtons.h"
#include "main/MainFixture.h"
#include "ui/editors/EditorDialogs.h"
#include "ui/editors/fmuKey.h"
#include "ui/editors/fmuPicture.h"
#include "ui_KeyDialog.h"
#include "ui_PictureDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// What the user does in a field of an editing dialog, and where the focus has to be after
// the small dialog it opens has closed.
struct TFocusCase {
    const char* Name;
    bool PictureView;
    std::function<QWidget*(TEditorDialogs&)> Field; // focused before, and after
    std::function<void(TEditorDialogs&)> Act;
    // Empty where the action needs no scripted answer; an empty function tests as false and is
    // skipped.
    std::function<void(TScriptedPrompt&)> Answer = {};
};

} // namespace

// The window manager activates a closing dialog's parent, the main window: the field that
// was being edited gets the focus back, or the next keys would go to the grid.
class FocusReturnTest : public MainWindowTest, public ::testing::WithParamInterface<TFocusCase> {
protected:
    // Activation arrives asynchronously. Without the wait the focus might still be in the field,
    // and the test would pass without the focus having moved.
    void ActivateMain() {
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
};

TEST_P(FocusReturnTest, TheFieldHasTheFocusAgainOnceTheDialogHasClosed) {
    const TFocusCase& c = GetParam();
    // Set by both hooks, so a case whose action opens nothing fails instead of passing with an
    // untouched focus.
    bool shown = false;
    modal = [this, &shown](QDialog& dialog) {
        const int result = ClickCancel(dialog);
        shown = true;
        ActivateMain();
        return result;
    };
    prompt.SetOnShow([this, &shown] {
        shown = true;
        ActivateMain();
    });
    if (c.Answer)
        c.Answer(prompt);
    CreateMain();
    Trigger(TCommand::New);
    Layout().SetSelection({3, 2, 3, 2});
    Key(Layout(), 0, 3, 2)->SetKeyType(ktMacros);
    if (c.PictureView)
        Trigger(TCommand::ViewPictures);
    Trigger(TCommand::EditKey);
    TEditorDialogs& editors = main->Editors();
    QWidget* field = c.Field(editors);
    // The application's focus widget belongs to the active window, so the field's window has to be
    // active before the field takes the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(field->window()));
    field->setFocus();

    c.Act(editors);
    // The hook refers to the local `shown`, so it is taken off before the test returns.
    prompt.SetOnShow({});
    EXPECT_TRUE(shown);
    EXPECT_TRUE(QTest::qWaitForWindowActive(field->window()));
    EXPECT_EQ(QApplication::focusWidget(), field);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, FocusReturnTest,
    ::testing::Values(
        TFocusCase{"ErrorBox", false,
                   [](TEditorDialogs& e) { return e.KeyDialog().Form().pressEdit; },
                   [](TEditorDialogs& e) {
                       QLineEdit* press = e.KeyDialog().Form().pressEdit;
                       QTest::keyClicks(press, QStringLiteral("Foo"));
                       QTest::keyClick(press, Qt::Key_Return);
                   }},
        TFocusCase{"ScancodeEditor", false,
                   [](TEditorDialogs& e) { return e.KeyDialog().Form().releaseEdit; },
                   [](TEditorDialogs& e) {
                       QTest::mouseClick(e.KeyDialog().Form().releaseButton, Qt::LeftButton);
                   }},
        TFocusCase{"NotesEditor", false,
                   [](TEditorDialogs& e) { return e.KeyDialog().Form().notesEdit; },
                   [](TEditorDialogs& e) {
                       QTest::mouseClick(e.KeyDialog().Form().notesButton, Qt::LeftButton);
                   }},
        TFocusCase{"ColourDialog", true,
                   [](TEditorDialogs& e) { return e.Picture().Form().backgroundButton; },
                   [](TEditorDialogs& e) {
                       QTest::keyClick(e.Picture().Form().backgroundButton, Qt::Key_Space);
                   },
                   [](TScriptedPrompt& p) {
                       // No colour stands for a cancelled choice.
                       p.AnswerColor(std::nullopt);
                   }}),
    [](const auto& info) { return std::string(info.param.Name); });
