/*
 * Triggers the main window's commands and checks their effect on layouts, action states, settings,
 * the clipboard and the message lines. Every test first builds its window with CreateMain, and
 * dialogs are answered by the scripted prompt, which also records what was asked. Layout() follows
 * the active document, so tests that open a second one keep a pointer or reference to the layout
 * they still need. Persistence is checked by closing the window, which stores its state, and
 * constructing another TfmMain over the same services.
 */
#include "MainFixture.h"
#include "model/KeyGroups.h"

#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QToolBar>

namespace {

TEST_F(MainWindowTest, CommandsThatNeedADocumentWaitForOne) {
    CreateMain();
    for (TCommand command :
         {TCommand::Save, TCommand::SaveAs, TCommand::Close, TCommand::Cut, TCommand::Copy,
          TCommand::Paste, TCommand::SelectAll, TCommand::Clear, TCommand::Group, TCommand::Ungroup,
          TCommand::CheckLayout, TCommand::Layer1, TCommand::ViewLayout})
        EXPECT_FALSE(Action(command)->isEnabled()) << Action(command)->text().toStdString();
    // CreateTestLayout is enabled although it needs a document; it reports the lack of one when it
    // runs, as the next test shows.
    for (TCommand command : {TCommand::New, TCommand::Open, TCommand::CreateTestLayout,
                             TCommand::Exit, TCommand::About})
        EXPECT_TRUE(Action(command)->isEnabled()) << Action(command)->text().toStdString();
}

TEST_F(MainWindowTest, CreateTestLayoutWithoutADocumentSaysSo) {
    CreateMain();
    Trigger(TCommand::CreateTestLayout);
    // The error goes both to the prompt and to the log, where it gains the "Error: " prefix.
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("No active layout")});
    EXPECT_TRUE(MessageLines().contains(QStringLiteral("Error: No active layout")));
}

TEST_F(MainWindowTest, CreateTestLayoutFillsKeysAndShowsTheSimplifiedView) {
    CreateMain();
    Trigger(TCommand::New);
    Trigger(TCommand::CreateTestLayout);
    // The arguments of Key are the layer, counted from 0, and then the cell in the same order as
    // the corners of a TCellRect, counted from 1. This is layer 0, cell 4, 2.
    EXPECT_EQ(Key(Layout(), 0, 4, 2)->PressCodes()->GetText(),
              QStringLiteral("+[ -[ +1 -1 +2 -2 +] -]"));
    // The command changes the view as well as the keys. The stored number 2 goes with
    // ViewSimplified, as 1 goes with ViewPictures in a later test.
    EXPECT_EQ(settings->ViewMode(), 2);
    EXPECT_TRUE(Action(TCommand::ViewSimplified)->isChecked());
    EXPECT_FALSE(Action(TCommand::ViewLayout)->isChecked());
}

TEST_F(MainWindowTest, LayersBeyondTheModelAreDisabledAndOneIsChecked) {
    CreateMain(2); // 2 layers
    Trigger(TCommand::New);
    EXPECT_TRUE(Action(TCommand::Layer1)->isEnabled());
    EXPECT_TRUE(Action(TCommand::Layer2)->isEnabled());
    EXPECT_FALSE(Action(TCommand::Layer3)->isEnabled());
    EXPECT_FALSE(Action(TCommand::Layer4)->isEnabled());
    EXPECT_TRUE(Action(TCommand::Layer1)->isChecked());

    // The commands count layers from 1 but the layout and the settings count from 0, so Layer2
    // must give index 1 in both.
    Trigger(TCommand::Layer2);
    EXPECT_EQ(Layout().LayerIndex(), 1);
    EXPECT_EQ(settings->CurrentLayer(), 1);
    EXPECT_FALSE(Action(TCommand::Layer1)->isChecked());
    EXPECT_TRUE(Action(TCommand::Layer2)->isChecked());
    EXPECT_EQ(Action(TCommand::Layer2)->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F2));
}

