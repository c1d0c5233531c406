/*
 * Checks how a TKeyboardManager picks and keeps its current device, refuses overlapping file
 * operations, plays a melody and decides whether a layout may be written. The fixture's scan gives
 * the PS/2 entry ID 1 and the simulated keyboard ID 2, and selects 2 before a DeviceManagerTest
 * body starts. Selecting a device stores its name in the settings, and a scan uses that name to
 * find the keyboard again among new objects. Write checks take two steps: ReadWriteTarget collects
 * what the keyboard reports and WriteRefusals compares it with a layout, so a test can also fill
 * the target by hand.
 */
#include "DeviceFixture.h"

TEST_F(DeviceManagerTest, DeviceListStartsWithThePS2KeyboardAndKeepsTheSelectionByName) {
    TKeyboardManager& m = *manager;
    const QList<TDeviceListEntry> list = m.GetDeviceList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].Text, QStringLiteral("1. PS/2 keyboard by Morvena"));
    EXPECT_EQ(list[0].ID, 1);
    EXPECT_EQ(list[1].Text, QStringLiteral("2. Virtual keyboard"));
    EXPECT_EQ(list[1].ID, 2);
    EXPECT_EQ(m.PS2Device(), m.Devices().Items(0));
    EXPECT_EQ(m.CurrentDeviceID(), 2);
    EXPECT_EQ(settings.DeviceName(), QStringLiteral("Virtual keyboard"));

    // Every device object is new after a rescan; the same keyboard stays selected.
    const IKeyboardDevicePtr before = m.CurrentDevice();
    m.UpdateDevices();
    // The shared pointer in before keeps the old object alive, so its address cannot be reused and
    // the inequality really proves a new object.
    EXPECT_NE(m.CurrentDevice(), before);
    // Items counts from 0 and IDs from 1: the keyboard with ID 2 is Items(1).
    EXPECT_EQ(m.CurrentDevice(), m.Devices().Items(1));
    EXPECT_EQ(m.Driver().GetDevice(), m.CurrentDevice());
    EXPECT_EQ(m.GetDeviceList()[1].ID, 2);

    m.SelectDevice(7); // unknown: nothing changes
    EXPECT_EQ(m.CurrentDeviceID(), 2);
    // TAbsentPS2Device throws from Open, so selecting this entry must not depend on opening it.
    m.SelectDevice(1);
    EXPECT_EQ(m.CurrentDevice(), m.PS2Device());
    EXPECT_EQ(settings.DeviceName(), QStringLiteral("PS/2 keyboard by Morvena"));
}

TEST_F(DeviceManagerTest, ARescanClosesTheCurrentKeyboardFirstSoItIsFoundAgain) {
    manager->CurrentDevice()->Open();
    manager->UpdateDevices();
    EXPECT_FALSE(source->openDuringScan);
    EXPECT_EQ(manager->CurrentDeviceID(), 2);
}

TEST_F(DeviceManagerTest, AKeyboardThatWentAwayLeavesThePS2KeyboardCurrent) {
    // With plugged false, FillDevices returns right after adding the PS/2 entry. The remembered
    // name "Virtual keyboard" then matches nothing, and the PS/2 entry becomes current although
    // its path is empty, because a scan still has to leave some device selected.
    source->plugged = false;
    manager->UpdateDevices();
    EXPECT_EQ(manager->Devices().Count(), 1);
    EXPECT_EQ(manager->CurrentDevice(), manager->PS2Device());
}

