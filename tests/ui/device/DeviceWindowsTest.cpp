/*
 * Drives the device commands, the key test window and the device list through the main window and
 * checks what they show. Device tests choose a simulated keyboard in the list, trigger a command,
 * wait for its job to end and then read what a callback gathered from the information dialog. Key
 * tests send events with native scan codes to the test window's memos and compare the lines and
 * texts that result. The fixtures build on MainWindowTest, and a test has to create the main
 * window before it triggers commands or touches the manager.
 */
#include "DeviceFixture.h"
#include "Screenshots.h"
#include "main/MainFixture.h"
#include "model/KeyboardParams.h"
#include "model/Keyboards.h"
#include "model/Layers.h"
#include "model/MSR.h"
#include "model/ScanCodes.h"
#include "ui/device/fmuDevices.h"
#include "ui/device/fmuInfo.h"
#include "ui/device/fmuTest.h"
#include "ui/errors/ErrorReport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

namespace {

using Question = TScriptedPrompt::TQuestionType;
using TRows = QList<QPair<QString, QString>>;

// The main window with a simulated KB-64 chosen in its device list; the information window
// is looked at when it opens.
class DeviceWindowsTest : public MainWindowTest {
protected:
    // Builds the main window over a simulator with the given state. The simulator, the source and
    // the dialog callback are set before CreateMain, which receives a function returning the
    // source; the driver's clock can be set only once the manager exists.
    void CreateWithKeyboard(const TSimState& state) {
        simulator = std::make_shared<TKeyboardSimulator>(clock, state);
        source = std::make_shared<TTestDeviceSource>(simulator);
        // A dialog that is not a TfmInfo fails the test but still gets Accepted as its answer,
        // like the expected one.
        modal = [this](QDialog& dialog) {
            auto* info = qobject_cast<TfmInfo*>(&dialog);
            EXPECT_TRUE(info) << dialog.windowTitle().toStdString();
            if (info)
                Look(*info);
            return int(QDialog::Accepted);
        };
        CreateMain(1, [this] { return source; });
        // The driver gets a wrapper round the very clock the simulator was built with, so both go
        // by the same time.
        manager->KeyboardDriver().SetClock(std::make_shared<TSharedSimClock>(clock));
        QComboBox* list = main->DeviceList();
        // Two entries are expected, with the simulated keyboard at index 1. A failed assertion
        // here leaves this helper only, not the calling test.
        ASSERT_EQ(list->count(), 2);
        list->setCurrentIndex(1);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the signal is sent by hand.
        emit list->activated(1);
    }

    // Copies what the dialog shows into the fixture's fields, so that tests can check it after
    // Report returns. It runs once for each opened window and replaces the earlier contents, while
    // the count of openings goes on.
    void Look(TfmInfo& info) {
        ++opened;
        rows.clear();
        shortingsIcon = false;
        const auto* tree = info.findChild<QTreeWidget*>(QStringLiteral("rows"));
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = tree->topLevelItem(i);
            rows.append({item->text(0), item->text(1)});
            // An icon on a row other than the last fails the test, so shortingsIcon speaks for the
            // last row only.
            if (!item->icon(0).isNull()) {
                EXPECT_EQ(i, tree->topLevelItemCount() - 1) << "only the shortings row";
                shortingsIcon = true;
            }
        }
        EXPECT_EQ(tree->columnWidth(0), 230);
        status = info.findChild<QLabel*>(QStringLiteral("statusText"))->text();
        // isHidden tells the label's own state. isVisible would be false for a label in a dialog
        // that is not yet on screen.
        statusImage = !info.findChild<QLabel*>(QStringLiteral("statusImage"))->isHidden();
        if (copy)
            info.findChild<QPushButton*>(QStringLiteral("copyButton"))->click();
        info.show();
        SaveScreenshot(info, QStringLiteral("DeviceInfo"));
        info.hide();
    }

    // Runs a command to its end. The action must be disabled right after the trigger, which shows
    // that the job goes on in the background; qWaitFor then handles events until it is over, for
    // at most 60000 ms. The action must be enabled again and the manager idle after a failed job
    // as well as after a good one.
    void Report(TCommand command) {
        Trigger(command);
        EXPECT_FALSE(Action(TCommand::DeviceInfo)->isEnabled()); // the job runs
        ASSERT_TRUE(QTest::qWaitFor([this] { return !main->JobRunning(); }, 60000));
        EXPECT_TRUE(Action(TCommand::DeviceInfo)->isEnabled());
        EXPECT_FALSE(manager->Busy());
    }