// A checkable QAction on its own flips at each trigger, so a second trigger would leave no mode
// checked. The modes must therefore behave as an exclusive group, in which the checked action
// cannot be unchecked by triggering it.
TEST_F(MainWindowTest, ViewModesAreExclusiveAndStored) {
    CreateMain();
    Trigger(TCommand::New);
    EXPECT_TRUE(Action(TCommand::ViewLayout)->isChecked());
    Trigger(TCommand::ViewPictures);
    EXPECT_EQ(settings->ViewMode(), 1);
    EXPECT_TRUE(Action(TCommand::ViewPictures)->isChecked());
    EXPECT_FALSE(Action(TCommand::ViewLayout)->isChecked());
    // Triggering the checked mode again keeps it checked.
    Trigger(TCommand::ViewPictures);
    EXPECT_TRUE(Action(TCommand::ViewPictures)->isChecked());
}

TEST_F(MainWindowTest, GroupAndUngroupFollowTheSelection) {
    CreateMain();
    Trigger(TCommand::New);
    EXPECT_FALSE(Action(TCommand::Group)->isEnabled());
    Layout().SetSelection({1, 1, 2, 2});
    EXPECT_TRUE(Action(TCommand::Group)->isEnabled());
    EXPECT_FALSE(Action(TCommand::Ungroup)->isEnabled());

    Trigger(TCommand::Group);
    EXPECT_EQ(Layout().KeyGroups()->Count(), 1);
    EXPECT_TRUE(Action(TCommand::Ungroup)->isEnabled());
    // A selection that meets the group cannot be grouped again.
    Layout().SetSelection({2, 2, 3, 3});
    // The rectangle 2, 2 to 3, 3 shares the cell 2, 2 with the group made from 1, 1 to 2, 2. The
    // command refuses it and leaves the existing group as it was.
    Trigger(TCommand::Group);
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("Groups intersection")});
    EXPECT_EQ(Layout().KeyGroups()->Count(), 1);

    // The selection is still 2, 2 to 3, 3 and covers just one cell of the group, so touching a
    // group is enough to dissolve it.
    Trigger(TCommand::Ungroup);
    EXPECT_EQ(Layout().KeyGroups()->Count(), 0);
    EXPECT_FALSE(Action(TCommand::Ungroup)->isEnabled());
}

TEST_F(MainWindowTest, SelectAllAndClearEmptyEveryKeyOnEveryLayer) {
    CreateMain();
    Trigger(TCommand::New);
    // The two keys sit at opposite corners of the grid and on different layers, so a Clear limited
    // to the layer on show would leave one of them filled.
    Key(Layout(), 0, 1, 1)->PressCodes()->SetText(QStringLiteral("+A -A"));
    Key(Layout(), 3, 8, 8)->PressCodes()->SetText(QStringLiteral("+B -B"));
    Trigger(TCommand::SelectAll);
    EXPECT_EQ(Layout().Selection(), (TCellRect{1, 1, 8, 8}));
    Trigger(TCommand::Clear);
    EXPECT_EQ(Key(Layout(), 0, 1, 1)->PressCodes()->GetText(), QString());
    EXPECT_EQ(Key(Layout(), 3, 8, 8)->PressCodes()->GetText(), QString());
}