TEST_F(DeviceManagerTest, BusyMarkRefusesASecondFileOperation) {
    TKeyboardManager& m = *manager;
    m.BeginOperation(QStringLiteral("reading layout to file"));
    EXPECT_TRUE(m.Busy());
    // This file is never created. WriteFirmwareFile has its own error for a missing file, so
    // getting the busy text instead shows that the busy check comes first.
    const QString file = dir.filePath(QStringLiteral("memory.bin"));
    for (const auto& operation : std::initializer_list<std::function<void()>>{
             [&] { m.ReadMemoryFile(file); }, [&] { m.ReadFirmwareFile(file); },
             [&] { m.WriteMemoryFile(file); },
             [&] {
                 m.WriteFirmwareFile(file);
             }})
        EXPECT_EQ(ErrorOf(operation), QStringLiteral("Executing reading layout to file"));
    // The count starts at 0 with the device object made in SetUp, so this also shows that scanning
    // and selecting talk to no keyboard.
    EXPECT_EQ(Device().exchanges, 0);
    // The refused ones left the first one's mark alone.
    EXPECT_TRUE(m.Busy());
    m.EndOperation();
    EXPECT_TRUE(ErrorOf([&] { m.CheckNotBusy(); }).isEmpty());
}

TEST_F(DeviceManagerTest, PlaysAMelodyFromItsText) {
    // Two groups of three fields give one melody of size 6.
    manager->PlayNotesText(QStringLiteral("C1;10;5;D1;20;6"));
    ASSERT_EQ(simulator->Melodies().size(), 1);
    EXPECT_EQ(simulator->Melodies()[0].size(), 6);
    // The bad text fails before anything is played: the simulator still holds the one melody from
    // the first call.
    EXPECT_FALSE(ErrorOf([&] { manager->PlayNotesText(QStringLiteral("C1;x")); }).isEmpty());
    EXPECT_EQ(simulator->Melodies().size(), 1);
}

// The major number decides before the minor one: 1.9 is outdated although 9 is above 8, and 3.0 is
// not although 0 is below 8. The edge itself lies between 2.7 and 2.8.
TEST(FirmwareRule, VersionsBelow28AreOutdated) {
    const struct {
        uint8_t major, minor;
        bool outdated;
    } cases[] = {{1, 9, true},  {2, 0, true},  {2, 7, true}, {2, 8, false},
                 {2, 9, false}, {3, 0, false}, {0, 0, true}};
    for (const auto& c : cases) {
        TDeviceInfo info;
        info.MajorVersion = c.major;
        info.MinorVersion = c.minor;
        // The casts to int below make the message print numbers; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(TKeyboardManager::IsFirmwareOutdated(info), c.outdated)
            << int(c.major) << '.' << int(c.minor);
    }
}

// Skips DeviceManagerTest::SetUp on purpose, so manager, source and simulator do not exist until a
// test calls StartDevices with a state of its own.
class FirmwareCheckTest : public DeviceManagerTest {
protected:
    void SetUp() override { ManagerTest::SetUp(); }
};

// The keyboard's own report decides: a keyboard without a valid program has nothing to update.
TEST_F(FirmwareCheckTest, RefusesOnlyAValidProgramBelow28) {
    const struct {
        uint8_t major, minor;
        bool blankProgram;
        bool refused;
    } cases[] = {
        {2, 7, false, true}, {2, 8, false, false}, {3, 0, false, false}, {2, 7, true, false}};
    for (const auto& c : cases) {
        TSimState state = Kb64State();
        // Only the program's version changes. The loader keeps 1.2 from Kb64State, which is below
        // 2.8 too, yet the blank case must not be refused for it.
        state.ProgramInfo.MajorVersion = c.major;
        state.ProgramInfo.MinorVersion = c.minor;
        if (c.blankProgram)
            state.ProgramMemory.fill('\xFF');
        // Replaces the manager, so it has to come before TestLayout, which creates its layout
        // through the current one.
        StartDevices(state);
        const TWriteTarget target = manager->ReadWriteTarget();
        EXPECT_EQ(target.ProgramValid, !c.blankProgram);
        const QList<TWriteRefusal> refusals = manager->WriteRefusals(TestLayout(), target);
        // The isEmpty test guards the index. Only the first refusal is looked at, so an old
        // program has to be listed ahead of other reasons.
        EXPECT_EQ(!refusals.isEmpty() && refusals[0].Kind == TWriteRefusal::rkOldProgram, c.refused)
            << int(c.major) << '.' << int(c.minor) << (c.blankProgram ? " blank" : "");
    }
}

