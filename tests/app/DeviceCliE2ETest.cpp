// The device commands over tastix-sim's nodes: the real hidapi library and kernel ioctls
// between the tool and the simulated keyboard.
#include "CliFixture.h"
#include "SimNodeServer.h"
#include "sim/SimState.h"

namespace {

// Gives an empty array when the file cannot be opened, so check that the file was written before
// comparing contents.
QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A KB-64 (model 1) with program 3.0 and 16 KiB of empty layout memory.
TSimState Kb64() {
    // Program and loader each carry a model number and a Track3 flag, so both are changed from the
    // defaults to describe the same keyboard.
    TSimState state = TSimState::Default();
    state.ProgramInfo.Model = 1;
    state.ProgramInfo.Track3 = true;
    state.LoaderInfo.Model = 1;
    state.LoaderInfo.Track3 = true;
    state.LoaderInfo.KeyCount = 64;
    return state;
}

// Gives each test its own simulated keyboard. The state file is saved before the server that is
// pointed at it starts, and the server is stopped after the test.
class DeviceCliE2ETest : public CliTest {
protected:
    void SetUp() override {
        TSimStateFile::Save(Kb64(), Path(QStringLiteral("keyboard.json")));
        TSimNodeOptions options;
        options.StateFile = Path(QStringLiteral("keyboard.json"));
        server = std::make_unique<TSimNodeServer>(options);
        const QString error = server->Start();
        // A fatal failure here skips the test body but not TearDown, which can still call Stop
        // because server is already set.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    // Stop reports a problem as text, so an empty string means it ended well.
    void TearDown() override { EXPECT_EQ(server->Stop(), QString()); }

    TResult On(const QString& device, QStringList args) const {
        return Cli(args << QStringLiteral("--device") << device);
    }

    std::unique_ptr<TSimNodeServer> server;
};

} // namespace

TEST_F(DeviceCliE2ETest, ALayoutWrittenThroughTheHidNodeReadsBackInTheNextRun) {
    const QString layout = Path(QStringLiteral("test.xml"));
    ASSERT_EQ(
        Cli({QStringLiteral("test-layout"), layout, QStringLiteral("--model"), QStringLiteral("1")})
            .code,
        0);
    const QString hid = server->HidPath();
    TResult r = On(hid, {QStringLiteral("devices")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("1. PS/2 keyboard by Morvena\n2. ")))
        << r.out.toStdString();

    // Each call of On starts a new process, so the layout must be kept by the simulated keyboard,
    // not by the tool.
    r = On(hid, {QStringLiteral("write-layout"), layout});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString back = Path(QStringLiteral("back.xml"));
    r = On(hid, {QStringLiteral("read-layout"), back});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Compared byte by byte: the trip through the device must lose nothing of this layout.
    EXPECT_EQ(ReadAll(back), ReadAll(layout));

    r = On(hid, {QStringLiteral("info")});
    EXPECT_TRUE(r.out.contains(QStringLiteral(" Layout is correct\n"))) << r.out.toStdString();
}

TEST_F(DeviceCliE2ETest, ThePS2NodeAnswersToo) {
    // The "ps2:" prefix marks the path as the PS/2 node; the HID path above is passed without one.
    const TResult r = On(QStringLiteral("ps2:") + server->PS2Path(), {QStringLiteral("info")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral(" Program version            : 3.0\n")))
        << r.out.toStdString();
}
