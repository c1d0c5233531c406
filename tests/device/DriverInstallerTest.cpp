#include "device/DriverInstaller.h"

#include "support/Error.h"
#include "support/LogFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        shown.clear();
        logLines.clear();
        if (c.Message.isEmpty()) {
            EXPECT_NO_THROW(installer.CheckInstallResult(c.Code)) << std::hex << c.Code;
            EXPECT_TRUE(shown.isEmpty());
            continue;
        }
        EXPECT_THROW(installer.CheckInstallResult(c.Code), EAbort) << std::hex << c.Code;
        EXPECT_EQ(shown, QStringList{c.Message});
        EXPECT_EQ(logLines, QStringList{QStringLiteral("[ERROR] ") + c.Message});
    }
}

TEST(DriverInstallCode, LastOutputLineOrTheExitStatus) {
    EXPECT_EQ(TDriverInstaller::InstallCode(0, false, "copying\n0x00000001\n"), 1u);
    EXPECT_EQ(TDriverInstaller::InstallCode(1, false, "0x80000101"), 0x80000101u);
    EXPECT_EQ(TDriverInstaller::InstallCode(0, false, "0x40000001\n"), 0x40000001u);
    // No code: the exit status decides, with nothing counted.
    EXPECT_EQ(TDriverInstaller::InstallCode(0, false, ""), 0u);
    EXPECT_EQ(TDriverInstaller::InstallCode(126, false, "Not authorized\n"),
              TDriverInstaller::FailedFlag);
    EXPECT_EQ(TDriverInstaller::InstallCode(0, true, "0x00000001"), TDriverInstaller::FailedFlag);
}

// The shipped scripts, tried on a rules folder of their own.
TEST_F(DriverInstallerTest, ShippedScriptsInstallAndRemoveTheRule) {
    const QDir driver(dir.filePath(QStringLiteral("Driver")));
    ASSERT_TRUE(QDir().mkpath(driver.path()));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("rules"))));
    for (const char* name : {"install", "uninstall"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TASTIX_SOURCE_DIR "/driver/") + QLatin1String(name),
                                driver.filePath(QLatin1String(name))));
    const QString rule = QStringLiteral("70-tastix-keyboards.rules");
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TASTIX_SOURCE_DATA_DIR "/udev/") + rule, driver.filePath(rule)));
    const auto run = [&](const char* script) {
        QProcess process;
        process.start(driver.filePath(QLatin1String(script)),
                      {dir.filePath(QStringLiteral("rules"))});
        EXPECT_TRUE(process.waitForFinished(30000));
        return TDriverInstaller::InstallCode(process.exitCode(),
                                             process.exitStatus() == QProcess::CrashExit,
                                             process.readAllStandardOutput());
    };
    // Another folder than the system's is not read by udev until it restarts.
    EXPECT_EQ(run("install"), 0x40000001u);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("rules/")) + rule));
    EXPECT_EQ(run("uninstall"), 0x40000001u);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("rules/")) + rule));

    ASSERT_TRUE(QFile::remove(driver.filePath(rule)));
    EXPECT_EQ(run("install"), TDriverInstaller::FailedFlag);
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
        script.write("#!/bin/sh\necho \"step one\" >&2\necho \"no udev here\" >&2\n"
                     "echo 0x80000000\nexit 1\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const TDriverParams params{false, dir.filePath(QStringLiteral("tastix")), false};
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
