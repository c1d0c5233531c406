#pragma once

#include "ChildProcess.h"
#include "QtPrinters.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class TAppSettings;
class TKeyboardManager;
class TLogFile;

QByteArray ReadBytes(const QString& fileName);
void WriteBytes(const QString& fileName, const QByteArray& bytes);
// The names in a folder, "." and ".." left out, hidden files included.
QStringList FolderEntries(const QString& folder);

// A folder of the test's own, the command line tool and the test helper run with their
// settings, logs and temporary files in it, and the library's own manager for making files.
class ReliabilityTest : public ::testing::Test {
protected:
    ReliabilityTest();
    ~ReliabilityTest() override;

    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString MakeFolder(const QString& name) const;

    // tastix-cli with the shipped data and settings, log and temporary folder of the test.
    QStringList CliArguments(const QStringList& arguments) const;
    QStringList ChildEnvironment() const;
    TChildProcess StartCli(const QStringList& arguments, const QString& outFile = {},
                           const QString& errFile = {}) const;
    // Runs to its end (a minute at most); the streams are returned in out and err.
    TChildResult RunCli(const QStringList& arguments, QString* out = nullptr,
                        QString* err = nullptr) const;
    // As RunCli, with the tool's own processor time and peak memory (see measured_run).
    TChildResult RunCliMeasured(const QStringList& arguments, QString* err);
    static QString CliProgram();
    static QString WriterProgram();

    TKeyboardManager& Manager();
    // The largest layout of that variant in the format the extension tells (xml or bin).
    void SaveLargest(int variant, const QString& fileName);

private:
    QTemporaryDir dir_;
    std::unique_ptr<TLogFile> log_;
    std::unique_ptr<TAppSettings> settings_;
    std::unique_ptr<TKeyboardManager> manager_;
};
