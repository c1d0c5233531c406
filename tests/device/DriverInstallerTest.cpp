/*
 * Checks how the driver installer turns the outcome of an install or uninstall script into what
 * the user is shown, what is logged and whether EAbort is raised. Some tests feed result codes or
 * captured output straight to the interpreting functions; others run real scripts from a Driver
 * folder beside the program path, either the shipped ones or small ones written on the spot. The
 * fixture collects shown messages and log lines separately, so a test can require the same text in
 * both. Everything the tests create lies in a temporary directory, with a separate root tree for
 * the shipped scripts.
 */
#include "device/DriverInstaller.h"

#include "support/Error.h"
#include "support/LogFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>

namespace {

class DriverInstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        log.SetOnLog([this](const QString& line) { logLines << line; });
    }

    QTemporaryDir dir;
    TLogFile log{QDir::tempPath() + QStringLiteral("/unused-logs")};
    QStringList logLines;
    QStringList shown;
    // Built from log and writing to shown, so both are declared before it: members are constructed
    // in the order of their declaration.
    TDriverInstaller installer{log, [this](const QString& text) {
                                   shown << text;
                               }};
};

TEST_F(DriverInstallerTest, CheckInstallResultReadsTheInstallerCode) {
    struct TCase {
        quint32 Code;
        QString Message; // empty: success
    };
    const TCase cases[] = {
        // Failure flag with nothing installed.
        {0x80010000u, QStringLiteral("Driver package was not installed")},
        {0x80000101u, QStringLiteral("Driver installation failed, 0x80000101")},
        // The restart flag alone is success.
        {0x40000001u, {}},
        {0u, {}},
    };
    for (const TCase& c : cases) {
        // Both lists are compared whole further down, so what an earlier case left behind would
        // make the next one fail.
        shown.clear();
        logLines.clear();
        if (c.Message.isEmpty()) {
            // Success is silent at this level: no exception and nothing shown. The success
            // messages appear only when a whole install or uninstall is run.
            EXPECT_NO_THROW(installer.CheckInstallResult(c.Code)) << std::hex << c.Code;
            EXPECT_TRUE(shown.isEmpty());
            continue;
        }
        EXPECT_THROW(installer.CheckInstallResult(c.Code), EAbort) << std::hex << c.Code;
        // One failure gives exactly one message, and the log carries the same text behind its
        // error prefix.
        EXPECT_EQ(shown, QStringList{c.Message});
        EXPECT_EQ(logLines, QStringList{QStringLiteral("[ERROR] ") + c.Message});
    }
}

