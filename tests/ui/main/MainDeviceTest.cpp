/*
 * Runs the main window's device commands against a simulated keyboard and checks the keyboard's
 * memory, the questions asked, the status bar and the message window. A command starts a job on a
 * worker thread and returns, so each test waits for the job's end before it looks at results. To
 * act in the middle of a transfer, a test sets a hold first, starts the command, waits for a sign
 * that the worker has begun, acts and then sets `release`. Answers to questions are scripted
 * before the command that asks them.
 */
#include "DeviceFixture.h"
#include "DialogButtons.h"
#include "MainFixture.h"
#include "Screenshots.h"
#include "app/gui/SimulatorDeviceSource.h"
#include "manager/ImageSize.h"
#include "model/LayoutDiff.h"
#include "ui/device/ProgressWindow.h"
#include "ui/editors/EditorDialogs.h"
#include "ui/editors/fmuKey.h"
#include "ui/editors/fmuNotes.h"
#include "ui/grid/KeyGrid.h"
#include "ui_KeyDialog.h"
#include "ui_NotesDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTest>
#include <atomic>
#include <thread>

namespace {

using Question = TScriptedPrompt::TQuestionType;

const QString FirmwareQuestion =
    QStringLiteral("Keyboard firmware need to be updated.\nUpdate it now?");
const QString StopQuestion = QStringLiteral("Operation is in progress. Cancel operation?");

// The main window with a simulated KB-64 as its second device, chosen in the device list. The
// keyboard's waits and the progress tracker run on the simulator's clock.
class MainDeviceTest : public MainWindowTest {
protected:
    // A test that stops early may leave the worker in a hold; releasing it first lets the job end
    // while the base class takes the window down.
    void TearDown() override {
        release = true;
        MainWindowTest::TearDown();
    }

    // Builds the simulator, the source that offers it and the progress tracker on one shared
    // clock, then the main window, and at last picks the keyboard as a user would. A failed check
    // here leaves only this helper, not the test that called it.
    void CreateWithKeyboard(const TSimState& state) {
        simulator = std::make_shared<TKeyboardSimulator>(clock, state);
        source = std::make_shared<TTestDeviceSource>(simulator);
        progress = std::make_unique<TProgress>([this] { return clock->NowMs(); });
        CreateMain(
            1, [this] { return source; }, progress.get());
        // The driver has to follow the simulator's clock as well; that clock moves when it is told
        // to, not with real time.
        manager->KeyboardDriver().SetClock(std::make_shared<TSharedSimClock>(clock));
        QComboBox* list = main->DeviceList();
        ASSERT_EQ(list->count(), 2);
        list->setCurrentIndex(1);
        // Setting the index from code does not emit `activated`, which Qt keeps for the user's own
        // choice, so it is emitted by hand. Index 1 in the list is device number 2.
        emit list->activated(1);
        ASSERT_EQ(manager->CurrentDeviceID(), 2);
    }

    // Changes the version the keyboard reports and leaves its program memory as it was; a test
    // that needs both to agree sets the memory itself.
    static TSimState WithProgram(int major, int minor) {
        TSimState state = Kb64State();
        state.ProgramInfo.MajorVersion = static_cast<uint8_t>(major);
        state.ProgramInfo.MinorVersion = static_cast<uint8_t>(minor);
        return state;
    }

    // The worker stops at the next memory write, after moving the clock on so the transfer
    // has visibly begun, until `release` is set.
    void HoldNextWrite() {
        // The flags are set before the tap, so the worker cannot meet the new tap with values from
        // an earlier hold.
        held = false;
        release = false;
        source->device->tap = [this](int, const QByteArray& payload) {
            // The order matters: other exchanges return before they touch `held`, so the hold is
            // kept for a write. The exchange gives back the old value, so the first write finds
            // false and stops, and later ones find true and pass.
            if (!TTappedDevice::IsWrite(payload) || held.exchange(true))
                return;
            clock->Advance(1500);
            // Sleeps in real time, since the simulated clock stands still while the worker is
            // held.
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
    }

    // The worker stops at its next exchange with the keyboard until `release` is set.
    void HoldNextExchange() {
        held = false;
        release = false;
        // Unlike the hold on a write, this takes whatever exchange comes first, so the worker
        // stops before a transfer has started. `held` turning true tells the test that the worker
        // is there.
        source->device->tap = [this](int, const QByteArray&) {
            if (held.exchange(true))
                return;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
    }

    QString Status() const { return main->statusBar()->currentMessage(); }

    // Waits with the event loop running, so that the worker's messages and questions reach the
    // window. The limit of 60000 ms is real time; when it is exceeded, only this helper is left
    // and the test goes on.
    void WaitForJob() const {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !main->JobRunning(); }, 60000));
    }

    QByteArray LayoutMemory() const { return simulator->State().LayoutMemory; }
    // True when every byte is zero, which is how the simulated keyboard starts out and how it
    // stays when a write is refused.
    bool MemoryBlank() const { return LayoutMemory().count('\0') == LayoutMemory().size(); }