TEST_F(DeviceManagerTest, RefusesALayoutTheKeyboardCannotTakeWhole) {
    const struct {
        int layoutModel;
        int reportedType;
        int reportedKeys;
        int reportedPositions;
        int usedPositions;
        // A layout with too many keys gets rkFewerKeys alone, even when the model differs: 128
        // keys on a type 1 keyboard with 64. The 40-key layout would fit into those 64 keys, so
        // there the differing model is the reason given.
        QList<TWriteRefusal::TKind> kinds;
        QString text;
    } cases[] = {
        {1, 1, 64, 6, 6, {}, {}},
        {1, 1, 0, 0, 6, {}, {}}, // no key count nor positions in the answer
        {2,
         1,
         64,
         6,
         0,
         {TWriteRefusal::rkOtherModel},
         QStringLiteral("The layout is for KB-40 (type 2, 40 keys); the keyboard reports type 1 "
                        "with 64 keys.")},
        {1, 3, 120, 6, 0, {}, {}}, // a type no definition describes
        {5,
         1,
         64,
         6,
         0,
         {TWriteRefusal::rkFewerKeys},
         QStringLiteral("The layout is for KB-128 (type 5, 128 keys); the keyboard reports type 1 "
                        "with 64 keys: keys beyond 64 are not written.")},
        {5,
         3,
         120,
         6,
         0,
         {TWriteRefusal::rkFewerKeys},
         QStringLiteral("The layout is for KB-128 (type 5, 128 keys); the keyboard reports type 3 "
                        "with 120 keys: keys beyond 120 are not written.")},
        {1,
         1,
         64,
         4,
         5,
         {TWriteRefusal::rkFewerPositions},
         QStringLiteral("The layout uses 5 key lock positions; the keyboard reports 4: the others "
                        "are not written.")},
        {1, 1, 64, 4, 4, {}, {}},
    };
    for (const auto& c : cases) {
        TKBLayout& layout = *manager->CreateLayout();
        layout.SetKeyboard(manager->Keyboards().ItemByID(c.layoutModel));
        // Enabling index 4 alone makes the layout reach position 5, which is over a reported 4;
        // index 3 reaches position 4 and fits. The lock is set in the second layer, so a check of
        // the first layer only would miss it. A 0 leaves the new layout's locks as they are.
        if (c.usedPositions > 0)
            layout.Layers()->Items(1)->KeyLock()->Items(c.usedPositions - 1)->SetLockEnabled(true);
        TWriteTarget target;
        target.ProgramValid = true;
        // Version 3 keeps the old program refusal out of the results, whatever the minor number.
        target.Info.MajorVersion = 3;
        target.Info.Model = static_cast<uint8_t>(c.reportedType);
        target.Info.PosCount = static_cast<uint8_t>(c.reportedPositions);
        // The key count compared is the target's own field; Info.KeyCount is not set here.
        target.KeyCount = c.reportedKeys;
        const QList<TWriteRefusal> refusals = manager->WriteRefusals(layout, target);
        QList<TWriteRefusal::TKind> kinds;
        for (const TWriteRefusal& refusal : refusals)
            kinds << refusal.Kind;
        EXPECT_EQ(kinds, c.kinds) << c.layoutModel << " on " << c.reportedType;
        EXPECT_EQ(WriteRefusalText(refusals), c.text) << c.layoutModel << " on " << c.reportedType;
    }
}