    // Gives the value of the first row with this caption. The text "(none)" stands for a missing
    // row, while a row with an empty value gives an empty string.
    QString Row(const QString& caption) const {
        for (const auto& row : rows)
            if (row.first == caption)
                return row.second;
        return QStringLiteral("(none)");
    }

    std::shared_ptr<TManualSimClock> clock = std::make_shared<TManualSimClock>();
    std::shared_ptr<TKeyboardSimulator> simulator;
    std::shared_ptr<TTestDeviceSource> source;
    // Counts the information windows since the fixture was built; a test that makes several
    // keyboards sets it back itself.
    int opened = 0;
    // Has to be set before Report, because Look presses the copy button while the dialog is open.
    bool copy = false;
    TRows rows;
    bool shortingsIcon = false;
    QString status;
    bool statusImage = false;
};

TEST_F(DeviceWindowsTest, TheCommandsSitInTheDeviceMenuAndToolbarWithOwnShortcuts) {
    CreateMain();
    EXPECT_EQ(Action(TCommand::KeyboardTest)->text(), QStringLiteral("Keyboard test..."));
    EXPECT_EQ(Action(TCommand::KeyboardTest)->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(Action(TCommand::DeviceInfo)->text(), QStringLiteral("Show device info"));
    EXPECT_EQ(Action(TCommand::DeviceInfo)->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(Action(TCommand::LoaderInfo)->text(), QStringLiteral("Show loader info"));
    EXPECT_EQ(Action(TCommand::LoaderInfo)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F3));
    EXPECT_EQ(Action(TCommand::DevicesSupported)->text(), QStringLiteral("Devices supported..."));
    const QList<QAction*> tools = main->DeviceToolbar()->actions();
    ASSERT_TRUE(tools.contains(Action(TCommand::DeviceInfo)));
    ASSERT_TRUE(tools.contains(Action(TCommand::KeyboardTest)));
    // The toolbar's caption and hint are set apart from the menu text: "Show device info" in the
    // menu is "Information" on the button.
    EXPECT_EQ(Action(TCommand::DeviceInfo)->iconText(), QStringLiteral("Information"));
    EXPECT_EQ(Action(TCommand::DeviceInfo)->toolTip(), QStringLiteral("Device information"));
    EXPECT_EQ(Action(TCommand::KeyboardTest)->iconText(), QStringLiteral("Test"));
    EXPECT_EQ(Action(TCommand::KeyboardTest)->toolTip(), QStringLiteral("Keyboard test"));

    // No key starts two commands.
    QMap<QKeySequence, QString> owners;
    for (const auto& [command, action] : main->Commands().Actions()) {
        // Commands without a shortcut all share the empty key sequence and would otherwise be
        // reported as clashing.
        if (action->shortcut().isEmpty())
            continue;
        EXPECT_FALSE(owners.contains(action->shortcut()))
            << action->shortcut().toString().toStdString() << ": "
            << owners.value(action->shortcut()).toStdString() << ", "
            << action->text().toStdString();
        owners.insert(action->shortcut(), action->text());
    }
}

TEST_F(DeviceWindowsTest, TheLoaderReportThroughShowDeviceInfoLeavesTheKeyboardInItsLoader) {
    CreateWithKeyboard(Kb64State());
    // The keyboard is in its loader before the command starts. Show device info then gives the
    // loader's report, without a program version row, and does not bring the keyboard back to its
    // program.
    manager->Driver().SetMode(amLoader, dmData);
    Report(TCommand::DeviceInfo);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(Row(QStringLiteral("Keyboard mode")), QStringLiteral("Loader"));
    EXPECT_EQ(Row(QStringLiteral("Program version")), QStringLiteral("(none)"));
    EXPECT_EQ(simulator->AppMode(), smLoader);
    EXPECT_TRUE(prompt.Questions().isEmpty());
}

TEST_F(DeviceWindowsTest, TheFullReportReturnsTheKeyboardToItsProgram) {
    CreateWithKeyboard(Kb64State());
    simulator->ClearTrace();
    Report(TCommand::DeviceInfo);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(rows.first(), qMakePair(QStringLiteral("Program version"), QStringLiteral("3.0")));
    EXPECT_EQ(simulator->AppMode(), smProgram);
    EXPECT_GT(simulator->Boots(), 1); // it went through the loader on the way
    // An empty layout memory is no valid layout.
    EXPECT_TRUE(statusImage);
    EXPECT_EQ(status, QStringLiteral("Layout is corrupted or layout version mismatch"));

    // The loader report keeps what the full report said about the layout.
    Report(TCommand::LoaderInfo);
    // The count goes on from the first report, so 2 means that the second command opened one more
    // window.
    ASSERT_EQ(opened, 2);
    EXPECT_EQ(Row(QStringLiteral("Keyboard mode")), QStringLiteral("Loader"));
    // Here the keyboard stays in the loader, where the full report before it ended in the program.
    EXPECT_EQ(simulator->AppMode(), smLoader);
    EXPECT_EQ(status, QStringLiteral("Layout is corrupted or layout version mismatch"));
}

TEST_F(DeviceWindowsTest, ShortingsAndTracksAsTheKeyboardReportsThem) {
    // Loader 3.0 gives an empty shortings value, while 2.6 answers yes or no by the column mask.
    // In the last case the mask 0x04 is not zero, so the value is "yes" with an icon, and track 2
    // alone gives "2". In the first case tracks 1 and 3 give "1,3".
    const struct {
        const char* name;
        int loaderMinor; // loader 2.x; 3.0 for -1
        uint8_t shortedColumns;
        bool track1, track2, track3;
        const char* shortings;
        const char* tracks;
    } cases[] = {
        {"loader 3.0 is not tested", -1, 0x00, true, false, true, "", "1,3"},
        {"loader 2.6, clean", 6, 0x00, false, false, false, "no", "(none)"},
        {"loader 2.6, shorted", 6, 0x04, false, true, false, "yes", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSimState state = Kb64State();
        if (c.loaderMinor < 0) {
            state.LoaderInfo.MajorVersion = 3;
            state.LoaderInfo.MinorVersion = 0;
        } else {
            state.LoaderInfo.MajorVersion = 2;
            state.LoaderInfo.MinorVersion = static_cast<uint8_t>(c.loaderMinor);
        }
        state.ShortedColumns = c.shortedColumns;
        state.ProgramInfo.Track1 = c.track1;
        state.ProgramInfo.Track2 = c.track2;
        state.ProgramInfo.Track3 = c.track3;
        CreateWithKeyboard(state);
        Report(TCommand::DeviceInfo);
        ASSERT_EQ(opened, 1);
        EXPECT_EQ(rows.last(), qMakePair(QStringLiteral("Shortings on the plate"),
                                         QString::fromLatin1(c.shortings)));
        // QByteArray makes this a comparison of text; two plain char pointers would be compared by
        // address.
        EXPECT_EQ(shortingsIcon, QByteArray(c.shortings) == "yes");
        EXPECT_EQ(Row(QStringLiteral("MSR tracks")), QString::fromLatin1(c.tracks));
        // Each turn builds its own window and manager, so the old ones go first, the window before
        // the manager. The count returns to 0 because each turn expects exactly one window.
        main.reset();
        manager.reset();
        opened = 0;
    }
}

TEST_F(DeviceWindowsTest, CopyPutsTheReportOnTheClipboardByteForByte) {
    TSimState state = Kb64State();
    state.LoaderInfo.MajorVersion = 2;
    state.LoaderInfo.MinorVersion = 6;
    // The loader report takes its tracks from LoaderInfo, so this line makes them "1,3". The full
    // report in the test above follows ProgramInfo instead.
    state.LoaderInfo.Track2 = false;
    CreateWithKeyboard(state);
    copy = true;
    Report(TCommand::LoaderInfo);
    ASSERT_EQ(opened, 1);
    const QString rule(50, QLatin1Char('-'));
    // Lines end in CR LF, and captions are padded to 27 characters before the colon: "Keyboard
    // mode" has 13, so 14 blanks follow. Of the two lines before the closing rule the first is
    // empty and the second holds a single blank, which counts in this exact comparison.
    EXPECT_EQ(QApplication::clipboard()->text(),
              rule + QStringLiteral("\r\n Device info\r\n") + rule +
                  QStringLiteral("\r\n Keyboard mode              : Loader\r\n"
                                 " Loader version             : 2.6\r\n"
                                 " Memory size, bytes         : 16384\r\n"
                                 " Device type                : 1\r\n"
                                 " Layers number              : 4\r\n"
                                 " MSR tracks                 : 1,3\r\n"
                                 " Keys number                : 64\r\n"
                                 " Keylock positions number   : 6\r\n"
                                 " Shortings on the plate     : no\r\n"
                                 "\r\n"
                                 " \r\n") +
                  rule + QStringLiteral("\r\n"));
}

TEST_F(DeviceWindowsTest, AnUnpluggedKeyboardGivesTheErrorAndNoWindow) {
    CreateWithKeyboard(Kb64State());
    // The keyboard goes away after it was chosen and before the command, so the job itself has to
    // fail. Report's own checks still hold: the action comes back and the manager is idle.
    simulator->Unplug();
    Report(TCommand::DeviceInfo);
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(prompt.Questions().size(), 1);
    EXPECT_EQ(prompt.Questions().first().Type, Question::Error);
    EXPECT_FALSE(prompt.Questions().first().Text.isEmpty());
    EXPECT_FALSE(main->InfoWindow().isVisible());
}

// The test window opened with F2, fed key events as X11 delivers them.
class KeyTestWindowTest : public MainWindowTest {
protected:
    // The base set-up runs first, since CreateMain relies on it. A failed assertion in SetUp keeps
    // the test body from running, so the tests can count on a visible, active window.
    void SetUp() override {
        MainWindowTest::SetUp();
        CreateMain();
        Trigger(TCommand::KeyboardTest);
        ASSERT_TRUE(Window().isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    }

    TfmTest& Window() const { return main->TestWindow(); }
    QPlainTextEdit* Memo(const char* name) const {
        return Window().findChild<QPlainTextEdit*>(QString::fromLatin1(name));
    }
    // The evdev code plus 8 as the native scan code; true when the event went no further.
    bool Send(QEvent::Type type, int evdev, bool autoRepeat = false, QWidget* to = nullptr) {
        // Each event carries Key_A, and each press the text "a", whatever key is meant. Only the
        // native code differs, such as 30 + 8 = 38 for A, so a right line proves that the window
        // goes by that code.
        QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, static_cast<quint32>(evdev + 8), 0, 0,
                        type == QEvent::KeyPress ? QStringLiteral("a") : QString(), autoRepeat);
        // Qt builds events as accepted. Clearing the flag first means that a true result comes
        // from a widget that took the event.
        event.setAccepted(false);
        QApplication::sendEvent(to ? to : Memo("text"), &event);
        return event.isAccepted();
    }
    QStringList Lines() const {
        const QString text = Window().ScancodeText();
        // Splitting an empty string would give a list with one empty line, and the size checks
        // would be off by one.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
};

TEST_F(KeyTestWindowTest, KeysBecomeLinesAndGoNoFurther) {
    constexpr int A = 30, Right = 106;
    EXPECT_TRUE(Window().ScancodesShown());
    // Four events for A give three lines: the press, the repeated press and the real release. The
    // release marked as auto-repeat is dropped, or a held key would seem to be let go again and
    // again.
    Send(QEvent::KeyPress, A);
    Send(QEvent::KeyRelease, A, true); // auto-repeat: X11 pairs a release with each press
    Send(QEvent::KeyPress, A, true);
    Send(QEvent::KeyRelease, A);
    Send(QEvent::KeyPress, Right);
    Send(QEvent::KeyRelease, Right);
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("+A (1E)"), QStringLiteral("+A (1E)"),
                                    QStringLiteral("-A (1E)"), QStringLiteral("+Right (E0 4D)"),
                                    QStringLiteral("-Right (E0 4D)")}));
    // The text area behind the hidden page got none of them.
    EXPECT_TRUE(Memo("text")->toPlainText().isEmpty());

    // A key without a PC scan code goes on as usual.
    Send(QEvent::KeyPress, 0x2FF);
    // No sixth line is written, and the "a" that Send puts into each press lands in the text area
    // instead.
    EXPECT_EQ(Lines().size(), 5);
    EXPECT_EQ(Memo("text")->toPlainText(), QStringLiteral("a"));

    Window().ShowTextPage();
    EXPECT_TRUE(Memo("text")->hasFocus());
    // With the text page in front the same key types a second "a" and is not recorded.
    Send(QEvent::KeyPress, A);
    EXPECT_EQ(Memo("text")->toPlainText(), QStringLiteral("aa"));
    EXPECT_EQ(Lines().size(), 5);

    // Reopening shows the scan codes again; closing hides the window.
    Trigger(TCommand::KeyboardTest);
    EXPECT_TRUE(Window().ScancodesShown());
    Window().close();
    EXPECT_FALSE(Window().isVisible());
    // The memo still exists in the closed window and can be sent events, but they are no longer
    // recorded. The count of 5 also shows that reopening kept the earlier lines.
    Send(QEvent::KeyPress, A);
    EXPECT_EQ(Lines().size(), 5);
}

