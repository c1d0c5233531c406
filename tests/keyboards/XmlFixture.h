/*
 * Gives the XML tests a scratch directory to write input files into and a real log whose lines are
 * also collected in memory. A test writes a file, passes its path and `log` to a loader, then
 * checks `lines` or ErrorLines(). The PrintTo overloads let GoogleTest show Qt strings and bytes
 * readably.
 */
#pragma once

#include "support/LogFile.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << bytes.toHex(' ').toStdString();
}

// A scratch directory for data files and a log whose lines the test can read.
class XmlFixture : public testing::Test {
protected:
    XmlFixture() : log(logDir.path()) {
        log.SetOnLog([this](const QString& line) { lines.append(line); });
    }

    QString Write(const QString& name, const QByteArray& content) const {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(content);
        return path;
    }

    QStringList ErrorLines() const { return lines.filter(QStringLiteral("[ERROR] ")); }

    QTemporaryDir dir;
    // Must stay declared before `log`, which takes this path when it is constructed.
    QTemporaryDir logDir;
    TLogFile log;
    QStringList lines;
};