    // Shared by the simulator, the driver and the progress tracker, so that all of them see the
    // same time.
    std::shared_ptr<TManualSimClock> clock = std::make_shared<TManualSimClock>();
    std::shared_ptr<TKeyboardSimulator> simulator;
    std::shared_ptr<TTestDeviceSource> source;
    // Handed to the main window as a bare pointer, so it has to stay alive for as long as that
    // window uses it.
    std::unique_ptr<TProgress> progress;
    // Both flags are atomic because the worker and the test's thread use them at the same time.
    std::atomic<bool> held{false};
    // Starts as true, so nothing is held unless a test asks for it.
    std::atomic<bool> release{true};
};

TEST_F(MainWindowTest, ADeviceListWithOneEntryIsShownButDisabled) {
    CreateMain();
    QComboBox* list = main->DeviceList();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), QStringLiteral("1. PS/2 keyboard by Morvena"));
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_FALSE(list->isEnabled());
    // Looking for devices again has to replace the entry, not add a second one.
    Trigger(TCommand::UpdateDevices);
    EXPECT_EQ(list->count(), 1);
}

TEST_F(MainWindowTest, AJobThatFailsBeforeAnyTransferShowsItsErrorOnly) {
    CreateMain();
    Trigger(TCommand::ReadLayout);
    EXPECT_FALSE(Action(TCommand::New)->isEnabled()); // every command waits for the job
    ASSERT_TRUE(QTest::qWaitFor([this] { return !main->JobRunning(); }, 60000));
    EXPECT_TRUE(Action(TCommand::New)->isEnabled());
    ASSERT_EQ(prompt.Questions().size(), 1);
    EXPECT_EQ(prompt.Questions().first().Type, Question::Error);
    // Only the beginning is compared, as the message goes on after this sentence.
    EXPECT_TRUE(prompt.Questions().first().Text.startsWith(
        QStringLiteral("Keyboard driver is not installed.")));
    EXPECT_FALSE(main->ProgressWindow().isVisible());
    EXPECT_TRUE(main->Documents().isEmpty());
}

// The keyboard's errors come with what to do about them; the message window and the log keep
// the error alone.
TEST_F(MainDeviceTest, DeviceErrorsSayWhatToDo) {
    // Each case sets a fault on the simulator and names the error alone and the advice apart,
    // because the two are shown together in one place and not in the others.
    const struct {
        std::function<void(TKeyboardSimulator&)> fault;
        QString error;
        QString advice;
    } cases[] = {
        {[](TKeyboardSimulator& sim) { sim.DamageChecksums(1000); }, QStringLiteral("CRC error"),
         QStringLiteral("The keyboard's answer was damaged: check the cable, then unplug the "
                        "keyboard and plug it in again.")},
        {[](TKeyboardSimulator& sim) { sim.ResizeAnswers(-1, 1000); },
         QStringLiteral("Invalid frame length"),
         QStringLiteral("The keyboard's answer was damaged: check the cable, then unplug the "
                        "keyboard and plug it in again.")},
        {[](TKeyboardSimulator& sim) { sim.AnswerDeviceError(8, 1000); },
         QStringLiteral("00000008, Command is not supported by device"),
         QStringLiteral("The keyboard's firmware does not know this command: update it with "
                        "Device, Update keyboard firmware.")},
    };
    CreateWithKeyboard(Kb64State());
    for (const auto& c : cases) {
        // A fresh prompt and an empty message window for each case, so that the single question
        // and the logged line belong to this fault.
        prompt = {};
        main->MessageWindow().ClearMessages();
        c.fault(*simulator);
        Trigger(TCommand::ReadLayout);
        WaitForJob();
        ASSERT_EQ(prompt.Questions().size(), 1) << c.error.toStdString();
        EXPECT_EQ(prompt.Questions().first().Type, Question::Error);
        EXPECT_EQ(prompt.Texts().first(), c.error + QLatin1Char('\n') + c.advice);
        EXPECT_EQ(Status(), c.error);
        EXPECT_TRUE(MessageLines().contains(QStringLiteral("Error: ") + c.error))
            << MessageLines().join(QLatin1Char('\n')).toStdString();
        // Each fault is taken back before the next is set; otherwise a case could fail with the
        // error of the one before it.
        simulator->DamageChecksums(0);
        simulator->ResizeAnswers(0, 0);
        simulator->AnswerDeviceError(0, 0);
    }
}

