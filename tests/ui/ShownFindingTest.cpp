/*
 * Checks how ShownFinding turns an English finding message into the text shown to the user, with
 * and without a translation. One test keeps a translator as a local object, so Qt's lookups reach
 * its table until that test ends, and compares each message with the expected mixed or fully
 * Russian text. The other installs nothing and expects the message back unchanged.
 */
#include "ui/common/ShownFinding.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// A translation of the findings' words, installed for one test.
class TRussianFindings : public QTranslator {
public:
    // The table member is initialised before this body runs, so it is filled by the time Qt can
    // ask for a text.
    TRussianFindings() { QCoreApplication::installTranslator(this); }
    ~TRussianFindings() override { QCoreApplication::removeTranslator(this); }
    // The base class calls itself empty when no file was loaded, as here, and Qt announces no
    // language change for an empty translator.
    bool isEmpty() const override { return false; }
    // The key joins context and source with a bar, so the same words under another context do not
    // match. A miss gives a null string, on which Qt falls back to the source text.
    QString translate(const char* context, const char* source, const char*, int) const override {
        return words.value(QString::fromUtf8(context) + u'|' + QString::fromUtf8(source));
    }

    QHash<QString, QString> words{
        {QStringLiteral("Findings|Layer %1"), QStringLiteral("Слой %1")},
        {QStringLiteral("Findings|Keylock"), QStringLiteral("Ключ")},
        {QStringLiteral("Findings|Position %1"), QStringLiteral("Положение %1")},
        {QStringLiteral("Findings|Magnetic stripe reader"), QStringLiteral("Считыватель карт")},
        {QStringLiteral("Findings|Track %1"), QStringLiteral("Дорожка %1")},
        {QStringLiteral("Findings|Prefix"), QStringLiteral("Префикс")},
        {QStringLiteral("Messages|Button (%1, %2)"), QStringLiteral("Кнопка (%1, %2)")},
        {QStringLiteral("Findings|%1.  Scancode %2: No release scancode defined"),
         QStringLiteral("%1. Скан-код %2: не задан код отпускания")},
        {QStringLiteral("Findings|%1.  Scancode %2: Release scancode is before press scancode"),
         QStringLiteral("%1. Скан-код %2: отпускание раньше нажатия")},
        {QStringLiteral("Findings|%1: position count %2 differs from the keyboard model's %3"),
         QStringLiteral("%1: положений %2, а у модели клавиатуры %3")},
        {QStringLiteral("Findings|%1. String %2 found"), QStringLiteral("%1. Найдена строка %2")},
    };
};

TEST(ShownFindingTest, PathAndFindingAreTranslatedPartByPart) {
    TRussianFindings russian;
    // The code +%2 in the third case looks like a placeholder itself. It must come out as written,
    // so inserted values may not be searched for markers again.
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Layer 2. Keylock. Position 1.  Scancode +C: No release scancode defined",
         "Слой 2. Ключ. Положение 1. Скан-код +C: не задан код отпускания"},
        {"Layer 1. Magnetic stripe reader. Track 2. Prefix.  Scancode -A: Release scancode is "
         "before press scancode",
         "Слой 1. Считыватель карт. Дорожка 2. Префикс. Скан-код -A: отпускание раньше нажатия"},
        {"Layer 3. Button (4, 2).  Scancode +%2: No release scancode defined",
         "Слой 3. Кнопка (4, 2). Скан-код +%2: не задан код отпускания"},
        {"Layer 1. Keylock: position count 4 differs from the keyboard model's 6",
         "Слой 1. Ключ: положений 4, а у модели клавиатуры 6"},
        {"Layer 1. Button (1, 1). String +A found", "Слой 1. Кнопка (1, 1). Найдена строка +A"},
        // A part the translation lacks stays English; a message of another form stays whole.
        {"Layer 1. Scroll wheel.  Scancode +G: No release scancode defined",
         "Слой 1. Scroll wheel. Скан-код +G: не задан код отпускания"},
        {"Invalid code, \"Foo\"", "Invalid code, \"Foo\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownFinding(QString::fromUtf8(c.message)).toStdString(), c.shown) << c.message;
}

TEST(ShownFindingTest, WithoutATranslationTheMessageIsShownAsWritten) {
    // The two blanks before "Scancode" must survive here; the Russian patterns have one.
    const QString message =
        QStringLiteral("Layer 2. Keylock. Position 1.  Scancode +C: No release scancode defined");
    EXPECT_EQ(ShownFinding(message), message);
}

} // namespace