TEST_F(MainWindowTest, CopyAndPasteBetweenTwoDocuments) {
    CreateMain();
    // The clipboard outlives a single window, and text left in it by another test would enable
    // Paste too early for the check below.
    QApplication::clipboard()->clear();
    Trigger(TCommand::New);
    // New makes another document active, so the source is remembered here for the Cut at the end.
    TfmDoc* source = Doc();
    Key(Layout(), 0, 1, 1)->SetKeyType(ktMacros);
    Key(Layout(), 0, 1, 1)->PressCodes()->SetText(QStringLiteral("+A -A"));
    // The same cell gets a different text on layer 1, so a copy that took one layer only, or mixed
    // them up, would be noticed.
    Key(Layout(), 1, 1, 1)->SetKeyType(ktMacros);
    Key(Layout(), 1, 1, 1)->PressCodes()->SetText(QStringLiteral("+B -B"));
    Layout().SetSelection({1, 1, 1, 1});
    EXPECT_FALSE(Action(TCommand::Paste)->isEnabled());
    Trigger(TCommand::Copy);
    // The clipboard holds the layout file's bytes as they are.
    EXPECT_EQ(QApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")),
              manager->LayoutToText(Layout()));
    EXPECT_TRUE(Action(TCommand::Paste)->isEnabled());

    Trigger(TCommand::New);
    TKBLayout& target = Layout();
    target.SetSelection({3, 2, 3, 2});
    Trigger(TCommand::Paste);
    // The copied cell 1, 1 lands at the target's selection 3, 2 on the layer it came from. Cell 1,
    // 1 of the target must stay empty, which shows that the paste is shifted and not made at the
    // source position.
    EXPECT_EQ(Key(target, 0, 3, 2)->PressCodes()->GetText(), QStringLiteral("+A -A"));
    EXPECT_EQ(Key(target, 1, 3, 2)->PressCodes()->GetText(), QStringLiteral("+B -B"));
    EXPECT_EQ(Key(target, 0, 1, 1)->PressCodes()->GetText(), QString());
    EXPECT_TRUE(target.Modified());

    // Cut copies, then empties the selected keys of its own layout.
    main->ActivateDocument(source);
    // The source still has its selection 1, 1 from before the copy, so no new one is set.
    Trigger(TCommand::Cut);
    EXPECT_EQ(Key(source->Layout(), 0, 1, 1)->PressCodes()->GetText(), QString());
    EXPECT_TRUE(QApplication::clipboard()
                    ->mimeData()
                    ->data(QStringLiteral("text/plain"))
                    .contains("+A -A"));
}

TEST_F(MainWindowTest, PastingTextThatIsNoLayoutFailsPlainly) {
    CreateMain();
    Trigger(TCommand::New);
    // The modified flag is cleared first, so that a set flag at the end could come only from the
    // failed paste.
    Layout().ClearModified();
    QApplication::clipboard()->setText(QStringLiteral("hello"));
    // Text of any kind on the clipboard lets the command run; whether it is a layout is found out
    // only during the paste.
    Trigger(TCommand::Paste);
    ASSERT_EQ(prompt.Questions().size(), 1);
    EXPECT_EQ(prompt.Questions().first().Type, TScriptedPrompt::TQuestionType::Error);
    EXPECT_FALSE(Layout().Modified());
}

TEST_F(MainWindowTest, CheckLayoutReportsNoErrorsOrListsThemWithGotoButton) {
    CreateMain();
    Trigger(TCommand::New);
    prompt.AnswerButton(QMessageBox::Ok);
    Trigger(TCommand::CheckLayout);
    ASSERT_EQ(prompt.Questions().size(), 1);
    EXPECT_EQ(prompt.Questions().first().Title, QStringLiteral("Tastix"));
    EXPECT_EQ(prompt.Questions().first().Text, QStringLiteral("No errors"));
    EXPECT_TRUE(main->MessageWindow().isHidden());

    // A press of A without its release "-A" is the error to be found. It is put on layer 1, and
    // the selection is set elsewhere, so that the later jump to 5, 6 is a visible change.
    TKey* broken = Key(Layout(), 1, 5, 6);
    broken->SetKeyType(ktMacros);
    broken->PressCodes()->SetText(QStringLiteral("+A"));
    Layout().SetSelection({1, 1, 1, 1});
    Trigger(TCommand::CheckLayout);
    // The count stays at 1 because errors are listed in the message window, which opens by itself,
    // and not shown in a dialog.
    EXPECT_EQ(prompt.Questions().size(), 1);
    EXPECT_FALSE(main->MessageWindow().isHidden());
    EXPECT_TRUE(Action(TCommand::MessageWindow)->isChecked());
    const QStringList lines = MessageLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("Scancode +A: No release scancode defined")))
        << lines.last().toStdString();

    // "Goto button" on the line selects the key in its document.
    Trigger(TCommand::New);
    // Another document is active by now, so going to the button has to bring the first one back
    // before it selects the key.
    QListWidget* list = main->MessageWindow().List();
    list->setCurrentRow(list->count() - 1);
    main->MessageWindow().GotoButton();
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(&Layout(), TKBLayout::OfNode(broken));
    EXPECT_EQ(Layout().Selection(), (TCellRect{5, 6, 5, 6}));
}

