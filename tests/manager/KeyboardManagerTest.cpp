/*
 * Checks the part of the manager that needs no keyboard: loading models and code tables, choosing
 * file formats, and creating, saving and opening layouts. A test either starts on the shipped data
 * or first puts its own files under DataDir(), since the manager loads them while it starts.
 * Layouts made by CreateLayout are bound to a model from the loaded list and stay in the manager's
 * own list. Scan code names are resolved through a merged table reached process-wide, so several
 * tests also look at what is left of it once the manager is gone.
 */
#include "ManagerFixture.h"
#include "model/CodeTable.h"
#include "model/Key.h"
#include "model/Keyboards.h"

#include <QFileInfo>

namespace {

// Layer and key are zero-based; the layout must already be bound to a model that has the layer
// asked for.
TKey* FirstKey(const TKBLayout& layout, int layer = 0) {
    return layout.Layers()->Items(layer)->Keys()->Items(0);
}

} // namespace

TEST_F(ManagerTest, ShippedDataLoadsModelsTablesAndTheMergedTable) {
    TKeyboardManager& m = StartShipped();
    EXPECT_EQ(m.Keyboards().Count(), 5);
    EXPECT_GT(m.CodeTables().Count(), 0);
    // Compares addresses: the process-wide accessor must hand out this manager's own table, not an
    // equal copy.
    EXPECT_EQ(&MergedCodeTable(), &m.CodeTable());
    EXPECT_GT(m.CodeTable().Codes().Count(), 0);
    EXPECT_EQ(m.GetStdCodesPath(), ShippedDataDir() + QStringLiteral("/Keydefs/Keydefs.xml"));
    EXPECT_EQ(m.GetKeyboardPath(), ShippedDataDir() + QStringLiteral("/Keyboards"));
    EXPECT_TRUE(m.LastDir().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(Logged(QStringLiteral("TKeyboardManager.Create.0")));
    EXPECT_TRUE(Logged(QStringLiteral("TKeyboardManager.Create.1")));
    EXPECT_TRUE(Logged(QStringLiteral("TKeyboardManager.LoadCodeTables")));
    EXPECT_TRUE(Logged(QStringLiteral("TKeyboardManager.LoadKeyboards")));
    EXPECT_FALSE(Logged(QStringLiteral("[ERROR]")));

    // From here on m refers to a destroyed manager and must not be used. The log belongs to the
    // fixture and can still be searched.
    manager.reset();
    EXPECT_TRUE(Logged(QStringLiteral("TKeyboardManager.Destroy.1")));
    // The model no longer reaches a destroyed table.
    EXPECT_NE(MergedCodeTable().Codes().Count(), 0);
}

// The position in a list matters as much as the content. The dialog order gives the indexes
// SaveLayout and OpenLayout take: 0 for XML, 1 for 2.8, 2 for 3.0. The binary list runs from
// newest to oldest and also holds 1.3, which the dialogs do not offer.
TEST_F(ManagerTest, RegistriesHoldTheirFormatsInOrder) {
    TKeyboardManager& m = StartShipped();
    const QString xml = QStringLiteral("Tastix layout (*.xml)|*.xml");
    const QString bin30 = QStringLiteral("Tastix image, program 3.0 (*.bin)|*.bin");
    const QString bin28 = QStringLiteral("Tastix image, program 2.8 (*.bin)|*.bin");
    const QString bin13 = QStringLiteral("Tastix image, program 1.3 (*.bin)|*.bin");
    const QString dialog = QStringList{xml, bin28, bin30}.join(QLatin1Char('|'));
    EXPECT_EQ(m.GetOpenFilter(), dialog);
    EXPECT_EQ(m.GetSaveFilter(), dialog);
    EXPECT_EQ(m.BinFormats().GetFilters(),
              QStringList({bin30, bin28, bin13}).join(QLatin1Char('|')));
    EXPECT_EQ(&m.XmlFormat(), m.OpenFormats().Items(0));
    EXPECT_NE(&m.XmlFormat(), m.SaveFormats().Items(0)); // every format has one registry
    EXPECT_EQ(&m.OpenFormats().Items(0)->Keyboards(), &m.Keyboards());
    EXPECT_EQ(&m.BinFormats().Items(2)->Keyboards(), &m.Keyboards());
}

// The high byte is the major version and the low byte the minor one. The cases sit on both sides
// of each limit: 0x01FF still takes the 1.3 format, 0x0200 to 0x020A the 2.8 format, and 0x020B,
// which is 2.11, already the 3.0 format.
TEST_F(ManagerTest, GetBinFormatChoosesByProgramVersion) {
    TKeyboardManager& m = StartShipped();
    const struct {
        quint16 version;
        int index;
    } cases[] = {{0x0000, 2}, {0x00FF, 2}, {0x01FF, 2}, {0x0200, 1},
                 {0x020A, 1}, {0x020B, 0}, {0x0300, 0}, {0xFFFF, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(&m.GetBinFormat(c.version), m.BinFormats().Items(c.index)) << c.version;
    // 523 is 0x020B in decimal, the form in which the log shows the version.
    EXPECT_TRUE(Logged(QStringLiteral("TKeyboardManager.GetBinFormat(523)")));

    // Deleting a format also takes it out of the list, so item 0 is a different one each time and
    // the loop comes to an end.
    while (m.BinFormats().Count() > 0)
        delete m.BinFormats().Items(0);
    EXPECT_EQ(ErrorOf([&] { m.GetBinFormat(0x020B); }),
              QStringLiteral("Binary format list is empty"));
}

TEST_F(ManagerTest, MissingCodeTablesFileFallsBackToTheBuiltInTables) {
    // Only a model is supplied and no code table file, so the start runs into the missing file
    // while the keyboards still load.
    AddKeyboard(QStringLiteral("a.xml"), KeyboardXml(3, 4, 2, 1));
    TKeyboardManager& m = Start(DataDir());
    EXPECT_TRUE(Logged(QStringLiteral("[ERROR] LoadCodeTables: ")));
    TCodeTables builtIn;
    builtIn.LoadDefaults();
    EXPECT_EQ(m.CodeTables().Count(), builtIn.Count());

    TKBLayout* layout = m.CreateLayout();
    // The text comes back unchanged only if the built-in tables know these names, so this shows
    // that they are in use and not merely loaded.
    FirstKey(*layout)->PressCodes()->SetText(QStringLiteral("+LShift +A -A -LShift"));
    EXPECT_EQ(FirstKey(*layout)->PressCodes()->GetText(), QStringLiteral("+LShift +A -A -LShift"));
}

// The table file defines a single made-up key, so a name that resolves can only have come from
// this file.
TEST_F(ManagerTest, ScanCodeNamesComeFromTheManagersTables) {
    WriteTextFile(DataDir() + QStringLiteral("/Keydefs/Keydefs.xml"),
                  "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Keydefs>"
                  "<Table Name=\"Own\"><Key Name=\"Zed9\" Scancode=\"7F\" Makecode=\"83\" "
                  "Breakcode=\"F0 83\"/></Table></Keydefs>");
    AddKeyboard(QStringLiteral("a.xml"), KeyboardXml(3, 4, 2, 1));
    TKeyboardManager& m = Start(DataDir());
    TKBLayout* layout = m.CreateLayout();
    TScanCodes* codes = FirstKey(*layout)->PressCodes();
    codes->SetText(QStringLiteral("+Zed9 -Zed9"));
    // Pressing gives the make code 83 and releasing gives the break code F0 83, joined in the
    // order of the text.
    EXPECT_EQ(codes->GetBytes(), QByteArray::fromHex("83F083"));
    // A is in the built-in tables but not in this file: a file that loads replaces them instead of
    // adding to them.
    EXPECT_FALSE(ErrorOf([&] { codes->SetText(QStringLiteral("+A")); }).isEmpty());

    manager.reset();
    // Belongs to no layout and is made after the manager has gone, so it must not find the name
    // through the old table.
    TScanCodes loose;
    EXPECT_FALSE(ErrorOf([&] { loose.SetText(QStringLiteral("+Zed9")); }).isEmpty());
}

TEST_F(ManagerTest, DefaultKeyboardFollowsTheSettingElseTheFirstModel) {
    // The first argument is the model's ID, which the settings and FindByID refer to.
    AddKeyboard(QStringLiteral("a.xml"), KeyboardXml(3, 4, 2, 1));
    TKeyboardManager& m = Start(DataDir());
    AddKeyboard(QStringLiteral("b.xml"), KeyboardXml(8, 2, 2, 2));
    // The second file was added after the start, so it is found only by loading again. A count of
    // 2 also shows that the first model is replaced and not added twice.
    m.LoadKeyboards(m.GetKeyboardPath(), true);
    ASSERT_EQ(m.Keyboards().Count(), 2);

    settings.SetKeyboardID(8);
    EXPECT_EQ(m.GetDefaultKeyboard().ID(), 8);
    EXPECT_EQ(m.CreateLayout()->KeyboardID(), 8);
    // No model has this ID, so the first in the list is taken. It is compared with Items(0) and
    // not with a fixed ID, which keeps the test free of the loading order.
    settings.SetKeyboardID(999);
    EXPECT_EQ(&m.GetDefaultKeyboard(), m.Keyboards().Items(0));
    TKBLayout* layout = m.CreateLayout();
    EXPECT_EQ(layout->KeyboardID(), m.Keyboards().Items(0)->ID());
    EXPECT_EQ(m.Layouts().Count(), 2);
    EXPECT_TRUE(Logged(QStringLiteral("TKeyboardManager.CreateLayout")));
}

TEST_F(ManagerTest, NoDefinitionsIsLoggedAndCreateLayoutFails) {
    // With the code tables in place, the missing models are the only thing that can go wrong.
    CopyShippedCodeTables();
    TKeyboardManager& m = Start(DataDir());
    EXPECT_TRUE(Logged(QStringLiteral("[ERROR] LoadKeyboards: ")));
    EXPECT_EQ(m.Keyboards().Count(), 0);
    EXPECT_EQ(ErrorOf([&] { m.CreateLayout(); }), QStringLiteral("No keyboard definitions exists"));
    EXPECT_EQ(m.Layouts().Count(), 0);
    // The start logs the same failure and carries on, whereas this direct call passes it to the
    // caller.
    EXPECT_FALSE(ErrorOf([&] { m.LoadKeyboards(m.GetKeyboardPath(), true); }).isEmpty());
}

TEST_F(ManagerTest, AModelThatCannotBeBoundLeavesNoLayoutBehind) {
    CopyShippedCodeTables();
    AddKeyboard(QStringLiteral("a.xml"), KeyboardXml(3, 4, 2, 1));
    TKeyboardManager& m = Start(DataDir());
    ASSERT_EQ(m.Keyboards().Count(), 1);
    // The file reader refuses such a model; one changed in memory meets the binding check.
    m.Keyboards().Items(0)->SetLayers(0);
    // The layout is created first and bound to its model afterwards, so a failed binding has to
    // take it out of the list again.
    EXPECT_FALSE(ErrorOf([&] { m.CreateLayout(); }).isEmpty());
    EXPECT_EQ(m.Layouts().Count(), 0);
}

// Layout properties (F11) binding a model that fails half-way: the layout has changed already
// and shows as modified.
TEST_F(ManagerTest, AFailedModelChangeLeavesTheLayoutModified) {
    CopyShippedCodeTables();
    AddKeyboard(QStringLiteral("a.xml"), KeyboardXml(3, 4, 2, 1));
    AddKeyboard(QStringLiteral("b.xml"), KeyboardXml(8, 2, 2, 2));
    TKeyboardManager& m = Start(DataDir());
    TKBLayout& layout = *m.CreateLayout();
    layout.SetKeyboard(m.Keyboards().FindByID(3));
    // Binding the first model may itself mark the layout as changed. Clearing the flag here makes
    // sure that what is seen at the end comes from the failed call.
    layout.ClearModified();
    TKeyboard& other = *m.Keyboards().FindByID(8);
    other.SetKeyPos(9); // the file reader refuses it; a model changed in memory is checked here
    EXPECT_EQ(ErrorOf([&] { layout.SetKeyboard(&other); }),
              QStringLiteral("Maximum keylock position number is 8"));
    EXPECT_TRUE(layout.Modified());
}

TEST_F(ManagerTest, SaveAndOpenThroughTheDialogIndexes) {
    TKeyboardManager& m = StartShipped();
    TKBLayout* layout = m.CreateLayout();
    FirstKey(*layout)->SetKeyType(ktMacros);
    FirstKey(*layout)->PressCodes()->SetText(QStringLiteral("+A -A"));
    const QString xmlFile = dir.filePath(QStringLiteral("out/a.xml"));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));

    // Index 0 is XML. Besides writing the file, a save records its name and folder in the manager,
    // the folder with a closing slash, and clears the modified flag.
    m.SaveLayout(*layout, 0, xmlFile);
    EXPECT_EQ(m.FileName(), xmlFile);
    EXPECT_EQ(m.LastDir(), dir.filePath(QStringLiteral("out")) + QLatin1Char('/'));
    EXPECT_FALSE(layout->IsModified());

    // Saving as a binary sets the layout's program version to the lowest one its format covers:
    // 0x0200 for the 2.8 format and 0x020B for the 3.0 format.
    const struct {
        int index;
        quint16 version;
    } binaries[] = {{1, 0x0200}, {2, 0x020B}};
    for (const auto& b : binaries) {
        const QString binFile = dir.filePath(QStringLiteral("b%1.bin").arg(b.index));
        m.SaveLayout(*layout, b.index, binFile);
        EXPECT_EQ(layout->ProgramVersion(), b.version);
        // Opened into a fresh layout, so the codes can only have come from the file.
        TKBLayout* opened = m.CreateLayout();
        m.OpenLayout(*opened, b.index, binFile);
        EXPECT_EQ(opened->FileName(), binFile);
        EXPECT_EQ(FirstKey(*opened)->PressCodes()->GetText(), QStringLiteral("+A -A"));
    }

    TKBLayout* opened = m.CreateLayout();
    m.OpenLayout(*opened, 0, xmlFile);
    EXPECT_FALSE(opened->IsModified());
    EXPECT_EQ(opened->KeyboardID(), layout->KeyboardID());
    EXPECT_EQ(FirstKey(*opened)->PressCodes()->GetText(), QStringLiteral("+A -A"));
    // What the file holds decides between XML and binary, whatever the chosen filter says;
    // the format used is returned. A binary image under the XML filter is the newest one.
    EXPECT_EQ(m.OpenLayout(*m.CreateLayout(), 1, xmlFile), 0);
    EXPECT_EQ(m.OpenLayout(*m.CreateLayout(), 2, xmlFile), 0);
    TKBLayout* binary = m.CreateLayout();
    // Filter 0 asks for XML but the file is binary, so index 2, the 3.0 format, is used and
    // returned.
    EXPECT_EQ(m.OpenLayout(*binary, 0, dir.filePath(QStringLiteral("b2.bin"))), 2);
    EXPECT_EQ(FirstKey(*binary)->PressCodes()->GetText(), QStringLiteral("+A -A"));
    // Among binaries the chosen filter does count: index 1 stays 1 and is not raised to the newest
    // format.
    EXPECT_EQ(m.OpenLayout(*m.CreateLayout(), 1, dir.filePath(QStringLiteral("b1.bin"))), 1);
}

TEST_F(ManagerTest, FormatIndexOutsideTheRegistryFails) {
    TKeyboardManager& m = StartShipped();
    TKBLayout* layout = m.CreateLayout();
    const QString file = dir.filePath(QStringLiteral("x.xml"));
    // The values just outside each end of the valid range 0 to Count() - 1.
    for (int index : {-1, m.SaveFormats().Count()}) {
        EXPECT_EQ(ErrorOf([&] { m.SaveLayout(*layout, index, file); }),
                  QStringLiteral("Invalid format index"));
        EXPECT_EQ(ErrorOf([&] { m.OpenLayout(*layout, index, file); }),
                  QStringLiteral("Invalid format index"));
    }
    // The index is checked before the file is touched, so a refused save leaves nothing on disk.
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(ManagerTest, LayoutTextRoundTripsAndEmptyTextFails) {
    TKeyboardManager& m = StartShipped();
    TKBLayout* layout = m.CreateLayout();
    // Layer 1 is used so that a round trip that kept only the first layer would fail.
    FirstKey(*layout, 1)->SetKeyType(ktMacros);
    FirstKey(*layout, 1)->PressCodes()->SetText(QStringLiteral("+B -B"));
    const QByteArray text = m.LayoutToText(*layout);
    EXPECT_TRUE(text.startsWith("<?xml"));

    // Added directly and not through CreateLayout, so the test binds no model to it; the key read
    // below exists because the text brings the model along.
    TKBLayout* copy = m.Layouts().Add();
    m.LayoutFromText(*copy, text);
    EXPECT_EQ(FirstKey(*copy, 1)->PressCodes()->GetText(), QStringLiteral("+B -B"));
    EXPECT_EQ(ErrorOf([&] { m.LayoutFromText(*copy, {}); }), QStringLiteral("Invalid file format"));
}

TEST_F(ManagerTest, NotifyLayoutsCallsEveryLayoutsObservers) {
    TKeyboardManager& m = StartShipped();
    int first = 0;
    int second = 0;
    // The observers are set after the layouts have been created, so notices sent during creation
    // are not counted.
    m.CreateLayout()->SetOnChange([&](TMComponent*) { ++first; });
    m.CreateLayout()->SetOnChange([&](TMComponent*) { ++second; });
    m.NotifyLayouts();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(ManagerTest, ProcessWideManagerLoadsOnFirstUse) {
    // Keep the process-wide settings and log away from the user's own files.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_STATE_HOME", dir.filePath(QStringLiteral("state")).toUtf8());
    // Has to precede the first KeyboardManager() call, which creates the manager and loads its
    // data from this folder.
    TKeyboardManager::SetProcessDataDir(ShippedDataDir());
    TKeyboardManager& m = KeyboardManager();
    EXPECT_EQ(&KeyboardManager(), &m);
    EXPECT_EQ(m.Keyboards().Count(), 5);
    EXPECT_EQ(&MergedCodeTable(), &m.CodeTable());
    // Kept only to compare addresses. After the manager is freed the pointer must not be followed.
    const TCodeTable* table = &m.CodeTable();
    FreeKeyboardManager();
    EXPECT_NE(&MergedCodeTable(), table);
    // The folder is process-wide and would otherwise stay set for tests that run later in the same
    // process.
    TKeyboardManager::SetProcessDataDir({});
}