TEST_F(MainDeviceTest, FirmwareOlderThan28IsOfferedAnUpdateBeforeTheWrite) {
    const struct {
        int major;
        int minor;
        bool asked;
    } cases[] = {{2, 7, true}, {2, 8, false}, {3, 0, false}};
    // The cases lie on both sides of the limit: 2.7 is asked about, while 2.8 itself and 3.0 are
    // written without the question.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        CreateWithKeyboard(WithProgram(c.major, c.minor));
        Trigger(TCommand::New);
        // An answer is scripted only where the question is expected, so that none is left over for
        // the next round.
        if (c.asked)
            prompt.AnswerButton(QMessageBox::No);
        // The prompt keeps its questions from round to round, so only those from here on count for
        // this version.
        const qsizetype before = prompt.Questions().size();
        Trigger(TCommand::WriteLayout);
        WaitForJob();
        const bool asked = prompt.Texts().mid(before).contains(FirmwareQuestion);
        EXPECT_EQ(asked, c.asked);
        if (asked) {
            EXPECT_EQ(prompt.Questions().last().Title, QStringLiteral("Attention"));
        }
        // Declining the update writes nothing.
        EXPECT_EQ(MemoryBlank(), c.asked);
        // The window and the manager go before the next round replaces the simulator, the source
        // and the progress tracker they were made with.
        main.reset();
        manager.reset();
    }
}

TEST_F(MainDeviceTest, AgreeingToTheFirmwareUpdateOpensTheProgramsFolder) {
    CreateWithKeyboard(WithProgram(2, 7));
    Trigger(TCommand::New);
    prompt.AnswerButton(QMessageBox::Yes);
    // No file is chosen, so the update ends at its file dialog and the memory checked below stays
    // blank.
    prompt.AnswerOpenFile(std::nullopt);
    Trigger(TCommand::WriteLayout);
    WaitForJob();
    ASSERT_EQ(prompt.Questions().size(), 2);
    const auto& dialog = prompt.Questions().at(1);
    EXPECT_EQ(dialog.Type, Question::OpenFile);
    EXPECT_EQ(dialog.Filters, (QStringList{QStringLiteral("Keyboard program (*.prg)"),
                                           QStringLiteral("All files (*.*)")}));
    EXPECT_TRUE(dialog.FileName.contains(QStringLiteral("Programs")));
    // The folder is shipped, with a README that says where keyboard programs come from.
    EXPECT_TRUE(QFileInfo::exists(QDir(dialog.FileName).filePath(QStringLiteral("README"))))
        << dialog.FileName.toStdString();
    EXPECT_TRUE(dialog.Title.contains(QStringLiteral("KB-64")));
    EXPECT_TRUE(MemoryBlank());
}

TEST_F(MainDeviceTest, WriteAndReadALayoutWithTheProgressWindowThenACancelLeavesNoLayout) {
    CreateWithKeyboard(Kb64State());
    Trigger(TCommand::New);
    // Kept to show later that reading opens another document and does not fill this one.
    TfmDoc* written = Doc();
    // One key on the first layer and one on the third, at different cells, so the round trip
    // covers more than the shown layer.
    Key(Layout(), 0, 3, 4)->SetKeyType(ktMacros);
    Key(Layout(), 0, 3, 4)->PressCodes()->SetText(QStringLiteral("+A -A"));
    Key(Layout(), 2, 8, 8)->SetKeyType(ktMacros);
    Key(Layout(), 2, 8, 8)->PressCodes()->SetText(QStringLiteral("+B -B"));

    // Without the hold the write could be over before the progress window is seen.
    HoldNextWrite();
    Trigger(TCommand::WriteLayout);
    // The window stays usable while the job runs; the documents wait for its end.
    ASSERT_TRUE(QTest::qWaitFor([this] { return main->ProgressWindow().isVisible(); }, 60000));
    EXPECT_FALSE(Action(TCommand::WriteLayout)->isEnabled());
    EXPECT_FALSE(main->DeviceList()->isEnabled());
    release = true;
    WaitForJob();
    EXPECT_FALSE(main->ProgressWindow().isVisible());
    EXPECT_TRUE(prompt.Questions().isEmpty())
        << prompt.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(MemoryBlank());
    // What happened, in the status bar and the message window.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Layout written to 2\\. Virtual keyboard and "
                                                  "verified, \\d{1,3}(,\\d{3})* bytes in "
                                                  "\\d+\\.\\d s$"))
                    .match(Status())
                    .hasMatch())
        << Status().toStdString();
    EXPECT_TRUE(MessageLines().contains(Status()));

    Trigger(TCommand::ReadLayout);
    WaitForJob();
    EXPECT_EQ(Status(), QStringLiteral("Layout read from 2. Virtual keyboard into Layout 2"));
    ASSERT_EQ(main->Documents().size(), 2);
    EXPECT_NE(Doc(), written);
    EXPECT_EQ(Doc()->windowTitle(), QStringLiteral("Layout 2"));
    EXPECT_EQ(Key(Layout(), 0, 3, 4)->PressCodes()->GetText(), QStringLiteral("+A -A"));
    EXPECT_EQ(Key(Layout(), 2, 8, 8)->PressCodes()->GetText(), QStringLiteral("+B -B"));
    // Reading is the new document's first step; taking it back leaves the keyboard alone.
    EXPECT_EQ(Action(TCommand::Undo)->text(), QStringLiteral("Undo Read layout"));
    // Undo works on the document alone, so no job may start from it.
    Trigger(TCommand::Undo);
    EXPECT_FALSE(main->JobRunning());
    EXPECT_TRUE(Key(Layout(), 0, 3, 4)->PressCodes()->IsEmpty());
    Trigger(TCommand::Redo);
    EXPECT_EQ(Key(Layout(), 0, 3, 4)->PressCodes()->GetText(), QStringLiteral("+A -A"));

    // Stopping a write half way: no error, and a keyboard without a layout. The keyboard holds
    // this layout already: a change gives the write pages to write.
    Key(Layout(), 0, 3, 4)->PressCodes()->SetText(QStringLiteral("+C -C"));
    HoldNextWrite();
    Trigger(TCommand::WriteLayout);
    ASSERT_TRUE(QTest::qWaitFor([this] { return main->ProgressWindow().isVisible(); }, 60000));
    // The question comes up inside the click below, so its answer has to be ready. The click
    // happens while the worker is held, so the stop is asked for before the write can go on.
    prompt.AnswerButton(QMessageBox::Yes);
    ClickCancel(main->ProgressWindow()); // its Stop button
    release = true;
    WaitForJob();
    // The whole list is compared: neither the earlier write and read nor the cancel itself may
    // have asked or reported anything else.
    EXPECT_EQ(prompt.Texts(), QStringList{StopQuestion});
    // A cancel is said, as what the user asked for, and is no error.
    EXPECT_EQ(Status(), QStringLiteral("Cancelled"));
    EXPECT_TRUE(MessageLines().contains(QStringLiteral("Cancelled")));
    for (const QString& line : MessageLines())
        EXPECT_FALSE(line.contains(QStringLiteral("aborted"))) << line.toStdString();

    // The broken-off write has to leave a keyboard that says it has no layout, rather than one
    // that hands out half of it. No document is made for it either.
    Trigger(TCommand::ReadLayout);
    WaitForJob();
    EXPECT_EQ(prompt.Texts().last(), QStringLiteral("Keyboard has no layout"));
    EXPECT_EQ(main->Documents().size(), 2);
}