TEST_F(DeviceManagerTest, AWriteThatIsRefusedWritesNothingAndLeavesTheKeyboardInItsProgram) {
    TKBLayout& layout = *manager->CreateLayout();
    layout.SetKeyboard(manager->Keyboards().ItemByID(2));
    try {
        // With true as the second argument the refusals are enforced and thrown as EWriteRefused.
        // Reaching the next line means nothing was thrown, hence the explicit failure.
        manager->WriteLayout(layout, true);
        ADD_FAILURE() << "written";
    } catch (const EWriteRefused& refused) {
        ASSERT_EQ(refused.Refusals().size(), 1);
        EXPECT_EQ(refused.Refusals()[0].Kind, TWriteRefusal::rkOtherModel);
    }
    // 0x9C is the command byte that IsWrite looks for. Total exchanges are not checked, since the
    // keyboard may be queried before the refusal is decided.
    EXPECT_EQ(Device().Count(0x9C), 0);
    EXPECT_EQ(simulator->AppMode(), smProgram);
    // Unforced, the same layout is written.
    manager->WriteLayout(layout);
    EXPECT_GT(Device().Count(0x9C), 0);
}

namespace {

// The PS/2 entry of a computer whose keyboard access node is there.
class TPS2AtNode : public TAbsentPS2Device {
public:
    // Only the path differs from the base class: Open still throws, so this entry can be selected
    // but not used for an exchange.
    TPS2AtNode(int id, QString node) : TAbsentPS2Device(id), node_(std::move(node)) {}
    QString GetPath() const override { return node_; }

private:
    QString node_;
};

// The inherited FillDevices calls the virtual CreatePS2Device, so this override changes the first
// entry and leaves the simulated keyboard second.
class TPS2NodeSource : public TTestDeviceSource {
public:
    TPS2NodeSource(std::shared_ptr<TKeyboardSimulator> simulator, QString node)
        : TTestDeviceSource(std::move(simulator)), node_(std::move(node)) {}
    IKeyboardDevicePtr CreatePS2Device(TKeyboardDevices& devices) override {
        return std::make_shared<TPS2AtNode>(devices.NextID(), node_);
    }

private:
    QString node_;
};

} // namespace

TEST_F(DeviceManagerTest, TheFirstScanSelectsTheRememberedKeyboardElseTheFirstOnePresent) {
    // An ordinary file in the test's folder plays the node; what counts for the choice is whether
    // it exists.
    const QString node = dir.filePath(QStringLiteral("mvkbddrv"));
    const struct {
        QString remembered;
        bool nodeThere;
        int selected;
    } cases[] = {
        {QStringLiteral("Virtual keyboard"), false, 2},
        {QStringLiteral("PS/2 keyboard by Morvena"), true, 1},
        // The PS/2 entry without its node is no keyboard to choose.
        {QStringLiteral("PS/2 keyboard by Morvena"), false, 2},
        {QStringLiteral("A keyboard unplugged since"), true, 1},
        {QStringLiteral("A keyboard unplugged since"), false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remembered.toStdString() + (c.nodeThere ? " with node" : ""));
        // Clears what an earlier case created; the third case would otherwise find the second
        // one's node and select 1 instead of 2.
        QFile::remove(node);
        if (c.nodeThere) {
            QFile file(node);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // Must be set again in each case and before the scan, because SelectDevice(1) below stores
        // the PS/2 name in the same settings.
        settings.SetDeviceName(c.remembered);
        // A new manager per case, since the fixture's manager has already done its first scan.
        TKeyboardManager m(ShippedDataDir(), settings, log,
                           std::make_shared<TPS2NodeSource>(simulator, node), &progress);
        m.LoadData();
        m.UpdateDevices();
        EXPECT_EQ(m.CurrentDeviceID(), c.selected);
        EXPECT_EQ(m.Driver().GetDevice(), m.CurrentDevice());
        // Later scans keep what is selected now.
        m.SelectDevice(1);
        m.UpdateDevices();
        // Without the node even an explicit selection of the PS/2 entry is lost at the next scan,
        // which moves on to the simulated keyboard with ID 2.
        EXPECT_EQ(m.CurrentDeviceID(), c.nodeThere ? 1 : 2);
    }
}
