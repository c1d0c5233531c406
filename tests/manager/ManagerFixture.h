/*
 * Gives the manager tests a temporary folder, a log, settings and a manager that has loaded its
 * data. A test either writes its own keyboard files and then calls Start on DataDir, or calls
 * StartShipped to work on the source tree's data. The free functions write such files and build
 * keyboard definitions for them.
 */
#pragma once

#include "ErrorOf.h"
#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "model/Layers.h"
#include "support/AppSettings.h"
#include "support/LogFile.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

// Creates missing folders and replaces an existing file. If the file cannot be opened, the
// assertion leaves only this function and the calling test goes on.
inline void WriteTextFile(const QString& fileName, const QByteArray& text) {
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A keyboard definition file: cols x rows keys numbered row by row, first `keys` of them.
inline QByteArray KeyboardXml(int id, int cols, int rows, int layers, int keys = -1) {
    QByteArray xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                                    "<Keyboard ID=\"%1\" ModelID=\"%1\" Name=\"Test %1\" "
                                    "Width=\"%2\" Height=\"%3\" Layers=\"%4\" KeyPos=\"0\" "
                                    "HasReader=\"0\">\n")
                         .arg(id)
                         .arg(cols)
                         .arg(rows)
                         .arg(layers)
                         .toUtf8();
    if (keys < 0)
        keys = cols * rows;
    // With 4 columns, n = 5 gives Top 2, Left 2 and LogicalNumber 6. Passing 0 for keys gives a
    // definition without keys.
    for (int n = 0; n < keys; ++n) {
        xml += QStringLiteral("<Key Top=\"%1\" Left=\"%2\" LogicalNumber=\"%3\"/>\n")
                   .arg(n / cols + 1)
                   .arg(n % cols + 1)
                   .arg(n + 1)
                   .toUtf8();
    }
    return xml + "</Keyboard>\n";
}

// A manager over a data folder of its own, with its own settings file and log; every log
// line is kept in logLines.
class ManagerTest : public ::testing::Test {
protected:
    QString DataDir() const { return dir.filePath(QStringLiteral("Data")); }
    QString ShippedDataDir() const { return QStringLiteral(TASTIX_SOURCE_DATA_DIR); }

    void AddKeyboard(const QString& fileName, const QByteArray& xml) {
        WriteTextFile(DataDir() + QStringLiteral("/Keyboards/") + fileName, xml);
    }
    void CopyShippedCodeTables() {
        QDir().mkpath(DataDir() + QStringLiteral("/Keydefs"));
        // QFile::copy does not overwrite, so a second call in the same test fails here.
        ASSERT_TRUE(QFile::copy(ShippedDataDir() + QStringLiteral("/Keydefs/Keydefs.xml"),
                                DataDir() + QStringLiteral("/Keydefs/Keydefs.xml")));
    }

    // A manager over dataDir that has run LoadData.
    TKeyboardManager& Start(const QString& dataDir) {
        // The new manager is built before an older one is destroyed. The returned reference holds
        // until the next Start or TearDown.
        manager = std::make_unique<TKeyboardManager>(dataDir, settings, log);
        manager->LoadData();
        return *manager;
    }
    TKeyboardManager& StartShipped() { return Start(ShippedDataDir()); }

    bool Logged(const QString& text) const {
        std::lock_guard lock(logMutex);
        for (const QString& line : logLines) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Several keyboards' workers log at once.
        log.SetOnLog([this](const QString& text) {
            std::lock_guard lock(logMutex);
            logLines << text;
        });
    }
    void TearDown() override { manager.reset(); }

    // The order matters: log and settings take their paths from dir, the log's callback uses the
    // mutex and the lines, and the manager refers to settings and log. Destruction runs the other
    // way round.
    QTemporaryDir dir;
    mutable std::mutex logMutex;
    QStringList logLines;
    TLogFile log{dir.filePath(QStringLiteral("Logs"))};
    TAppSettings settings{dir.filePath(QStringLiteral("tastix.ini")), log};
    std::unique_ptr<TKeyboardManager> manager;
};