TEST_F(MainDeviceTest, AnInvalidLayoutIsWrittenOnlyWhenTheUserAgrees) {
    CreateWithKeyboard(Kb64State());
    Trigger(TCommand::New);
    Key(Layout(), 0, 1, 1)->SetKeyType(ktMacros);
    // A press without its release makes the sequence invalid.
    Key(Layout(), 0, 1, 1)->PressCodes()->SetText(QStringLiteral("+A"));
    prompt.AnswerButton(QMessageBox::No);
    // Asked once the keyboard has told about itself, as every refusal is.
    Trigger(TCommand::WriteLayout);
    WaitForJob();
    ASSERT_EQ(prompt.Questions().size(), 1);
    EXPECT_EQ(prompt.Questions().first().Text,
              QStringLiteral("Layout has invalid scancode sequence.\nWrite layout?"));
    EXPECT_TRUE(MemoryBlank());
    EXPECT_EQ(prompt.Questions().first().Kind, TPromptKind::Warning);

    // The same document is written again, so the answer is the one thing that differs from the
    // refused attempt.
    prompt.AnswerButton(QMessageBox::Yes);
    Trigger(TCommand::WriteLayout);
    WaitForJob();
    EXPECT_FALSE(MemoryBlank());
}

TEST_F(MainDeviceTest, MemoryFilesGoThroughTheirDialogs) {
    CreateWithKeyboard(Kb64State());
    Trigger(TCommand::New);
    Trigger(TCommand::WriteLayout);
    WaitForJob();
    const QByteArray memory = LayoutMemory();

    // The name has no extension; the file read back below is "dump.bin", so the command has added
    // it.
    prompt.AnswerSaveFile(TFileChoice{FilePath(QStringLiteral("dump")), 1});
    Trigger(TCommand::ReadLayoutToFile);
    WaitForJob();
    EXPECT_EQ(prompt.Questions().first().Filters,
              QStringList{QStringLiteral("Tastix image (*.bin)")});
    // A name for what is read, never the folder's.
    EXPECT_TRUE(prompt.Questions().first().FileName.endsWith(
        QStringLiteral("/Virtual keyboard layout.bin")))
        << prompt.Questions().first().FileName.toStdString();
    QFile dump(FilePath(QStringLiteral("dump.bin")));
    EXPECT_EQ(Status(), QStringLiteral("Memory read into ") + dump.fileName());
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    EXPECT_EQ(dump.readAll(), memory);

    // The state is a copy, so it is blanked and then set back. With the memory empty, the
    // comparison after the write shows that the bytes came from the file.
    TSimState blank = simulator->State();
    blank.LayoutMemory.fill('\0');
    simulator->SetState(blank);
    prompt.AnswerOpenFile(TFileChoice{dump.fileName(), 1});
    Trigger(TCommand::WriteLayoutFromFile);
    WaitForJob();
    EXPECT_EQ(prompt.Questions().last().Filters.size(), 2);
    // For opening, the dialog starts in a folder with no file name filled in.
    EXPECT_TRUE(prompt.Questions().last().FileName.endsWith(QLatin1Char('/')));
    EXPECT_EQ(LayoutMemory(), memory);
    EXPECT_EQ(Status(),
              QStringLiteral("Memory written to 2. Virtual keyboard from ") + dump.fileName());
}

