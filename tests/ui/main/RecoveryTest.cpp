#include "QtPrinters.h"
#include "formats/XmlDocument.h"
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
        autosave.Pause = std::chrono::milliseconds(20);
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

    // A copy in the folder of a program that died; the path of its layout text.
    QString LeaveCopy(const QString& folder, int key, const QString& name, const QByteArray& text) {
        const QDir session(QDir(recoveryDir).filePath(folder));
        session.mkpath(QStringLiteral("."));
        QFile lock(session.filePath(QStringLiteral("session.lock")));
        EXPECT_TRUE(lock.open(QIODevice::Append));
        QFile info(session.filePath(QStringLiteral("%1.json").arg(key)));
        EXPECT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(QStringLiteral(R"({"name": "%1", "file": "", "format": 0})").arg(name).toUtf8());
        QFile layout(session.filePath(QStringLiteral("%1.xml").arg(key)));
        EXPECT_TRUE(layout.open(QIODevice::WriteOnly));
        layout.write(text);
        return layout.fileName();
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
    TRecoveryStore second(recoveryDir, *log, XmlDocument::MaxSize);
    EXPECT_TRUE(second.TakeOrphans().isEmpty());
    second.ReleaseOrphans();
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

// What a soak found: a start followed links in the store and emptied the folders they named.
TEST_F(RecoveryTest, AStartLeavesLinkedFoldersAndTheirFilesAlone) {
    const QString user = FilePath(QStringLiteral("user"));
    ASSERT_TRUE(QDir(user).mkpath(QStringLiteral("100-2")));
    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("100-2/session.lock")}) {
        QFile file(QDir(user).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::pair<QString, QString> links[] = {
        {user, QDir(recoveryDir).filePath(QStringLiteral("100-1"))}, {user, recoveryDir}};
    for (const auto& [target, link] : links) {
        SCOPED_TRACE(link.toStdString());
        QDir(recoveryDir).removeRecursively();
        QDir().mkpath(QFileInfo(link).absolutePath());
        ASSERT_TRUE(QFile::link(target, link));
        Restart(TfmRecovery::Recover);
        Trigger(TCommand::New);
        TypeKeyText(QStringLiteral("Total"));
        QTest::qWait(50);
        main.reset();
        EXPECT_EQ(QDir(user).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("100-2"), QStringLiteral("a.txt")}));
        EXPECT_TRUE(QFileInfo::exists(QDir(user).filePath(QStringLiteral("100-2/session.lock"))));
        QFile::remove(link);
    }
}

TEST_F(RecoveryTest, ACopyGoesOnceRecoveredAndOneThatFailsIsReportedOnceAndCanBeDiscarded) {
    CreateMain();
    Trigger(TCommand::New);
    TypeKeyText(QStringLiteral("Unsaved"));
    const QByteArray text = manager->LayoutToText(Layout());
    const QString good = LeaveCopy(QStringLiteral("100-1"), 1, QStringLiteral("Layout 1"), text);
    const QString bad =
        LeaveCopy(QStringLiteral("100-1"), 2, QStringLiteral("Layout 2"), "<Layout><Layers>");

    // The copy that fails is kept.
    prompt.AnswerButton(QMessageBox::No);
    QStringList offered;
    Restart(TfmRecovery::Recover, &offered);
    EXPECT_EQ(offered.size(), 2);
    EXPECT_EQ(recovered, 1);
    ASSERT_EQ(main->Documents().size(), 1);
    EXPECT_EQ(Key(Layout(), 0, 2, 3)->Text(), QStringLiteral("Unsaved"));
    EXPECT_FALSE(QFileInfo::exists(good)) << "a recovered copy could overwrite newer work";
    EXPECT_TRUE(QFileInfo::exists(bad));
    ASSERT_FALSE(prompt.Questions().isEmpty());
    const QString question = prompt.Questions().last().Text;
    EXPECT_TRUE(question.contains(QStringLiteral("Layout 2")) &&
                question.contains(QDir::toNativeSeparators(bad)))
        << question.toStdString();

    // Neither comes again: the one recovered is gone, the one that failed was reported.
    offered.clear();
    Restart(TfmRecovery::Recover, &offered);
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(recovered, 0);
    EXPECT_TRUE(QFileInfo::exists(bad));

    // Changed, it is offered again; discarded, it goes with its folder.
    LeaveCopy(QStringLiteral("100-1"), 2, QStringLiteral("Layout 2"), "<Layout><Keys>");
    prompt.AnswerButton(QMessageBox::Yes);
    Restart(TfmRecovery::Recover, &offered);
    EXPECT_EQ(offered, QStringList{QStringLiteral("Layout 2|(never saved)")});
    EXPECT_EQ(recovered, 0);
    EXPECT_FALSE(QFileInfo::exists(QDir(recoveryDir).filePath(QStringLiteral("100-1"))));
}

TEST_F(RecoveryTest, SteadyEditingIsCopiedAtTheLatestAMinuteAfterTheFirstChange) {
    using namespace std::chrono_literals;
    std::chrono::steady_clock::time_point now;
    autosave = {1h, 60s, [&now] {
                    return now;
                }};
    CreateMain();
    Trigger(TCommand::New);
    TypeKeyText(QStringLiteral("a"));
    now += 50s;
    TypeKeyText(QStringLiteral("b"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Copies().isEmpty());
    // No pause yet, but a minute since the first change the copy lacks.
    now += 11s;
    TypeKeyText(QStringLiteral("c"));
    ASSERT_TRUE(WaitForCopies(1));
    QFile copy(Copies().first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QString keyText = Key(Layout(), 0, 2, 3)->Text();
    EXPECT_TRUE(keyText.endsWith(QLatin1Char('c')));
    EXPECT_TRUE(copy.readAll().contains("Text=\"" + keyText.toUtf8() + '"'));

    // The next wait starts with the next change.
    QFile::remove(copy.fileName());
    now += 30s;
    TypeKeyText(QStringLiteral("d"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Copies().isEmpty());
}

} // namespace
