#pragma once

#include "formats/LayoutFormat.h"
#include "formats/XmlLayout.h"
#include "keyboards/XmlKeyboard.h"
#include "model/KBLayout.h"
#include "model/Keyboards.h"
#include "model/Layers.h"
#include "support/Error.h"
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

// The shipped keyboard models (ID 1: 64 keys, 4 layers, reader, 6 positions; ID 2: 40 keys,
// no reader; ID 4: 120 keys, 2 layers, reader, 4 positions; ID 5: 128 keys, 4 layers, reader,
// 8 positions), an XML format registered with them, a fresh layout, a scratch directory and
// the log lines written meanwhile.
class XmlLayoutTest : public testing::Test {
protected:
    XmlLayoutTest() {
        TLogFile quiet(QString{});
        TXmlKeyboard(quiet).LoadFromDirectory(QStringLiteral(TASTIX_SOURCE_DATA_DIR "/Keyboards"),
                                              keyboards);
        TLogFile::Instance().SetOnLog([this](const QString& line) { logLines.append(line); });
    }
    ~XmlLayoutTest() override { TLogFile::Instance().SetOnLog({}); }

    TKBLayout& NewLayout(int modelID) {
        layouts.push_back(std::make_unique<TKBLayout>());
        layouts.back()->SetKeyboard(keyboards.ItemByID(modelID));
        return *layouts.back();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    static QString Fixture(const QString& name) {
        return QStringLiteral(TASTIX_TEST_DATA_DIR "/xmllayout/") + name;
    }

    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void WriteFile(const QString& path, const QByteArray& bytes) const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Loads the text through the format; the message of the error raised, or empty.
    QString LoadError(TKBLayout& layout, const QByteArray& text) {
        try {
            format->LoadFromText(layout, text);
        } catch (const EError& e) {
            return e.Message();
        }
        return {};
    }

    TKeyboards keyboards;
    TKBLayoutFormats registry{&keyboards};
    TXmlLayout* format = new TXmlLayout(&registry);
    std::vector<std::unique_ptr<TKBLayout>> layouts;
    QTemporaryDir dir;
    QStringList logLines;
};