TEST_F(MainDeviceTest, LoaderAndWorkModeSwitchTheKeyboard) {
    CreateWithKeyboard(Kb64State());
    // The loader comes first, so that the switch back to the program is a real change.
    Trigger(TCommand::LoaderMode);
    WaitForJob();
    EXPECT_EQ(simulator->AppMode(), smLoader);
    EXPECT_EQ(Status(), QStringLiteral("Keyboard switched to the loader"));
    Trigger(TCommand::WorkMode);
    WaitForJob();
    EXPECT_EQ(simulator->AppMode(), smProgram);
    EXPECT_EQ(Status(), QStringLiteral("Keyboard switched to its program"));
    EXPECT_TRUE(prompt.Questions().isEmpty());
}

TEST_F(MainDeviceTest, PlayDuringAWriteIsRefusedAtOnceAndThePlayButtonsWaitForItsEnd) {
    CreateWithKeyboard(Kb64State());
    Trigger(TCommand::New);
    TfmKeyDlg& key = main->Editors().KeyDialog();
    QWidget* play = key.Form().playButton;
    QWidget* test = main->Editors().Notes().Form().testButton;
    // The key dialog needs notes to play, or the later successful play would have nothing to send.
    key.Form().notesEdit->setText(QStringLiteral("C1;10;5"));
    HoldNextWrite();
    Trigger(TCommand::WriteLayout);
    ASSERT_TRUE(QTest::qWaitFor([this] { return main->ProgressWindow().isVisible(); }, 60000));
    EXPECT_FALSE(play->isEnabled());
    EXPECT_FALSE(test->isEnabled());
    // Asked all the same, the play is refused there and then: nothing waits for the write.
    EXPECT_FALSE(main->Run([&] { key.PlayNotes(); }));
    EXPECT_EQ(prompt.Texts().last(), QStringLiteral("Executing writing layout"));
    EXPECT_FALSE(play->isEnabled());
    EXPECT_TRUE(main->JobRunning());
    release = true;
    WaitForJob();
    EXPECT_TRUE(play->isEnabled());
    EXPECT_TRUE(test->isEnabled());
    EXPECT_TRUE(simulator->Melodies().isEmpty());
    // The single text is the refusal above; the write itself has ended without a message.
    EXPECT_EQ(prompt.Texts().size(), 1);

    // The same call is accepted once the write has ended, so it was the running job that stood in
    // its way.
    EXPECT_TRUE(main->Run([&] { key.PlayNotes(); }));
    WaitForJob();
    EXPECT_EQ(simulator->Melodies().size(), 1);
}

TEST_F(MainDeviceTest, TheKeyboardGetsWhatTheDocumentHeldAtF5WhateverIsEditedMeanwhile) {
    CreateWithKeyboard(Kb64State());
    Trigger(TCommand::New);
    Trigger(TCommand::CreateTestLayout);
    // A copy with the key count and program version that this keyboard reports, 64 keys and
    // program 3.0, because the image written is made for the keyboard and not for the bare
    // document.
    TKBLayout atF5;
    atF5.Assign(Layout());
    atF5.SetKeyCount(64);
    atF5.SetProgramVersion(0x0300);
    const QByteArray expected = manager->GetBinFormat(0x0300).SaveToText(atF5);

    // Edited (as the key dialog does) while the worker is at its first exchange.
    HoldNextExchange();
    Trigger(TCommand::WriteLayout);
    // Editing before the worker has reached the keyboard would not show that the layout was taken
    // when the command was given.
    ASSERT_TRUE(QTest::qWaitFor([this] { return held.load(); }, 60000));
    Key(Layout(), 0, 1, 1)->SetKeyType(ktMacros);
    Key(Layout(), 0, 1, 1)->PressCodes()->SetText(QStringLiteral("+B -B"));
    release = true;
    WaitForJob();
    EXPECT_TRUE(prompt.Questions().isEmpty())
        << prompt.Texts().join(QLatin1Char('\n')).toStdString();
    // The keyboard's memory may be longer than the image, so only the image's own length is
    // compared.
    EXPECT_EQ(LayoutMemory().left(expected.size()), expected);
    // The edit stays in the document, for the next write.
    EXPECT_EQ(Key(Layout(), 0, 1, 1)->PressCodes()->GetText(), QStringLiteral("+B -B"));
    EXPECT_EQ(Layout().KeyCount(), 64);
}