// Escape is written down like any key: the window closes by its button, which its mnemonic
// presses, as the hint tells.
TEST_F(KeyTestWindowTest, EscapeIsRecordedAndTheCloseButtonOrItsMnemonicCloses) {
    constexpr int Escape = 1, C = 46;
    Send(QEvent::KeyPress, Escape, false, Memo("scancodes"));
    EXPECT_TRUE(Window().isVisible());
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_TRUE(Lines().first().startsWith(QStringLiteral("+ESC (01")))
        << Lines().first().toStdString();

    auto* close = Window().findChild<QPushButton*>(QStringLiteral("closeButton"));
    ASSERT_TRUE(close);
    // The key is worked out from the button's caption, so the hint is checked against the mnemonic
    // that really applies, in the platform's own spelling.
    const QKeySequence mnemonic = QKeySequence::mnemonic(close->text());
    ASSERT_EQ(mnemonic, QKeySequence(Qt::ALT | Qt::Key_C));
    EXPECT_TRUE(Window()
                    .findChild<QLabel*>(QStringLiteral("hint"))
                    ->text()
                    .contains(mnemonic.toString(QKeySequence::NativeText)));
    // The mnemonic, as X11 delivers it, is left to the shortcut; other Alt keys are taken.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_C, Qt::AltModifier, C + 8, 0, 0,
                       QStringLiteral("c"));
    // Qt sends ShortcutOverride ahead of a key press. Accepting it claims the key as plain input,
    // and leaving it unaccepted lets a shortcut have it. Alt+C must stay unaccepted or the close
    // button would never get its mnemonic, while Alt+X below is claimed for recording.
    override.setAccepted(false);
    QApplication::sendEvent(Memo("scancodes"), &override);
    EXPECT_FALSE(override.isAccepted());
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_X, Qt::AltModifier, 45 + 8, 0, 0,
                    QStringLiteral("x"));
    other.setAccepted(false);
    QApplication::sendEvent(Memo("scancodes"), &other);
    EXPECT_TRUE(other.isAccepted());

    // A mnemonic clicks its button as the button shows being pressed.
    QTest::keyClick(&Window(), Qt::Key_C, Qt::AltModifier);
    // The button is released a moment after the key, so the test waits for the window to go. The
    // mouse click below acts at once and needs no wait.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Window().isVisible(); }));

    Trigger(TCommand::KeyboardTest);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(KeyTestWindowTest, LinesNameTheKeysOfTheActiveLayoutThatSendTheCode) {
    constexpr int A = 30, B = 48;
    Trigger(TCommand::New);
    // The key's two numbers are those shown in "Button (3, 2)", and layer index 0 is layer 1.
    Key(Layout(), 0, 3, 2)->SetKeyType(ktMacros);
    Key(Layout(), 0, 3, 2)->PressCodes()->SetText(QStringLiteral("+A -A"));
    Key(Layout(), 0, 5, 1)->SetKeyType(ktMacros);
    Key(Layout(), 0, 5, 1)->PressCodes()->SetText(QStringLiteral("+A"));
    Key(Layout(), 0, 6, 1)->SetKeyType(ktMacros);
    // This key sends +A too, but after +LShift, and the expected line for +A does not name it.
    Key(Layout(), 0, 6, 1)->PressCodes()->SetText(QStringLiteral("+LShift +A -A -LShift"));
    Key(Layout(), 1, 4, 4)->SetKeyType(ktMacros);
    Key(Layout(), 1, 4, 4)->PressCodes()->SetText(QStringLiteral("+B -B"));
    Window().Open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    Send(QEvent::KeyPress, A);
    Send(QEvent::KeyPress, B); // only a key of layer 2 sends it
    // Names come from the layer that is active when the event arrives. The +B line written before
    // this change stays without a name, while -B finds Button (4, 4).
    Layout().SetLayerIndex(1);
    Send(QEvent::KeyRelease, B);
    const QString dash = QStringLiteral(" \u2014 ");
    // Button (5, 1) stands before Button (3, 2) although its macro was set later, so the names do
    // not follow the order of editing. The release -B is matched as well, though it comes second
    // in its macro.
    EXPECT_EQ(Lines(),
              (QStringList{QStringLiteral("+A (1E)") + dash +
                               QStringLiteral("Button (5, 1), Button (3, 2)"),
                           QStringLiteral("+B (30)"),
                           QStringLiteral("-B (30)") + dash + QStringLiteral("Button (4, 4)")}));
    SaveScreenshot(Window(), QStringLiteral("KeyTest"));
}

