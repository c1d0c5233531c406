#include "QtPrinters.h"
#include "main/MainFixture.h"
#include "support/RecoveryStore.h"
#include "ui/editors/EditorDialogs.h"
#include "ui/editors/fmuKey.h"
#include "ui/main/fmuRecovery.h"
#include "ui_KeyDialog.h"

#include <QDirIterator>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>

namespace {

// The child program of the kill test learns its recovery folder from here.
const char* const ChildVariable = "TASTIX_RECOVERY_CHILD";

// Autosave after a pause of editing, and the copies offered at the next start.
class RecoveryTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        recoveryDir = FilePath(QStringLiteral("Recovery"));
        autosaveDelay = std::chrono::milliseconds(20);
    }

    // The layout texts kept in the recovery folder.
    QStringList Copies() const {
        QStringList copies;
        QDirIterator it(recoveryDir, {QStringLiteral("*.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            copies << it.next();
        return copies;
    }
    bool WaitForCopies(int count) const {
        return QTest::qWaitFor([&] { return Copies().size() == count; }, 5000);
    }
    void TypeKeyText(const QString& text) {
        Layout().SetSelection({2, 3, 2, 3});
        Trigger(TCommand::EditKey);
        QTest::keyClicks(main->Editors().KeyDialog().Form().textEdit, text);
    }
    // Another start of the program, over the same folders; its recovery dialog gets `answer`.
    void Restart(int answer, QStringList* offered = nullptr) {
        main.reset();
        manager.reset();
        modal = [answer, offered](QDialog& dialog) {
            auto& recovery = dynamic_cast<TfmRecovery&>(dialog);
            for (int i = 0; offered && i < recovery.List()->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = recovery.List()->topLevelItem(i);
                *offered << item->text(0) + QLatin1Char('|') + item->text(1);
            }
            return answer;
        };
        CreateMain();
        recovered = main->RecoverDocuments();
    }

    // Another program over the same folder types a key's text, waits for its recovery copy,
    // and is killed with SIGKILL: no destructor runs, nothing is cleaned up.
    void KillChildAfterItsEdit() {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ChildVariable), recoveryDir);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=RecoveryTest.DISABLED_"
                                    "ChildEditsThenWaitsToBeKilled")});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray output;
        while (!output.contains("READY\n") && child.waitForReadyRead(30000))
            output += child.readAllStandardOutput();
        ASSERT_TRUE(output.contains("READY\n")) << output.toStdString();
        child.kill();
        ASSERT_TRUE(child.waitForFinished());
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
        ASSERT_EQ(Copies().size(), 1);
    }

    int recovered = -1;
};

TEST_F(RecoveryTest, AModifiedDocumentIsCopiedAfterAPauseAndTheCopyGoesWithTheChanges) {
    CreateMain();
    Trigger(TCommand::New);
    EXPECT_TRUE(Copies().isEmpty());
    TypeKeyText(QStringLiteral("Total"));
    ASSERT_TRUE(WaitForCopies(1));
    QFile copy(Copies().first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll().contains("Text=\"Total\""));

    // Saved: nothing to recover.
    prompt.AnswerSaveFile(TFileChoice{FilePath(QStringLiteral("own.xml")), 1});
    Trigger(TCommand::SaveAs);
    EXPECT_TRUE(Copies().isEmpty());
    // The recovery copy is never the user's own file.
    TypeKeyText(QStringLiteral("!"));
    ASSERT_TRUE(WaitForCopies(1));
    EXPECT_NE(Copies().first(), FilePath(QStringLiteral("own.xml")));
    // Back at the saved state: nothing to recover either.
    Trigger(TCommand::Undo);
    ASSERT_TRUE(WaitForCopies(0));

    TypeKeyText(QStringLiteral("?"));
    ASSERT_TRUE(WaitForCopies(1));
    prompt.AnswerButton(QMessageBox::No);
    Trigger(TCommand::Close);
    EXPECT_TRUE(Copies().isEmpty());
}

TEST_F(RecoveryTest, AProgramThatEndsNormallyLeavesNothingToOffer) {
    CreateMain();
    Trigger(TCommand::New);
    TypeKeyText(QStringLiteral("Total"));
    ASSERT_TRUE(WaitForCopies(1));
    Restart(TfmRecovery::Recover);
    EXPECT_EQ(recovered, 0);
    EXPECT_TRUE(QDir(recoveryDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() <= 1);
}

TEST_F(RecoveryTest, TwoProgramsRunningNeverTakeEachOthersCopies) {
    CreateMain();
    Trigger(TCommand::New);
    TypeKeyText(QStringLiteral("Total"));
    ASSERT_TRUE(WaitForCopies(1));
    // A second program starting now finds the first one's folder held.
    TRecoveryStore second(recoveryDir, *log);
    EXPECT_TRUE(second.TakeOrphans().isEmpty());
    second.DropOrphans();
    EXPECT_EQ(Copies().size(), 1);
}

// Run only as the child of the kill test: edits, waits for the copy, and waits to be killed.
TEST_F(RecoveryTest, DISABLED_ChildEditsThenWaitsToBeKilled) {
    recoveryDir = qEnvironmentVariable(ChildVariable);
    ASSERT_FALSE(recoveryDir.isEmpty());
    CreateMain();
    Trigger(TCommand::New);
    TypeKeyText(QStringLiteral("Unsaved"));
    ASSERT_TRUE(WaitForCopies(1));
    std::fputs("READY\n", stdout);
    std::fflush(stdout);
    for (;;)
        QTest::qWait(1000);
}

TEST_F(RecoveryTest, AKilledProgramsEditIsOfferedAndRecovered) {
    KillChildAfterItsEdit();
    if (HasFatalFailure())
        return;

    // Closing the dialog decides nothing: offered again.
    QStringList offered;
    Restart(QDialog::Rejected, &offered);
    EXPECT_EQ(offered, QStringList{QStringLiteral("Layout 1|(never saved)")});
    EXPECT_EQ(recovered, 0);
    EXPECT_EQ(main->Documents().size(), 0);

    Restart(TfmRecovery::Recover);
    EXPECT_EQ(recovered, 1);
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->windowTitle(), QStringLiteral("Layout 1"));
    EXPECT_EQ(Key(Layout(), 0, 2, 3)->Text(), QStringLiteral("Unsaved"));
    EXPECT_EQ(Doc()->ModifiedText(), QStringLiteral("Modified"));
    // Kept by this program now: one copy, in its own folder.
    EXPECT_EQ(Copies().size(), 1);

    prompt.AnswerButton(QMessageBox::No);
    Trigger(TCommand::Close);
    EXPECT_TRUE(Copies().isEmpty());
}

TEST_F(RecoveryTest, DiscardRemovesTheCopiesOfTheProgramThatDied) {
    KillChildAfterItsEdit();
    Restart(TfmRecovery::Discard);
    EXPECT_EQ(recovered, 0);
    EXPECT_TRUE(Copies().isEmpty());
    QStringList offered;
    Restart(TfmRecovery::Recover, &offered);
    EXPECT_TRUE(offered.isEmpty()) << "offered again";
    EXPECT_EQ(recovered, 0);
}

} // namespace