// The code is taken from the last output line: "copying" followed by 0x00000001 gives 1. An exit
// status of 1 adds the failure flag to that code, while a crash drops the code and leaves the flag
// alone. The nine digits of 0x123456789 do not fit 32 bits, so that line counts as no code, and
// exit status 0 makes the result 0.
TEST(DriverResult, LastOutputLineTheExitStatusAndTheReason) {
    const struct {
        int ExitStatus;
        bool Crashed;
        QByteArray Output;
        quint32 Code;
    } cases[] = {
        {0, false, "copying\n0x00000001\n", 1u},
        {1, false, "0x80000101", 0x80000101u},
        {0, false, "0x40000001\n", 0x40000001u},
        // No code: the exit status decides, with nothing counted.
        {0, false, "", 0u},
        {126, false, "Not authorized\n", TDriverResult::FailedFlag},
        // A code that says success does not make a failed exit one.
        {1, false, "0x00000001\n", TDriverResult::FailedFlag | 1u},
        {0, true, "0x00000001", TDriverResult::FailedFlag},
        {0, false, "0x123456789\n", 0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDriverResult::Read(c.ExitStatus, c.Crashed, c.Output, {}).Code, c.Code)
            << c.Output.toStdString() << " exit " << c.ExitStatus;
    // The reason is the last line of the error output that is not blank, with the spaces around it
    // removed; the empty line at the end is skipped.
    EXPECT_EQ(TDriverResult::Read(1, false, {}, "step one\n  no udev here  \n\n").Reason,
              QStringLiteral("no udev here"));
}

// The shipped scripts, run against a root folder of their own.
class DriverScriptsTest : public DriverInstallerTest {
protected:
    void SetUp() override {
        DriverInstallerTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(driver.path()));
        // Works on copies, so that a test can take the rule away from beside the scripts without
        // touching the source tree.
        for (const char* name : {"install", "uninstall"})
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(TASTIX_SOURCE_DIR "/driver/") + QLatin1String(name),
                            driver.filePath(QLatin1String(name))));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TASTIX_SOURCE_DATA_DIR "/udev/") + Rule,
                                driver.filePath(Rule)));
        // The folders in which the tests place or expect the rule, and the one for dpkg's file
        // lists. PlaceRule and PackageOwnsRule create files only, so the folders have to exist
        // beforehand.
        for (const char* folder : {"etc/udev/rules.d", "usr/lib/udev/rules.d",
                                   "usr/local/lib/udev/rules.d", "var/lib/dpkg/info"})
            ASSERT_TRUE(QDir().mkpath(Root(QLatin1String(folder))));
        // As on a merged /usr: one file, two names.
        ASSERT_TRUE(QFile::link(QStringLiteral("usr/lib"), Root(QStringLiteral("lib"))));
    }

    QString Root(const QString& path = {}) const {
        return dir.filePath(QStringLiteral("root/") + path);
    }
    QString RulePath(const QString& folder) const { return Root(folder + QLatin1Char('/') + Rule); }
    // QFile::copy does not overwrite, so a folder can take the rule only once per test. A failed
    // ASSERT leaves just this helper; the test itself goes on, already marked as failed.
    void PlaceRule(const QString& folder) const {
        ASSERT_TRUE(QFile::copy(driver.filePath(Rule), RulePath(folder)));
    }
    // The Debian package's file list, naming the rule as the package installs it.
    void PackageOwnsRule() const {
        // dpkg keeps one such list per package, with one installed path on each line. The paths
        // are absolute and do not mention the test's root folder.
        QFile list(Root(QStringLiteral("var/lib/dpkg/info/tastix:amd64.list")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("/.\n/usr\n/usr/lib/udev/rules.d/70-tastix-keyboards.rules\n/usr/bin/tastix\n");
    }
    // The empty third value is the place where the stopped-job test puts its elevating command.
    // The last one hands the scripts the separate root folder.
    TDriverParams Params() const {
        return {false, dir.filePath(QStringLiteral("tastix")), QString(), {Root()}};
    }

    // Members of the base class are constructed before these, so dir can already be used to build
    // the driver path.
    const QString Rule = QStringLiteral("70-tastix-keyboards.rules");
    const QDir driver{dir.filePath(QStringLiteral("Driver"))};
};

TEST_F(DriverScriptsTest, InstallAndUninstallTheRuleInTheAdministratorsFolder) {
    // udev does not read another root: the rule applies from the next start.
    installer.InstallDriver(Params());
    EXPECT_TRUE(QFile::exists(RulePath(QStringLiteral("etc/udev/rules.d"))));
    installer.UninstallDriver(Params());
    EXPECT_FALSE(QFile::exists(RulePath(QStringLiteral("etc/udev/rules.d"))));
    EXPECT_EQ(
        shown,
        (QStringList{
            QStringLiteral("Driver installed successfully\nComputer need to be restarted"),
            QStringLiteral("Driver uninstalled successfully\nComputer need to be restarted")}));

    // Without the rule file beside it the script has nothing to install. Only the beginning of the
    // message is compared, as the rest depends on the temporary path.
    ASSERT_TRUE(QFile::remove(driver.filePath(Rule)));
    shown.clear();
    EXPECT_THROW(installer.InstallDriver(Params()), EAbort);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(
        QStringLiteral("Driver package was not installed\ninstall: the rule ")));
}

TEST_F(DriverScriptsTest, UninstallFindsTheRuleWhereverItIs) {
    // Installed by hand or by "cmake --install": no package owns these.
    PlaceRule(QStringLiteral("usr/local/lib/udev/rules.d"));
    PlaceRule(QStringLiteral("usr/lib/udev/rules.d"));
    installer.UninstallDriver(Params());
    EXPECT_FALSE(QFile::exists(RulePath(QStringLiteral("usr/local/lib/udev/rules.d"))));
    EXPECT_FALSE(QFile::exists(RulePath(QStringLiteral("usr/lib/udev/rules.d"))));
    EXPECT_EQ(shown, QStringList{QStringLiteral(
                         "Driver uninstalled successfully\nComputer need to be restarted")});
}