TEST_F(KeyTestWindowTest, TheMemoMenusFollowSelectionClipboardAndReadOnly) {
    QPlainTextEdit* text = Memo("text");
    QPlainTextEdit* scancodes = Memo("scancodes");
    const auto menuOf = [](QPlainTextEdit* memo) {
        return memo->findChild<QMenu*>();
    };
    // Gives one digit for each entry in menu order, 1 for enabled, leaving out separators. The
    // entries are brought up to date when the menu is about to show, so that signal is sent first
    // instead of opening the menu.
    const auto state = [&](QPlainTextEdit* memo) {
        QMenu* menu = menuOf(memo);
        emit menu->aboutToShow();
        QString enabled;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                enabled += action->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return enabled;
    };
    QStringList captions;
    for (QAction* action : menuOf(text)->actions())
        if (!action->isSeparator())
            captions << action->text();
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"),
                           QStringLiteral("Clear"), QStringLiteral("Select all")}));

    QApplication::clipboard()->clear();
    text->setPlainText(QStringLiteral("hello"));
    // There is text but no selection, and the clipboard is empty, so only clear and select all are
    // enabled. Selecting the text adds cut and copy, and filling the clipboard adds paste.
    EXPECT_EQ(state(text), QStringLiteral("00011")); // cut, copy, paste, clear, select all
    text->selectAll();
    EXPECT_EQ(state(text), QStringLiteral("11011"));
    QApplication::clipboard()->setText(QStringLiteral("x"));
    EXPECT_EQ(state(text), QStringLiteral("11111"));
    scancodes->setPlainText(QStringLiteral("+A (1E)"));
    scancodes->selectAll();
    // Paste is off although the clipboard still holds "x", but clear stays enabled in the
    // read-only memo.
    EXPECT_EQ(state(scancodes), QStringLiteral("01011")); // read-only: nothing to cut or paste

    // On the text page the entries' keys work in the text area; Ctrl+Del empties it.
    Window().ShowTextPage();
    QTest::keyClick(text, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(text->toPlainText().isEmpty());
    // The clipboard still holds "x" from above: Ctrl+Del empties the text without cutting it.
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("x"));
}