TEST_F(MainWindowTest, MessageWindowKeepsTheNewestThousandLines) {
    CreateMain();
    main->MessageWindow().ClearMessages();
    for (int i = 1; i <= 1500; ++i)
        log->Write(QStringLiteral("line %1").arg(i));
    const QStringList lines = MessageLines();
    ASSERT_EQ(lines.size(), TfmMessageWindow::MaxLines);
    EXPECT_EQ(lines.first(), QStringLiteral("line 501"));
    EXPECT_EQ(lines.last(), QStringLiteral("line 1500"));
    EXPECT_EQ(main->MessageWindow().List()->currentRow(), TfmMessageWindow::MaxLines - 1);

    log->Write(QStringLiteral("one more"));
    EXPECT_EQ(MessageLines().size(), TfmMessageWindow::MaxLines);
    EXPECT_EQ(main->MessageWindow().List()->currentItem()->text(), QStringLiteral("one more"));

    main->MessageWindow().ClearMessages();
    EXPECT_TRUE(MessageLines().isEmpty());
}

TEST_F(MainWindowTest, DebugLinesShowOnlyWhenTurnedOnAndTheChoiceIsRemembered) {
    CreateMain();
    // Lines written while the window started are removed, so the exact comparison below covers
    // only the four calls that follow.
    main->MessageWindow().ClearMessages();
    log->Debug(QStringLiteral("TBinLayout30.SaveCodes"));
    log->DebugHex(QStringLiteral("USB -> "), QByteArray::fromHex("0002"));
    log->Write(QStringLiteral("TKeyboardManager.WriteLayout"));
    log->Error(QStringLiteral("Keyboard not found"));
    EXPECT_EQ(MessageLines(), (QStringList{QStringLiteral("TKeyboardManager.WriteLayout"),
                                           QStringLiteral("Error: Keyboard not found")}));

    // The switch is an action of the list itself and not one of the TCommand actions, so it is
    // looked up by its text.
    QAction* debugLines = nullptr;
    for (QAction* action : main->MessageWindow().List()->actions()) {
        if (action->text() == QStringLiteral("Show debug lines"))
            debugLines = action;
    }
    ASSERT_NE(debugLines, nullptr);
    EXPECT_FALSE(debugLines->isChecked());
    debugLines->trigger();
    log->Debug(QStringLiteral("TBinLayout30.SaveCodes"));
    EXPECT_EQ(MessageLines().last(), QStringLiteral("[DEBUG] TBinLayout30.SaveCodes"));

    // The new window is constructed before the assignment destroys the old one. The choice must
    // therefore be stored by close(), as the old window's destructor would run too late.
    main->close();
    main = std::make_unique<TfmMain>(
        TMainServices{*manager, *settings, *log, TLogMessage::Instance(), prompt, *state});
    EXPECT_TRUE(main->MessageWindow().ShowDebugLines());
}

