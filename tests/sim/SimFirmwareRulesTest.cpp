// The firmware's rules that the program's device operations must meet exactly.
#include "SimTestSupport.h"
#include "sim/KeyboardSimulator.h"

namespace {

using SimFirmwareRules = SimFixture;

// The address goes out low byte first: 513 becomes 01 02. It is sent as given, without rounding,
// so tests can probe the block rules.
QByteArray WriteRequest(int address, const QByteArray& data) {
    return RequestFor(Bytes({0x9C, address & 0xFF, address >> 8}) + data);
}

// An answer too short to hold an error byte gives 0xFF, so a missing answer cannot be mistaken for
// success or for the errors 4 and 8 expected here.
uint8_t ErrorByte(const QByteArray& answer) {
    return answer.size() > 3 ? static_cast<uint8_t>(answer[3]) : 0xFF;
}

TEST_F(SimFirmwareRules, TracesTheRequestsItTook) {
    EnterLoader();
    // Drops what EnterLoader sent, so the trace starts with the first write below.
    sim.ClearTrace();
    // A host's page write at 256 * 2 + 1 in two halves, a block read, a mode query.
    Send(WriteRequest(513, QByteArray(128, 'a')));
    Send(WriteRequest(641, QByteArray(128, 'b')));
    Send(RequestFor(Bytes({0x9D, 0x00, 0x02, 0x80})));
    Send(RequestFor(Bytes({0x9F})));
    // A damaged request was never read; a request during a restart never arrived.
    Send(Bytes({0x02, 0x01, 0x9E, 0x00}));
    // The mode command itself is traced, since it arrives before the restart it causes; the query
    // after it gets no answer and leaves no entry.
    Send(RequestFor(Bytes({0x9F, 0x00})));
    sim.Exchange(RequestFor(Bytes({0x9F})));
    // Each entry holds command, address and size. Addresses are kept as sent, 513 and not the 512
    // where the block is stored. A read shows the size it asked for, and the mode command differs
    // from the mode query by its one parameter byte.
    const QList<TSimRequest> expected{
        {0x9C, 513, 128}, {0x9C, 641, 128}, {0x9D, 512, 128}, {0x9F, 0, 0}, {0x9F, 0, 1}};
    EXPECT_EQ(sim.Trace(), expected);
    EXPECT_EQ(sim.State().LayoutMemory.mid(512, 256), QByteArray(128, 'a') + QByteArray(128, 'b'));
}

// One request more than the limit is sent. The size must stay at the limit with the newest request
// last, so the oldest entry has to give way.
TEST_F(SimFirmwareRules, TraceKeepsTheLatestRequests) {
    const QByteArray query = RequestFor(Bytes({0x9F}));
    for (qsizetype i = 0; i < TKeyboardSimulator::TraceLimit; ++i)
        sim.Exchange(query);
    Send(RequestFor(Bytes({0x9E})));
    const QList<TSimRequest> trace = sim.Trace();
    EXPECT_EQ(trace.size(), TKeyboardSimulator::TraceLimit);
    EXPECT_EQ(trace.back(), (TSimRequest{0x9E, 0, 0}));
}

TEST_F(SimFirmwareRules, WritesTakeOnlyTheFirstTwoAddressesOfABlock) {
    EnterLoader();
    for (int offset = 0; offset < 128; ++offset) {
        // Every offset writes its own value, so the memory shows afterwards which write came last.
        const QByteArray block(128, static_cast<char>(offset + 1));
        const uint8_t error = ErrorByte(Send(WriteRequest(1024 + offset, block)));
        EXPECT_EQ(error, offset <= 1 ? 0 : 4) << offset;
    }
    // Offset 0 stored 0x01 and offset 1 replaced it with 0x02 in the same block; the 126 refused
    // writes left nothing behind.
    EXPECT_EQ(sim.State().LayoutMemory.mid(1024, 128), QByteArray(128, '\x02'));
}

// 1024 is the start of a block, so the size is the only thing that can be wrong here.
TEST_F(SimFirmwareRules, WritesCarryOneWholeBlock) {
    EnterLoader();
    for (const int size : {1, 127, 129}) {
        EXPECT_EQ(ErrorByte(Send(WriteRequest(1024, QByteArray(size, 'x')))), 4) << size;
    }
    EXPECT_EQ(sim.State().LayoutMemory.mid(1024, 128), QByteArray(128, '\0'));
    EXPECT_EQ(ErrorByte(Send(WriteRequest(1024, QByteArray(128, 'x')))), 0);
}

TEST_F(SimFirmwareRules, WritesStopAtTheReportedSize) {
    EnterLoader(0x12);
    const int size = TSimState::DefaultMemorySize;
    EXPECT_EQ(ErrorByte(Send(WriteRequest(size - 128, QByteArray(128, 'p')))), 0);
    // 32641 + 128 would reach one byte past the end, yet the write is accepted: the address is
    // rounded down to 32640 before the limit matters.
    EXPECT_EQ(ErrorByte(Send(WriteRequest(size - 127, QByteArray(128, 'p')))), 0);
    EXPECT_EQ(ErrorByte(Send(WriteRequest(size, QByteArray(128, 'p')))), 4);
    EXPECT_EQ(ErrorByte(Send(WriteRequest(size + 1, QByteArray(128, 'p')))), 4);
    // A refused write must not enlarge the memory either.
    EXPECT_EQ(sim.State().ProgramMemory.size(), size);
}

TEST_F(SimFirmwareRules, A64KibKeyboardReports65535AndTakesItsLastBlock) {
    TSimState state = TSimState::Default();
    // 65536 does not fit in the 16-bit size field, so a full 64 KiB is reported as 65535 while the
    // memories hold one byte more. SizeFault has to accept this pair.
    state.ProgramInfo.MemSize = state.LoaderInfo.MemSize = 65535;
    state.LayoutMemory = QByteArray(65536, '\0');
    state.ProgramMemory.resize(65536, '\0');
    EXPECT_EQ(state.SizeFault(), std::nullopt);
    sim.SetState(state);
    EnterLoader();
    // The second half of the host's last page, 256 * 255 + 1 + 128.
    EXPECT_EQ(ErrorByte(Send(WriteRequest(65409, QByteArray(128, 'z')))), 0);
    EXPECT_EQ(sim.State().LayoutMemory.right(128), QByteArray(128, 'z'));
}

// The minor version is judged apart from the major one: loader 3.7 answers, but 3.0 does not,
// although it is higher than 2.6. A loader that cannot check gives error 8, the same as for an
// unknown command.
TEST(SimShortings, OnlyALoaderThatCanCheckAnswers) {
    const struct {
        uint8_t major, minor;
        bool inLoader;
        uint8_t error;
    } cases[] = {
        {2, 6, true, 0}, {2, 9, true, 0}, {3, 7, true, 0},  {2, 5, true, 8},
        {1, 9, true, 8}, {3, 0, true, 8}, {2, 6, false, 8},
    };
    for (const auto& c : cases) {
        TSimState state = TSimState::Default();
        state.LoaderInfo.MajorVersion = c.major;
        state.LoaderInfo.MinorVersion = c.minor;
        auto clock = std::make_shared<TManualSimClock>();
        TKeyboardSimulator sim(clock, state);
        // Each case has its own simulator and not the fixture's, so the loader is entered by hand,
        // including the wait for the restart.
        if (c.inLoader) {
            sim.Exchange(RequestFor(Bytes({0x9F, 0x02})));
            clock->Advance(TKeyboardSimulator::DefaultRestartMs);
        }
        const QByteArray answer = sim.Exchange(RequestFor(Bytes({0xA1}))).value_or(QByteArray());
        EXPECT_EQ(ErrorByte(answer), c.error)
            << int(c.major) << "." << int(c.minor) << " " << (c.inLoader ? "loader" : "program");
        // A successful answer has three data bytes, two for the rows and one for the columns, on
        // top of the five frame bytes.
        EXPECT_EQ(answer.size(), c.error ? 5 : 8);
    }
}

TEST_F(SimFirmwareRules, FirmwareWriteInterruptedBeforeItsFirstPageLeavesNoProgram) {
    EnterLoader(0x12);
    // The host writes the first page as zeros first and its content last; it stops before.
    Send(WriteRequest(1, QByteArray(128, '\0')));
    Send(WriteRequest(129, QByteArray(128, '\0')));
    // Content in a later block does not make up for the blank first one.
    Send(WriteRequest(257, QByteArray(128, '\x4C')));
    EXPECT_FALSE(sim.ProgramValid());
    EXPECT_EQ(sim.ModeByte() & TKeyboardSimulator::ProgramValidBit, 0);
    // The loader takes the command to start the program and stays.
    EXPECT_EQ(ErrorByte(Send(RequestFor(Bytes({0x9F, 0x00})))), 0);
    EXPECT_FALSE(sim.Restarting());
    EXPECT_EQ(sim.AppMode(), smLoader);
    // After a power cycle too.
    sim.Unplug();
    sim.PlugIn();
    EXPECT_EQ(sim.AppMode(), smLoader);
}

TEST_F(SimFirmwareRules, AWrittenProgramReportsItsOwnVersionOnceItRuns) {
    // Major and minor version are the first two data bytes of the device information, at index 4
    // and 5 of the answer.
    const auto version = [this] {
        const QByteArray answer = Send(RequestFor(Bytes({0x9E})));
        return std::pair{static_cast<int>(answer.at(4)), static_cast<int>(answer.at(5))};
    };
    EXPECT_EQ(TSimState::ProgramImageVersion(TSimState::Default().ProgramMemory),
              (std::pair<uint8_t, uint8_t>{3, 0}));
    EXPECT_EQ(TSimState::ProgramImageVersion(QByteArray(128, '\x5A')), std::nullopt);
    EnterLoader(0x12);
    // The 256-byte image fills exactly the two blocks written below.
    const QByteArray program = TSimState::ProgramImage(2, 8, 256);
    Send(WriteRequest(1, program.left(128)));
    Send(WriteRequest(129, program.mid(128)));
    // The loader reports its own version; the program it starts, the new one's.
    EXPECT_EQ(version(), (std::pair{2, 6}));
    Send(RequestFor(Bytes({0x9F, 0x00})));
    clock->Advance(TKeyboardSimulator::DefaultRestartMs);
    EXPECT_EQ(version(), (std::pair{2, 8}));
    EXPECT_EQ(sim.State().ProgramInfo.Version(), 0x0208);

    // A program that names no version keeps the one reported before.
    EnterLoader(0x12);
    // This block names no version but is not blank, so the program counts as valid and can start;
    // the 2.8 taken over earlier stays.
    Send(WriteRequest(1, QByteArray(128, '\x5A')));
    Send(RequestFor(Bytes({0x9F, 0x00})));
    clock->Advance(TKeyboardSimulator::DefaultRestartMs);
    EXPECT_EQ(version(), (std::pair{2, 8}));
}

TEST(SimDefaults, LoaderReportsTheKeyCountAndMemoriesMatchTheReportedSize) {
    const TSimState state = TSimState::Default();
    // A KB-64 (model 1) with 32 KiB of layout memory.
    EXPECT_EQ(state.ProgramInfo.Model, 1);
    EXPECT_EQ(state.ProgramInfo.MemSize, 32768);
    EXPECT_EQ(state.LoaderInfo.KeyCount, std::optional<uint8_t>(64));
    EXPECT_FALSE(state.ProgramInfo.KeyCount.has_value());
    EXPECT_EQ(state.LayoutMemory.size(), state.ProgramInfo.MemSize);
    EXPECT_EQ(state.ProgramMemory.size(), state.LoaderInfo.MemSize);
    EXPECT_EQ(state.SizeFault(), std::nullopt);
    // A simulator built without a state must be able to run its program at once.
    EXPECT_TRUE(TKeyboardSimulator(std::make_shared<TManualSimClock>()).ProgramValid());
}

} // namespace
