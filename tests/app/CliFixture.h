/*
 * Runs the command-line tool as a separate process and hands a test its exit code and two output
 * streams. Cli completes the arguments with settings, log and data options, and CliRaw starts the
 * program in an environment that redirects its folders. Manager, Read and WriteSampleLayout work
 * in the test's own process instead, to make input files and to read back what the tool wrote.
 * Both sides meet in one temporary folder, which is removed with the fixture.
 */
#pragma once

#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "model/KeyGroups.h"
#include "model/Layers.h"
#include "support/AppSettings.h"
#include "support/LogFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

struct TResult {
    // -1 marks a run that crashed, so it cannot pass for one of the exit codes 0, 1 and 2 that the
    // tests expect.
    int code = -1;
    QString out;
    QString err;
};

// The tool run on the shipped data (unless the arguments name a data folder), with its
// settings and log in a folder of the test's own.
class CliTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    TResult Cli(QStringList args) const {
        args << QStringLiteral("--settings") << Path(QStringLiteral("tastix.ini"))
             << QStringLiteral("--log-dir") << Path(QStringLiteral("Logs"));
        // contains compares whole arguments, so a test with its own folder passes "--data" and the
        // path as two items.
        if (!args.contains(QStringLiteral("--data")))
            args << QStringLiteral("--data") << QStringLiteral(TASTIX_SOURCE_DATA_DIR);
        return CliRaw(args);
    }

    // The user's folders inside the test's own; device locks go to its runtime folder.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), Path(QStringLiteral("state")));
        const QString runtime = Path(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        // XDG asks for a runtime folder with mode 0700; mkpath alone would leave the rights to the
        // umask.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        return env;
    }

    TResult CliRaw(const QStringList& args) const {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(QStringLiteral(TASTIX_CLI), args);
        // EXPECT, because ASSERT needs a function that returns void. The wait also drains both
        // pipes, so long output cannot stall the child.
        EXPECT_TRUE(process.waitForFinished(60000)) << args.join(QLatin1Char(' ')).toStdString();
        TResult result;
        result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // The library's own manager on the shipped data, for making and reading fixtures.
    TKeyboardManager& Manager() {
        // Loaded on first use, so tests that just run the tool skip this work.
        if (!manager) {
            manager = std::make_unique<TKeyboardManager>(QStringLiteral(TASTIX_SOURCE_DATA_DIR),
                                                         settings, log);
            manager->LoadData();
        }
        return *manager;
    }

    // The tests pass openIndex 0 for XML files and 2 for .bin images.
    TKBLayout& Read(const QString& fileName, int openIndex) {
        TKBLayout* layout = Manager().CreateLayout();
        Manager().OpenLayout(*layout, openIndex, fileName);
        return *layout;
    }

    // KB-64 (ID 1) with a press never released, layer switches, a release code and a group.
    QString WriteSampleLayout() {
        TKBLayout* layout = Manager().CreateLayout();
        TLayer* layer = layout->Layers()->Items(0);
        const auto set = [&](int col, int row, TKeyType type, const char* press = "",
                             const char* release = "") {
            TKey* key = layer->KeyByPos(col, row);
            key->SetKeyType(type);
            key->PressCodes()->SetText(QString::fromLatin1(press));
            key->ReleaseCodes()->SetText(QString::fromLatin1(release));
        };
        set(1, 1, ktMacros, "+A");
        set(2, 1, ktGo2);
        set(3, 1, ktTemp3);
        set(4, 1, ktGoDown);
        set(1, 2, ktMacros, "+LShift +B -B -LShift", "+C -C");
        TKeyGroup* group = layout->KeyGroups()->Add();
        // Columns 5 to 6 of rows 1 to 2; show prints it as (5,1)-(6,2).
        group->SetRect({5, 1, 6, 2});
        const QString fileName = Path(QStringLiteral("sample.xml"));
        Manager().SaveLayout(*layout, 0, fileName);
        return fileName;
    }

    static QStringList Lines(const QString& text) {
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Members are built in this order and destroyed in reverse: log and settings take their paths
    // from dir, and the folder goes last, after the manager.
    QTemporaryDir dir;
    TLogFile log{dir.filePath(QStringLiteral("TestLogs"))};
    TAppSettings settings{dir.filePath(QStringLiteral("test.ini")), log};
    std::unique_ptr<TKeyboardManager> manager;
};