// A test card's number and its two tracks as a reader types them.
const QString Pan = QStringLiteral("4111111111111111");
const QString Track1 = QStringLiteral("%B4111111111111111^DOE/JOHN^2512101?");
const QString Track2 = QStringLiteral(";4111111111111111=2512101?");

// evdev codes of the digit keys: 1..9 are 2..10, 0 is 11.
int DigitKey(QChar digit) {
    // Digit 4 gives 5, the code in the line "+4 (05)" below. Zero follows nine on the keyboard and
    // needs its own case. The argument must be a digit.
    return digit == u'0' ? 11 : 1 + digit.digitValue();
}

TEST_F(KeyTestWindowTest, CardNumbersShowMaskedUnlessCardDataIsShown) {
    constexpr int Semicolon = 39, Equal = 13;
    QStringList heard;
    // The collected lines are searched at the end for 411111, digits that masking leaves readable
    // in the second track, so masked card data in the log would be found too.
    log->SetOnLog([&heard](const QString& line) { heard << line; });
    const auto click = [this](int key) {
        Send(QEvent::KeyPress, key);
        Send(QEvent::KeyRelease, key);
    };
    click(Semicolon);
    for (const QChar digit : Pan)
        click(DigitKey(digit));
    click(Equal);
    // The digit keys' lines: the first 6 and the last 4 digits show, the 6 between are starred.
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 2 * 18);
    EXPECT_EQ(lines.mid(2, 2),
              (QStringList{QStringLiteral("+4 (05)"), QStringLiteral("-4 (05)")}));
    for (int i = 6; i < 12; ++i)
        EXPECT_EQ(lines.mid(2 + 2 * i, 2),
                  (QStringList{QStringLiteral("+* (**)"), QStringLiteral("-* (**)")}));
    EXPECT_EQ(lines.at(2 + 2 * 12), QStringLiteral("+1 (02)"));
    SaveScreenshot(Window(), QStringLiteral("KeyTestCardNumber"));

    auto* show = Window().findChild<QCheckBox*>();
    ASSERT_TRUE(show);
    EXPECT_EQ(show->text(), QStringLiteral("Show card &data"));
    EXPECT_FALSE(show->isChecked());
    // The click goes to the left edge, onto the box itself. A wide check box does not react in the
    // empty space past its caption.
    QTest::mouseClick(show, Qt::LeftButton, {}, QPoint(4, show->height() / 2));
    EXPECT_EQ(Lines().at(2 + 2 * 8), QStringLiteral("+1 (02)"));
    // Every opening hides the card data again.
    Trigger(TCommand::KeyboardTest);
    EXPECT_FALSE(show->isChecked());
    EXPECT_EQ(Lines(), lines);

    // The text page: what the memo shows, and so what is copied, is masked.
    Window().ShowTextPage();
    QPlainTextEdit* text = Memo("text");
    QTest::keyClicks(text, Track1);
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, Track2);
    // TypedText keeps the clear text, while the memo holds the masked form.
    EXPECT_EQ(Window().TypedText(), Track1 + u'\n' + Track2);
    // In each line the start and end signs stay, with six characters after the first and four
    // before the last. Track 1 keeps "B41111", where the B counts as one of the six, and "2101".
    // Stars replace the rest one for one, so the length does not change.
    EXPECT_EQ(text->toPlainText(),
              QStringLiteral("%B41111************************2101?\n;411111**************2101?"));
    SaveScreenshot(Window(), QStringLiteral("KeyTestCardData"));
    text->selectAll();
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text->toPlainText());
    // Editing goes on from what is typed: a deleted character comes off the clear text.
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    // Backspace at the very end takes the closing question mark off the second track.
    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_EQ(Window().TypedText(), Track1 + u'\n' + Track2.chopped(1));
    QTest::mouseClick(show, Qt::LeftButton, {}, QPoint(4, show->height() / 2));
    EXPECT_EQ(text->toPlainText(), Window().TypedText());

    // Nothing typed reaches the log or an error report, masked or not.
    for (const QString& line : heard)
        EXPECT_FALSE(line.contains(QStringLiteral("411111"))) << line.toStdString();
    // The report is built from a message that holds the whole second track, and the card number
    // may not appear in its text.
    const TErrorReport report =
        TErrorReport::ForError(QStringLiteral("EError"), QStringLiteral("Track: ") + Track2);
    EXPECT_FALSE(report.Text().contains(Pan));
    // The callback refers to the local list, which ends with this test, so it has to be taken off
    // here.
    log->SetOnLog({});
}