TEST_F(MainDeviceTest, ALayoutForAnotherModelIsWrittenOnlyWhenTheUserAgrees) {
    CreateWithKeyboard(Kb64State());
    Trigger(TCommand::New);
    // Model 5 has 128 keys and the simulated keyboard 64, so both the type and the count differ
    // and the question names them.
    Layout().SetKeyboard(manager->Keyboards().ItemByID(5));
    prompt.AnswerButton(QMessageBox::No);
    Trigger(TCommand::WriteLayout);
    WaitForJob();
    ASSERT_EQ(prompt.Questions().size(), 1);
    EXPECT_EQ(prompt.Questions().first().Text,
              QStringLiteral("The layout is for KB-128 (type 5, 128 keys); the keyboard reports "
                             "type 1 with 64 keys: keys beyond 64 are not written. Write "
                             "anyway?"));
    EXPECT_EQ(prompt.Questions().first().Kind, TPromptKind::Warning);
    EXPECT_TRUE(MemoryBlank());

    prompt.AnswerButton(QMessageBox::Yes);
    Trigger(TCommand::WriteLayout);
    WaitForJob();
    EXPECT_FALSE(MemoryBlank());
}

TEST_F(MainDeviceTest, AFirmwareUpdateNamesKeyboardProgramAndFileBeforeItWrites) {
    CreateWithKeyboard(Kb64State());
    const QString program = FilePath(QStringLiteral("new.prg"));
    const QByteArray bytes(1000, '\x5A');
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closed before the update reads it, so that all bytes have reached the file.
    file.close();
    const QString question =
        QStringLiteral("Update the firmware of 2. Virtual keyboard (program 3.0) from %1?")
            .arg(program);
    // No comes first: after a Yes the memory would hold these bytes, and a refusal could no longer
    // be told from an update.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        prompt.AnswerOpenFile(TFileChoice{program, 1});
        prompt.AnswerButton(answer);
        Trigger(TCommand::UpdateFirmware);
        WaitForJob();
        EXPECT_EQ(prompt.Texts().last(), question);
        EXPECT_EQ(prompt.Questions().last().Kind, TPromptKind::Warning);
        // The memory has to begin with the file's bytes exactly when the answer was Yes; one
        // comparison serves both rounds.
        EXPECT_EQ(simulator->State().ProgramMemory.left(bytes.size()) == bytes,
                  answer == QMessageBox::Yes);
    }
    EXPECT_EQ(Status(), QStringLiteral("Firmware of 2. Virtual keyboard updated from ") + program);
}

