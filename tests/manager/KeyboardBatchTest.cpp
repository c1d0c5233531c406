// Several simulated keyboards written at once, on the real clock: each with its own worker.
#include "manager/KeyboardBatch.h"

#include "DeviceFixture.h"
#include "model/LayoutDiff.h"

namespace {

// The batch gets this manager as its model and the four devices as its keyboards. Devices and
// simulators are kept in parallel lists, so index i means the same keyboard in devices, in
// simulators and in the results of a batch over all four.
class KeyboardBatchTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        manager = std::make_unique<TKeyboardManager>(ShippedDataDir(), settings, log);
        manager->LoadData();
        manager->SetBackupDir(dir.filePath(QStringLiteral("Backups")));
        for (int i = 0; i < 4; ++i) {
            simulators.push_back(std::make_shared<TKeyboardSimulator>(nullptr, Kb64State()));
            devices.push_back(std::make_shared<TTappedDevice>(simulators.back(), i + 2));
            devices.back()->SetPath(QStringLiteral("sim:kb%1").arg(i + 1));
        }
    }

    // The model is set explicitly, so the layout does not depend on which default CreateLayout
    // chose. The layout stays in the manager's list, so the reference is good while the manager
    // lives.
    TKBLayout& TestLayout() {
        TKBLayout& layout = *manager->CreateLayout();
        layout.SetKeyboard(manager->Keyboards().ItemByID(1));
        manager->FillTestLayout(layout);
        return layout;
    }

    // WaitFor returns false while work is still going on, so the empty body just waits another 100
    // ms. Results are read only after this returns.
    static void Finish(TKeyboardBatch& batch) {
        while (!batch.WaitFor(std::chrono::milliseconds(100))) {
        }
    }

    std::unique_ptr<TKeyboardManager> manager;
    std::vector<std::shared_ptr<TKeyboardSimulator>> simulators;
    std::vector<std::shared_ptr<TTappedDevice>> devices;
};

} // namespace

TEST_F(KeyboardBatchTest, AFaultyAndAnUnpluggedKeyboardLeaveTheOthersWritten) {
    // The third keyboard's answers go bad after its first exchanges, the fourth goes away in
    // the middle of writing its layout.
    devices[2]->tap = [sim = simulators[2]](int exchange, const QByteArray&) {
        // The equality makes this fire once. 1 << 20 is 1048576, a count that repeated exchanges
        // do not use up, so retrying cannot save this keyboard.
        if (exchange == 5)
            sim->DamageChecksums(1 << 20);
    };
    devices[3]->tap = [sim = simulators[3]](int, const QByteArray& payload) {
        // 769 is 256 * 3 + 1, the address of page 3, so some pages are already written when the
        // keyboard disappears.
        if (TTappedDevice::IsWrite(payload) && TTappedDevice::WriteAddress(payload) == 769)
            sim->Unplug();
    };
    TKeyboardBatch batch(*manager, {devices.begin(), devices.end()});
    // Comes before Start, because the job is handed the copy that belongs to its keyboard.
    batch.CopyLayout(TestLayout());
    batch.Start(
        [](TKeyboardManager& keyboard, TKBLayout& layout) { keyboard.WriteLayout(layout); });
    Finish(batch);

    for (int i = 0; i < 4; ++i) {
        const TKeyboardBatch::TResult result = batch.Result(i);
        EXPECT_EQ(result.Device, QStringLiteral("sim:kb%1").arg(i + 1));
        if (i < 2) {
            EXPECT_EQ(result.State, osSucceeded) << result.Message.toStdString();
            EXPECT_EQ(result.Model, 1);
            EXPECT_EQ(result.Version, QStringLiteral("3.0"));
            // The image of the keyboard's own copy, byte for byte.
            const QByteArray image = batch.Manager(i)
                                         .GetBinFormat(batch.Layout(i).ProgramVersion())
                                         .SaveToText(batch.Layout(i));
            // The memory is longer than the image, so only its first image.size() bytes are
            // compared.
            EXPECT_EQ(simulators[i]->State().LayoutMemory.left(image.size()), image);
        } else {
            EXPECT_EQ(result.State, osFailed) << i;
            EXPECT_FALSE(result.Message.isEmpty());
        }
    }
    EXPECT_EQ(batch.Result(3).Message, QStringLiteral("Keyboard not connected"));
    // Each keyboard reported on its own tracker: none saw another's transfers.
    EXPECT_NE(&batch.Progress(0), &batch.Progress(1));
}

TEST_F(KeyboardBatchTest, ReadsEveryKeyboardIntoItsOwnLayout) {
    TKBLayout& layout = TestLayout();
    {
        // The inner scope destroys this batch before another one is built on the same devices.
        TKeyboardBatch write(*manager, {devices[0], devices[1]});
        write.CopyLayout(layout);
        write.Start(
            [](TKeyboardManager& keyboard, TKBLayout& copy) { keyboard.WriteLayout(copy); });
        Finish(write);
    }
    TKeyboardBatch read(*manager, {devices[0], devices[1], devices[2]});
    // No layout is copied in beforehand: each job fills the layout its keyboard was given.
    read.Start([](TKeyboardManager& keyboard, TKBLayout& into) { keyboard.ReadLayout(into); });
    Finish(read);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(read.Result(i).State, osSucceeded) << read.Result(i).Message.toStdString();
        // An empty list of differences means the two layouts agree as far as a 3.0 image can hold
        // them.
        EXPECT_TRUE(CompareLayouts(layout, read.Layout(i), dsImage30).empty());
    }
    // The third keyboard was left out of the write batch, so its read fails while the other two
    // succeed.
    EXPECT_EQ(read.Result(2).Message, QStringLiteral("Keyboard has no layout"));
}
