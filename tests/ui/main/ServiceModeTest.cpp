/*
 * Checks how service-mode switches are read from the command line and what a run of the driver
 * scripts returns, logs and leaves on disk. The fixture gives each test a temporary program
 * folder, into which the test writes small shell scripts before it calls the run. Log lines reach
 * the tests through a callback, so the expectations compare them in memory.
 */
#include "app/gui/ServiceMode.h"

#include "support/LogFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ServiceMode::TRequest;

TEST(ServiceMode, SwitchesNeedTheirLeadingCharacterAndIgnoreCase) {
    // With both switches present install is expected although uninstall stands first, so the first
    // match on the command line does not simply win.
    const struct {
        QStringList arguments;
        std::optional<TRequest> request;
    } cases[] = {
        {{}, std::nullopt},
        {{QStringLiteral("/install"), QStringLiteral("0")}, TRequest::Install},
        {{QStringLiteral("-INSTALL")}, TRequest::Install},
        {{QStringLiteral("\\Uninstall")}, TRequest::Uninstall},
        {{QStringLiteral("install")}, std::nullopt},
        {{QStringLiteral("--install")}, std::nullopt},
        {{QStringLiteral("-uninstall"), QStringLiteral("-install")}, TRequest::Install},
        {{QStringLiteral("--simulator")}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The program name goes in front, as in a real argument list, so even the empty case
        // passes one element.
        const QStringList arguments = QStringList{QStringLiteral("tastix")} + c.arguments;
        EXPECT_EQ(ServiceMode::Requested(arguments), c.request)
            << arguments.join(QLatin1Char(' ')).toStdString();
    }
}

// A program folder with its own "Driver" scripts that report as the real ones do.
class ServiceModeRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        log.SetOnLog([this](const QString& line) { logLines << line; });
    }

    void WriteScript(const QString& name, const QByteArray& body) {
        QDir().mkpath(dir.filePath(QStringLiteral("Driver")));
        QFile script(dir.filePath(QStringLiteral("Driver/")) + name);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body);
        // Closed before it is run: this flushes the text, and Linux refuses to execute a file that
        // is still open for writing.
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }

    int Run(TRequest request) {
        const int windowsBefore = QApplication::topLevelWidgets().size();
        // No program file is created at this path; the path is enough, because the scripts are
        // looked for in the Driver folder beside it.
        const int code = ServiceMode::Run(
            request, {true, dir.filePath(QStringLiteral("tastix")), QString()}, log);
        // Service mode opens no window, not even for its messages.
        EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
        return code;
    }

    bool Logged(const QString& line) const { return logLines.contains(line); }

    QTemporaryDir dir;
    TLogFile log{QDir::tempPath() + QStringLiteral("/unused-logs")};
    QStringList logLines;
};

// The scripts use relative names, so the marker file appears in Driver only if they run with that
// folder as working directory. Codes 0x00000001 and 0x00000000 both count as success. Install has
// to come first, since uninstall removes the file it made.
TEST_F(ServiceModeRunTest, InstallAndUninstallRunTheScripts) {
    WriteScript(QStringLiteral("install"), "touch installed\necho 0x00000001\n");
    WriteScript(QStringLiteral("uninstall"), "rm installed\necho 0x00000000\n");
    const QString program = dir.filePath(QStringLiteral("tastix"));

    EXPECT_EQ(Run(TRequest::Install), 0);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Driver/installed"))));
    EXPECT_TRUE(Logged(QStringLiteral("[DEBUG] InstallDriver.Begin(True, %1)").arg(program)));
    EXPECT_TRUE(Logged(QStringLiteral("[DEBUG] InstallDriver.End(True, %1)").arg(program)));

    EXPECT_EQ(Run(TRequest::Uninstall), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Driver/installed"))));
    EXPECT_TRUE(Logged(QStringLiteral("[DEBUG] UninstallDriver.End(True, %1)").arg(program)));
}

// The script signals failure twice, by the code it prints and by its exit status. The absent End
// line shows that the run stopped at the failure.
TEST_F(ServiceModeRunTest, FailureCodeIsReportedAndEndsTheRun) {
    WriteScript(QStringLiteral("install"), "echo 0x80000101\nexit 1\n");
    EXPECT_NE(Run(TRequest::Install), 0);
    EXPECT_TRUE(Logged(QStringLiteral("[ERROR] Driver installation failed, 0x80000101")));
    EXPECT_TRUE(Logged(QStringLiteral("[ERROR] CheckServiceMode: Operation aborted")));
    EXPECT_FALSE(logLines.join(QLatin1Char('\n')).contains(QStringLiteral("InstallDriver.End")));
}

TEST_F(ServiceModeRunTest, MissingScriptIsLoggedWithItsPath) {
    EXPECT_NE(Run(TRequest::Install), 0);
    ASSERT_FALSE(logLines.isEmpty());
    EXPECT_TRUE(logLines.last().startsWith(QStringLiteral("[ERROR] CheckServiceMode: Cannot run")));
    EXPECT_TRUE(logLines.last().contains(dir.filePath(QStringLiteral("Driver/install"))));
}

} // namespace