TEST_F(MainDeviceTest, AnUpdateToAProgramOfAnotherImageOffersToRewriteTheLayout) {
    TSimState state = WithProgram(2, 8);
    // The program memory is made to agree with the reported version, so the keyboard starts as a
    // consistent 2.8 one.
    state.ProgramMemory = TSimState::ProgramImage(2, 8, state.ProgramMemory.size());
    CreateWithKeyboard(state);
    Trigger(TCommand::New);
    // Written under program 2.8, the layout is stored in the 2.8 image, which is what the question
    // below is about.
    Trigger(TCommand::WriteLayout);
    WaitForJob();
    const QString program = FilePath(QStringLiteral("program30.prg"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(TSimState::ProgramImage(3, 0, 2000));
    file.close();
    const QString question = QStringLiteral(
        "Program 3.0 reads layouts in the 3.0 image, and the keyboard holds its layout in the "
        "2.8 image.\nRewrite the layout in the 3.0 image?");

    // Declined: the keyboard keeps the layout its new program does not read.
    prompt.AnswerOpenFile(TFileChoice{program, 1});
    // The answers are used in order: Yes to the update itself, then No to rewriting the layout.
    prompt.AnswerButton(QMessageBox::Yes);
    prompt.AnswerButton(QMessageBox::No);
    Trigger(TCommand::UpdateFirmware);
    WaitForJob();
    EXPECT_EQ(prompt.Texts().last(), question);
    EXPECT_EQ(Status(), QStringLiteral("The keyboard's layout is left in the 2.8 image, which "
                                       "program 3.0 does not read"));
    EXPECT_FALSE(simulator->LayoutValid());

    // Agreed: the layout is rewritten and verified.
    prompt.AnswerOpenFile(TFileChoice{program, 1});
    prompt.AnswerButton(QMessageBox::Yes);
    prompt.AnswerButton(QMessageBox::Yes);
    Trigger(TCommand::UpdateFirmware);
    WaitForJob();
    // The second wait is for the rewrite, which may start as a job of its own once the update's
    // job has ended.
    WaitForJob();
    EXPECT_EQ(prompt.Texts().last(), question);
    EXPECT_EQ(Status(), QStringLiteral("Layout rewritten in the 3.0 image and verified"));
    EXPECT_TRUE(simulator->LayoutValid());
    // One backup of the program for each of the two updates; the declined rewrite does not change
    // that count.
    EXPECT_EQ(QDir(FilePath(QStringLiteral("Backups")))
                  .entryList({QStringLiteral("*.prg")}, QDir::Files)
                  .size(),
              2);
}

TEST_F(MainDeviceTest, TheStatusBarShowsTheImageSizeAgainstTheKeyboardMemory) {
    // A keyboard with 256 bytes of layout memory, less than the image of even a new layout takes.
    CreateWithKeyboard(Kb64State(256));
    Trigger(TCommand::New);
    // Asked for directly, so that the text is up to date when it is read.
    Doc()->RefreshImageSize();
    static const QRegularExpression alone(QStringLiteral("^Image: (\\d+) bytes$"));
    const QRegularExpressionMatch size = alone.match(Doc()->ImageText());
    ASSERT_TRUE(size.hasMatch()) << Doc()->ImageText().toStdString();
    const int bytes = size.captured(1).toInt();
    EXPECT_EQ(bytes, ImageSize::Of(*manager, Layout()));
    // No job has run yet, so there is no memory size to compare with and the image cannot count as
    // too large.
    EXPECT_FALSE(Doc()->ImageTooLarge());

    // Any job tells the keyboard's memory: this one is too small for the layout.
    prompt.AnswerSaveFile(TFileChoice{FilePath(QStringLiteral("memory")), 1});
    Trigger(TCommand::ReadLayoutToFile);
    WaitForJob();
    Doc()->RefreshImageSize();
    // The same byte count as before, now set against the 256 bytes and written with the locale's
    // digit grouping.
    EXPECT_EQ(Doc()->ImageText(), QStringLiteral("Image: %1 bytes of 256 (%2%)")
                                      .arg(QLocale().toString(bytes))
                                      .arg(ImageSize::Percent(bytes, 256)));
    EXPECT_TRUE(Doc()->ImageTooLarge());
    SaveScreenshot(*main, QStringLiteral("ImageSizeTooLarge"));
}

} // namespace

namespace {

TEST_F(MainDeviceTest, SaveBeforeUploadSavesTheLayoutFirst) {
    CreateWithKeyboard(Kb64State());
    settings->SetSaveBeforeUpload(true);
    Trigger(TCommand::New);
    // The new document has no file yet, so saving it asks for a name; the title shows it as saved
    // under "before.xml".
    prompt.AnswerSaveFile(TFileChoice{FilePath(QStringLiteral("before")), 1});
    Trigger(TCommand::WriteLayout);
    WaitForJob();
    EXPECT_TRUE(QFile::exists(FilePath(QStringLiteral("before.xml"))));
    EXPECT_EQ(Doc()->windowTitle(), QStringLiteral("before.xml"));
    EXPECT_FALSE(MemoryBlank());
}

} // namespace

namespace {

// A picture of the progress window over the main window during a write, for people to look
// at; it checks nothing itself.
TEST_F(MainDeviceTest, ScreenshotOfAWrite) {
    if (qEnvironmentVariableIsEmpty("TASTIX_SCREENSHOT_DIR"))
        GTEST_SKIP() << "TASTIX_SCREENSHOT_DIR is not set";
    CreateWithKeyboard(Kb64State());
    main->resize(1200, 800);
    Trigger(TCommand::New);
    Trigger(TCommand::CreateTestLayout);
    // The hold keeps the progress window open for as long as the pictures take.
    HoldNextWrite();
    Trigger(TCommand::WriteLayout);
    ASSERT_TRUE(QTest::qWaitFor([this] { return main->ProgressWindow().isVisible(); }, 60000));
    // Gives the windows time to paint before they are saved as pictures.
    QTest::qWait(250);
    SaveScreenshot(*main, QStringLiteral("main-writing"));
    SaveScreenshot(main->ProgressWindow(), QStringLiteral("main-progress"));
    release = true;
    WaitForJob();
}

} // namespace

namespace {

// What "tastix --simulator" offers: the system's keyboards (here none), then the Virtual keyboard,
// which takes a layout and gives it back at its own pace.
TEST_F(MainWindowTest, TheSimulatorAddsTheVirtualKeyboard) {
    // The inner source finds no keyboards, so the entry added to the list is the simulator's own
    // and does not depend on the computer running the test.
    CreateMain(1, [this] {
        return std::make_shared<TSimulatorDeviceSource>(std::make_shared<TNoKeyboardsSource>());
    });
    QComboBox* list = main->DeviceList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(1), QStringLiteral("2. Virtual keyboard"));
    EXPECT_TRUE(list->isEnabled());
    list->setCurrentIndex(1);
    emit list->activated(1);
    // The name is stored without the number that the list puts before it.
    EXPECT_EQ(settings->DeviceName(), QStringLiteral("Virtual keyboard"));
    // A KB-64 (model 1) with 32 KiB, as the command line's simulated keyboard.
    const TDeviceInfo info = manager->Driver().GetLoaderInfo();
    EXPECT_EQ(info.Model, 1);
    EXPECT_EQ(info.KeyCount, 64);
    // 32 KiB is 32 × 1024, or 32768 bytes.
    EXPECT_EQ(info.MemSize, 32768);
    // The loader was asked directly, outside a job; this puts the keyboard back into its program
    // before the jobs below use it.
    manager->Driver().SetMode(amProgram, dmData);

    Trigger(TCommand::New);
    Key(Layout(), 0, 1, 1)->SetKeyType(ktMacros);
    Key(Layout(), 0, 1, 1)->PressCodes()->SetText(QStringLiteral("+A -A"));
    Trigger(TCommand::WriteLayout);
    // Twice the usual limit, as this keyboard runs at its own pace and not on the fixture's manual
    // clock.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !main->JobRunning(); }, 120000));
    Trigger(TCommand::ReadLayout);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !main->JobRunning(); }, 120000));
    EXPECT_TRUE(prompt.Questions().isEmpty())
        << prompt.Texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(main->Documents().size(), 2);
    EXPECT_EQ(Key(Layout(), 0, 1, 1)->PressCodes()->GetText(), QStringLiteral("+A -A"));
}

} // namespace