TEST_F(KeyTestWindowTest, WhatAReaderSendsBetweenItsPrefixAndSuffixIsMasked) {
    // The letters are A to L in order, twelve keys. With six shown at the start and four at the
    // end, only G and H are starred.
    constexpr int F1 = 59, F2 = 60, Letters[] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38};
    Trigger(TCommand::New);
    TMSRTrack& track = *Layout().CurrentLayer()->MSR()->Tracks()->Items(0);
    // The macros mark where card data begins and ends: F1 pressed and released opens it, F2 closes
    // it. Both are set before the window is opened again.
    track.Prefix()->SetText(QStringLiteral("+F1 -F1"));
    track.Suffix()->SetText(QStringLiteral("+F2 -F2"));
    Window().Open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    const auto click = [this](int key) {
        Send(QEvent::KeyPress, key);
        Send(QEvent::KeyRelease, key);
    };
    click(F1);
    for (const int key : Letters)
        click(key);
    click(F2);
    // This A comes after the suffix, so it is ordinary typing and has to show in clear.
    Send(QEvent::KeyPress, Letters[0]);
    const QStringList lines = Lines();
    // Two lines for the prefix key, 24 for the letters, two for the suffix key and one for the
    // last press make 29.
    ASSERT_EQ(lines.size(), 2 + 24 + 2 + 1);
    QStringList names;
    // Only the part before the first blank is compared, so scan codes and button names after it do
    // not matter.
    for (const QString& line : lines)
        names << line.section(u' ', 0, 0);
    EXPECT_EQ(names, (QStringList{QStringLiteral("+F1"), QStringLiteral("-F1")} +
                      QStringLiteral("+A -A +B -B +C -C +D -D +E -E +F -F +* -* +* -* +I -I +J -J "
                                     "+K -K +L -L +F2 -F2 +A")
                          .split(u' ')));
}