TEST_F(MainWindowTest, MessageWindowSavesItsLines) {
    CreateMain();
    main->MessageWindow().ClearMessages();
    main->MessageWindow().SetShowDebugLines(true);
    log->Debug(QStringLiteral("first"));
    log->Error(QStringLiteral("second"));
    MessageLines();
    // The chosen name has no extension, and the file is expected as Messages.TXT, so saving adds
    // it in upper case; that matters where file names are case sensitive.
    prompt.AnswerSaveFile(TFileChoice{FilePath(QStringLiteral("Messages")), 1});
    main->MessageWindow().SaveMessages();
    QFile file(FilePath(QStringLiteral("Messages.TXT")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[DEBUG] first\nError: second\n"));
    EXPECT_EQ(prompt.Questions().first().Filters, QStringList{QStringLiteral("Text file (*.txt)")});
}

TEST_F(MainWindowTest, ToolbarsAndCaptionsFollowTheirCommands) {
    CreateMain();
    EXPECT_TRUE(Action(TCommand::ToolbarLayout)->isChecked());
    Trigger(TCommand::ToolbarLayout);
    EXPECT_TRUE(main->LayoutToolbar()->isHidden());
    EXPECT_FALSE(Action(TCommand::ToolbarLayout)->isChecked());
    // Closing the toolbar itself also clears the check.
    main->StandardToolbar()->hide();
    // The toolbar was hidden directly and not through its command, so the check mark has to follow
    // the toolbar's visibility.
    EXPECT_FALSE(Action(TCommand::ToolbarStandard)->isChecked());

    EXPECT_TRUE(Action(TCommand::ShowButtonCaptions)->isChecked());
    EXPECT_EQ(main->ViewModeToolbar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    Trigger(TCommand::ShowButtonCaptions);
    EXPECT_EQ(main->ViewModeToolbar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(Action(TCommand::ShowButtonCaptions)->isChecked());

    // Both are part of the window state kept for the next start.
    main->close();
    main.reset();
    main = std::make_unique<TfmMain>(
        TMainServices{*manager, *settings, *log, TLogMessage::Instance(), prompt, *state});
    EXPECT_FALSE(Action(TCommand::ShowButtonCaptions)->isChecked());
    EXPECT_TRUE(main->LayoutToolbar()->isHidden());
}

TEST_F(MainWindowTest, DockedMessageWindowIsRestoredFromTheSettings) {
    CreateMain();
    // QWidget::isHidden() tells whether the widget itself was hidden, and unlike isVisible() does
    // not depend on its parent being on screen.
    EXPECT_TRUE(main->MessageWindow().isHidden());
    Trigger(TCommand::MessageWindow);
    EXPECT_FALSE(main->MessageWindow().isHidden());
    main->close();
    EXPECT_TRUE(settings->MessageFormDocked());
    EXPECT_GT(settings->DockPanelHeight(), 1);

    main = std::make_unique<TfmMain>(
        TMainServices{*manager, *settings, *log, TLogMessage::Instance(), prompt, *state});
    EXPECT_FALSE(main->MessageWindow().isHidden());
    EXPECT_FALSE(main->MessageWindow().isFloating());
    EXPECT_TRUE(Action(TCommand::MessageWindow)->isChecked());
}

} // namespace

namespace {

TEST_F(MainWindowTest, CtrlVOnAMessageLineGoesToItsButton) {
    CreateMain();
    Trigger(TCommand::New);
    TKey* key = Key(Layout(), 0, 2, 3);
    Trigger(TCommand::MessageWindow);
    // The line carries the ids of the layout and the key, which is what lets the list find the
    // button again.
    TLogMessage::Instance().Write(QStringLiteral("about the key"), Layout().ID(), key->ID());
    MessageLines();
    QListWidget* list = main->MessageWindow().List();
    // Even while "Paste" could take the same keys.
    QApplication::clipboard()->setText(QStringLiteral("text"));
    ASSERT_TRUE(Action(TCommand::Paste)->isEnabled());
    // Key focus goes only to a widget in the active window, so the window is activated before the
    // list asks for focus.
    QApplication::setActiveWindow(main.get());
    list->setFocus();
    QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
    // The selection moves to the key's cell 2, 3 only if the list handled Ctrl+V; a paste of this
    // text would not select it.
    EXPECT_EQ(Layout().Selection(), (TCellRect{2, 3, 2, 3}));
}

} // namespace