TEST_F(MainDeviceTest, CompareWithKeyboardMarksTheKeysThatDifferUntilTheirNextEditOrWrite) {
    CreateWithKeyboard(Kb64State());
    EXPECT_EQ(Action(TCommand::CompareWithKeyboard)->shortcut(),
              QKeySequence(QStringLiteral("Shift+F5")));
    Trigger(TCommand::New);
    Key(Layout(), 0, 3, 4)->SetKeyType(ktMacros);
    Key(Layout(), 0, 3, 4)->PressCodes()->SetText(QStringLiteral("+A -A"));
    Trigger(TCommand::WriteLayout);
    WaitForJob();
    TKBLayout* written = manager->CreateLayout();
    // The layout belongs to the test; the guard deletes it on every way out, also when a failed
    // check returns early.
    const auto forget = qScopeGuard([written] { delete written; });
    // Taken after the write, so this copy stands for what the keyboard holds while the document
    // goes on changing.
    written->Assign(Layout());

    Trigger(TCommand::CompareWithKeyboard);
    WaitForJob();
    // Gives an empty string if there are no lines, so a missing message fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(MessageLines().value(0), QStringLiteral("No differences"));
    EXPECT_TRUE(Doc()->Grid().Marks().Differences.isEmpty());

    // One key changes its codes and the other its type, one field each, which makes two lines.
    Key(Layout(), 0, 3, 4)->PressCodes()->SetText(QStringLiteral("+B -B"));
    Key(Layout(), 2, 5, 5)->SetKeyType(ktGo1);
    Trigger(TCommand::CompareWithKeyboard);
    WaitForJob();
    // In the comparison's words, document first, one line per field.
    QStringList expected;
    for (const TLayoutDifference& difference : CompareLayouts(Layout(), *written, dsImage30))
        expected << difference.Text();
    ASSERT_EQ(expected.size(), 2);
    EXPECT_EQ(MessageLines().mid(0, 2), expected);
    EXPECT_TRUE(Status().contains(QStringLiteral("2 differences"))) << Status().toStdString();
    const auto& marked = Doc()->Grid().Marks().Differences;
    // The cells are compared as a set because their order does not matter. The second key lies on
    // the third layer and is marked although the first is shown.
    EXPECT_EQ(QSet<QPoint>(marked.keyBegin(), marked.keyEnd()),
              (QSet<QPoint>{QPoint(3, 4), QPoint(5, 5)}));
    EXPECT_TRUE(Doc()->Grid().CellToolTip(3, 4).contains(expected.at(0)));
    EXPECT_TRUE(Doc()->Grid().CellToolTip(5, 5).contains(expected.at(1)));

    // A double click on a line selects its key.
    QListWidget* list = main->MessageWindow().List();
    // Row 0 is the first difference, the key at column 3, row 4.
    list->setCurrentRow(0);
    main->MessageWindow().GotoButton();
    EXPECT_EQ(Layout().Selection(), (TCellRect{3, 4, 3, 4}));

    // Edited again, the key loses its mark; the other keeps its own until the next write.
    {
        // The lock's scope ends the update before the marks are read; they are expected to follow
        // the finished edit.
        const TUpdateLock lock(Layout());
        Key(Layout(), 0, 3, 4)->PressCodes()->SetText(QStringLiteral("+C -C"));
    }
    EXPECT_EQ(Doc()->Grid().Marks().Differences.keys(), QList<QPoint>{QPoint(5, 5)});
    Trigger(TCommand::WriteLayout);
    WaitForJob();
    EXPECT_TRUE(Doc()->Grid().Marks().Differences.isEmpty());
}
