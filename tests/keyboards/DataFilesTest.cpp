// The shipped data files: what the program reads at start-up from Data/.

#include "XmlFixture.h"
#include "formats/XmlParser.h"
#include "keyboards/XmlCodeTables.h"
#include "keyboards/XmlKeyboard.h"
#include "model/CodeTable.h"
#include "model/Keyboards.h"

#include <QDirIterator>
#include <QSet>
#include <map>

namespace {

// The macro must expand to a plain string literal, because QStringLiteral needs one at compile
// time; a variable or a QString would not compile.
const QString DataDir = QStringLiteral(TASTIX_SOURCE_DATA_DIR);

using DataFiles = XmlFixture;

// Loads the shipped table file and the tables from LoadDefaults side by side and compares them
// field by field. Tables and entries are matched by index, so their order counts as well: a key
// changed, added or moved on one side needs the same change on the other.
TEST_F(DataFiles, StandardCodeTablesEqualTheBuiltInOnes) {
    TCodeTables loaded;
    TXmlCodeTables(log).LoadFromFile(DataDir + QStringLiteral("/Keydefs/Keydefs.xml"), loaded);
    TCodeTables builtIn;
    builtIn.LoadDefaults();

    // The counts are asserted, not just expected, since the loops below index both lists by the
    // built-in count and would read past the end of a shorter loaded list.
    ASSERT_EQ(loaded.Count(), builtIn.Count());
    for (int t = 0; t < builtIn.Count(); ++t) {
        const TCodeTable& expected = *builtIn.Items(t);
        const TCodeTable& actual = *loaded.Items(t);
        EXPECT_EQ(actual.Name(), expected.Name());
        ASSERT_EQ(actual.Codes().Count(), expected.Codes().Count())
            << expected.Name().toStdString();
        for (int i = 0; i < expected.Codes().Count(); ++i) {
            const TScanCode& e = *expected.Codes().Items(i);
            const TScanCode& a = *actual.Codes().Items(i);
            SCOPED_TRACE(e.Text().toStdString());
            EXPECT_EQ(a.Text(), e.Text());
            EXPECT_EQ(a.Code(), e.Code());
            EXPECT_EQ(a.CodeType(), e.CodeType());
            EXPECT_EQ(a.ScanCode(), e.ScanCode());
            EXPECT_EQ(a.MakeCode(), e.MakeCode());
            EXPECT_EQ(a.BreakCode(), e.BreakCode());
        }
    }
    EXPECT_TRUE(ErrorLines().isEmpty()) << ErrorLines().join(u'\n').toStdString();
}

// The braces in the table below fill these fields in order, so a field moved here silently changes
// their meaning: {15, 8, 2, 4, ...} is 15 columns, 8 rows, 2 layers and a KeyPos of 4.
struct ExpectedModel {
    int width, height, layers, keyPos;
    bool reader, track1, track2, track3;
};

TEST_F(DataFiles, EveryKeyboardDefinitionLoadsWithoutError) {
    TKeyboards keyboards;
    TXmlKeyboard(log).LoadFromDirectory(DataDir + QStringLiteral("/Keyboards"), keyboards);
    // A directory load logs a broken definition and carries on with the others, so the log is
    // where such a file shows up by name.
    EXPECT_TRUE(ErrorLines().isEmpty()) << ErrorLines().join(u'\n').toStdString();

    const std::map<int, ExpectedModel> expected = {
        {2, {8, 5, 2, 0, false, false, false, false}},   // compact, no reader
        {1, {8, 8, 4, 6, true, true, true, true}},       // the settings' default model
        {4, {15, 8, 2, 4, true, true, true, false}},     // the default of old layout files
        {5, {16, 8, 4, 8, true, true, true, true}},      // the largest layout
        {6, {12, 5, 2, 0, false, false, false, false}}}; // with a scroll wheel
    // Together with the lookups below this pins the set exactly: five keyboards and five different
    // IDs found leave no room for an extra model or a repeated ID.
    ASSERT_EQ(keyboards.Count(), static_cast<int>(expected.size()));
    for (const auto& [id, model] : expected) {
        const TKeyboard* keyboard = keyboards.FindByID(id);
        ASSERT_NE(keyboard, nullptr) << "ID " << id;
        SCOPED_TRACE(keyboard->Name().toStdString());
        EXPECT_EQ(keyboard->Width(), model.width);
        EXPECT_EQ(keyboard->Height(), model.height);
        EXPECT_EQ(keyboard->Layers(), model.layers);
        EXPECT_EQ(keyboard->KeyPos(), model.keyPos);
        EXPECT_EQ(keyboard->HasReader(), model.reader);
        EXPECT_EQ(keyboard->Track1(), model.track1);
        EXPECT_EQ(keyboard->Track2(), model.track2);
        EXPECT_EQ(keyboard->Track3(), model.track3);
        EXPECT_FALSE(keyboard->Name().isEmpty());
        EXPECT_GT(keyboard->Params().Count(), 0);

        // Every grid cell holds exactly one key, and every key has its own number.
        EXPECT_EQ(keyboard->KeyDefs().Count(), model.width * model.height);
        // A cell is coded as row * 100 + column, so row 8, column 15 gives 815; columns stay far
        // below 100, so two cells cannot share a code. Sets drop repeats, so a set as large as the
        // key list means no duplicates. With the range checks and the count of width * height,
        // that also means no cell is left empty.
        QSet<int> cells, numbers;
        for (const auto& key : keyboard->KeyDefs()) {
            EXPECT_TRUE(key->Left() >= 1 && key->Left() <= model.width);
            EXPECT_TRUE(key->Top() >= 1 && key->Top() <= model.height);
            cells.insert(key->Top() * 100 + key->Left());
            numbers.insert(key->LogicalNumber());
        }
        EXPECT_EQ(cells.size(), keyboard->KeyDefs().Count());
        EXPECT_EQ(numbers.size(), keyboard->KeyDefs().Count());
    }
}

TEST_F(DataFiles, WheelModelDescribesTheWheelsRole) {
    TKeyboard keyboard;
    TXmlKeyboard(log).LoadKeyboardFromFile(DataDir + QStringLiteral("/Keyboards/KB60W.xml"),
                                           keyboard);
    // The pointers found here point into the parameter tree that `keyboard` owns, so they are good
    // only while it lives and is not loaded again.
    const TKeyboardParam* wheel = nullptr;
    for (const auto& group : keyboard.Params())
        if (group->Name() == QStringLiteral("Scroll wheel"))
            wheel = group.get();
    ASSERT_NE(wheel, nullptr);
    const TKeyboardParam* role = nullptr;
    for (const auto& param : wheel->Params())
        if (param->Name() == QStringLiteral("Role"))
            role = param.get();
    ASSERT_NE(role, nullptr);
    EXPECT_FALSE(role->Value().isEmpty());
    EXPECT_TRUE(role->IsGroup()); // what turning and pressing the wheel do
}

// The files are kept byte for byte as the program's own XML writer would save them.
TEST_F(DataFiles, AreWrittenAsTheProgramWritesItsXmlFiles) {
    QDirIterator it(DataDir, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        // Opened without the Text flag, so line endings arrive unchanged and a file saved with
        // different ones fails the comparison.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        TXmlParser parser;
        parser.LoadFromFile(path);
        EXPECT_EQ(parser.FileBytes(), bytes) << path.toStdString();
        ++count;
    }
    // One code table file and five keyboard definitions. The fixed count also keeps the test from
    // passing when the directory is empty and the loop never runs; a new data file has to raise
    // it.
    EXPECT_EQ(count, 6);
}

} // namespace