TEST_F(DriverScriptsTest, ThePackagesRuleIsNamedWithItsCommandAndIsNoSuccess) {
    PackageOwnsRule();
    PlaceRule(QStringLiteral("usr/lib/udev/rules.d"));
    PlaceRule(QStringLiteral("etc/udev/rules.d"));
    // Raises the error although one copy is removed: as long as the package's rule remains, the
    // driver counts as still installed.
    EXPECT_THROW(installer.UninstallDriver(Params()), EAbort);
    // The administrator's copy goes; the package's stays for the package manager.
    EXPECT_FALSE(QFile::exists(RulePath(QStringLiteral("etc/udev/rules.d"))));
    EXPECT_TRUE(QFile::exists(RulePath(QStringLiteral("usr/lib/udev/rules.d"))));
    // The rule is named by its path on the running system, without the root folder, so that it
    // matches the line in the package's file list.
    const QString message = QStringLiteral(
        "Driver was not uninstalled\nuninstall: the rule "
        "/usr/lib/udev/rules.d/70-tastix-keyboards.rules belongs to the package tastix; "
        "remove it with: sudo apt remove tastix");
    EXPECT_EQ(shown, QStringList{message});
    EXPECT_TRUE(logLines.contains(QStringLiteral("[ERROR] ") + message));
    // The closing log entry would mark a completed uninstall, so it must be missing here.
    EXPECT_FALSE(logLines.join(QLatin1Char('\n')).contains(QStringLiteral("UninstallDriver.End")));
}

// The elevating command waits, as pkexec does with its password dialog open, until the user
// stops the job: it ends at once, and the script never runs.
TEST_F(DriverInstallerTest, AStoppedJobEndsTheWaitingCommand) {
    const QDir driver(dir.filePath(QStringLiteral("Driver")));
    ASSERT_TRUE(QDir().mkpath(driver.path()));
    const auto write = [](const QString& path, const QByteArray& body) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        // Closed before anyone runs it: Linux refuses to execute a file that is still open for
        // writing.
        file.close();
        ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    };
    const QString pidFile = dir.filePath(QStringLiteral("elevator.pid"));
    write(driver.filePath(QStringLiteral("install")), "touch ran\necho 0x00000001\n");
    // The shell writes down its own process number and then becomes sleep through exec, which
    // keeps the number. The file therefore names the very process that has to be gone at the end.
    write(dir.filePath(QStringLiteral("elevator")),
          "echo $$ > '" + pidFile.toUtf8() + "'\nexec sleep 30\n");
    int checks = 0;
    // Lets two checks pass and stops at the third, so the command is already being waited for when
    // the stop comes. The count of exactly 3 below shows that no check follows the stop.
    installer.SetCheckCancel([&] {
        if (++checks == 3)
            throw EAbort();
    });
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(installer.InstallDriver({false, dir.filePath(QStringLiteral("tastix")),
                                          dir.filePath(QStringLiteral("elevator"))}),
                 EAbort);
    // Far below the 30 seconds of the sleep, so merely waiting for the command to finish would
    // fail here, while a slow machine still has room.
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_EQ(checks, 3);
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    // Signal 0 sends nothing and only asks whether the process exists. An ended child that nobody
    // has waited for still counts as existing, so this also requires that it was reaped. An empty
    // file would give number 0, the caller's own process group, and fail the test.
    EXPECT_NE(::kill(pid.readAll().trimmed().toInt(), 0), 0);
    EXPECT_FALSE(QFile::exists(driver.filePath(QStringLiteral("ran"))));
    // The user asked for the stop, so no failure message is due.
    EXPECT_TRUE(shown.isEmpty());
}

// A failing script: the user reads what failed and the script's own reason, for both commands.
TEST_F(DriverInstallerTest, AFailedScriptIsReportedWithItsReason) {
    const QDir driver(dir.filePath(QStringLiteral("Driver")));
    ASSERT_TRUE(QDir().mkpath(driver.path()));
    const struct {
        const char* Script;
        QString Shown;
    } cases[] = {
        {"install", QStringLiteral("Driver package was not installed")},
        {"uninstall", QStringLiteral("Driver was not uninstalled")},
    };
    for (const auto& c : cases) {
        QFile script(driver.filePath(QLatin1String(c.Script)));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The two streams have separate uses: the code goes to standard output, the explanation to
        // standard error. Of the two error lines only the last, "no udev here", is expected in the
        // message.
        script.write("#!/bin/sh\necho \"step one\" >&2\necho \"no udev here\" >&2\n"
                     "echo 0x80000000\nexit 1\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const TDriverParams params{false, dir.filePath(QStringLiteral("tastix")), QString()};
    // Both scripts report the same code and reason, so the first line of the message can differ
    // only through the command that was run.
    for (const auto& c : cases) {
        shown.clear();
        if (QLatin1String(c.Script) == QLatin1String("install"))
            EXPECT_THROW(installer.InstallDriver(params), EAbort);
        else
            EXPECT_THROW(installer.UninstallDriver(params), EAbort);
        EXPECT_EQ(shown, QStringList{c.Shown + QStringLiteral("\nno udev here")}) << c.Script;
        EXPECT_TRUE(logLines.contains(QStringLiteral("[ERROR] ") + c.Shown +
                                      QStringLiteral("\nno udev here")));
    }
}

} // namespace