TEST_F(MainWindowTest, DevicesSupportedListsTheModelsAndPrintsTheChosenOnesParameters) {
    int shown = 0;
    // The checks run in this callback while the dialog exists. The counter, compared with 1 at the
    // end, proves that they ran, as a dialog that never opened would pass unnoticed.
    modal = [&shown, this](QDialog& dialog) {
        ++shown;
        auto& devices = static_cast<TfmDevices&>(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Device list"));
        auto* list = dialog.findChild<QListWidget*>();
        const TKeyboards& keyboards = manager->Keyboards();
        // By name, numbers as numbers: KB-40, KB-60W, KB-64, KB-120, KB-128.
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        EXPECT_EQ(names.size(), keyboards.Count());
        QStringList prefixes;
        for (const QString& name : names)
            prefixes << name.section(QLatin1Char(' '), 0, 0);
        // Sorted as plain text, KB-120 and KB-128 would come before KB-40.
        EXPECT_EQ(prefixes, (QStringList{QStringLiteral("KB-40"), QStringLiteral("KB-60W"),
                                         QStringLiteral("KB-64"), QStringLiteral("KB-120"),
                                         QStringLiteral("KB-128")}));
        // The window was created with model 2, and the list opens on that model. Each row carries
        // its model's ID under UserRole.
        EXPECT_EQ(list->currentItem()->data(Qt::UserRole).toInt(), 2);
        EXPECT_EQ(devices.ParamLines(), KeyboardParamLines(keyboards.ItemByID(2)->Params()));
        // Shown, with its events handled, the dialog gets its final layout; the widths measured
        // below would mean little before that.
        dialog.show();
        QCoreApplication::processEvents();
        // No model name and no parameter line is cut.
        for (const QString& name : names)
            EXPECT_LE(list->fontMetrics().horizontalAdvance(name) + 8, list->viewport()->width())
                << name.toStdString();
        auto* params = dialog.findChild<QPlainTextEdit*>();
        EXPECT_TRUE(dialog.rect().contains(params->geometry())) << "the window cuts the parameters";
        EXPECT_TRUE(dialog.rect().contains(list->geometry()));
        for (int i = 0; i < list->count(); ++i) {
            // Choosing a row changes the parameter lines, so the lines of each model are measured,
            // not just those of the first one shown.
            list->setCurrentRow(i);
            for (const QString& line : devices.ParamLines())
                EXPECT_LE(params->fontMetrics().horizontalAdvance(line),
                          params->viewport()->width())
                    << line.toStdString();
        }
        list->setCurrentRow(0);
        SaveScreenshot(dialog, QStringLiteral("DeviceList"));
        dialog.hide();
        // The rows are ordered by name, so the ID is read from the row and not taken from its
        // position.
        const int firstID = list->item(0)->data(Qt::UserRole).toInt();
        EXPECT_EQ(devices.ParamLines(), KeyboardParamLines(keyboards.ItemByID(firstID)->Params()));
        return int(QDialog::Accepted);
    };
    CreateMain(2);
    Trigger(TCommand::DevicesSupported);
    EXPECT_EQ(shown, 1);
}

TEST(KeyboardParamLinesTest, GroupsInBracketsAndLeavesIndentedTwoBlanksPerLevel) {
    TKeyboardParams params;
    TKeyboardParam* keys = params.Add();
    keys->SetName(QStringLiteral("Keys"));
    TKeyboardParam* count = keys->Params().Add();
    count->SetName(QStringLiteral("Count"));
    count->SetValue(QStringLiteral("84"));
    TKeyboardParam* reader = params.Add();
    reader->SetName(QStringLiteral("Reader"));
    reader->SetValue(QStringLiteral("3 tracks"));
    // Keys has a child and becomes a heading in brackets without indent. Its child Count lies one
    // level deeper and gets four blanks, while Reader, a leaf at the top level, gets two.
    EXPECT_EQ(KeyboardParamLines(params),
              (QStringList{QStringLiteral("[Keys]"), QStringLiteral("    Count: 84"),
                           QStringLiteral("  Reader: 3 tracks")}));
}

} // namespace
