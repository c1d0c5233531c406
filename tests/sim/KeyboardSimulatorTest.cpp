/*
 * Sends raw request frames to a simulated keyboard, compares the answers byte for byte and then
 * looks at the state the request left behind. Send is used where an answer is due, Exchange where
 * the keyboard may stay silent and return nothing. Time comes from a manual clock, so a restart
 * ends only when the clock has moved far enough. Block writes are taken in the loader and refused
 * while the program runs, so a test that expects a write to succeed enters the loader first. The
 * layout checks build their memory contents with Image.
 */
#include "sim/KeyboardSimulator.h"

#include "SimTestSupport.h"

namespace {

using KeyboardSimulator = SimFixture;

// Answer frames written out byte by byte: STX, LEN = 2 + data, command, error, data, XOR of
// all bytes after STX.
TEST_F(KeyboardSimulator, AnswersEachCommandWithTheFrameLayout) {
    // Program 3.0, 32768 bytes, model 1, 4 layers, tracks 1 to 3, 6 positions; the program
    // does not report the key count.
    EXPECT_EQ(
        Send(Bytes({0x02, 0x01, 0x9E, 0x9F})),
        Bytes({0x02, 0x0A, 0x9E, 0x00, 0x03, 0x00, 0x00, 0x80, 0x01, 0x04, 0x07, 0x06, 0x13}));
    // Mode query: program valid, program running, layout data, no layout.
    EXPECT_EQ(Send(Bytes({0x02, 0x01, 0x9F, 0x9E})), Bytes({0x02, 0x03, 0x9F, 0x00, 0x01, 0x9D}));
    // One note: pitch 0x3C, interval 0x10, volume 0x64.
    EXPECT_EQ(Send(Bytes({0x02, 0x04, 0xA0, 0x3C, 0x10, 0x64, 0xEC})),
              Bytes({0x02, 0x02, 0xA0, 0x00, 0xA2}));
    // The accepted command leaves one entry holding only its data bytes, without the command byte
    // or the checksum.
    EXPECT_EQ(sim.Melodies(), QList<QByteArray>{Bytes({0x3C, 0x10, 0x64})});
    // Unknown command: error 8 and no data.
    EXPECT_EQ(Send(Bytes({0x02, 0x01, 0x55, 0x54})), Bytes({0x02, 0x02, 0x55, 0x08, 0x5F}));
}

// The row mask travels low byte first: 0x0102 becomes 02 01, followed by the single column byte
// 80. The loader has to be entered first, because the running program answers this command with
// error 8.
TEST_F(KeyboardSimulator, ReportsShortedRowsAndColumns) {
    TSimState state = sim.State();
    state.ShortedRows = 0x0102;  // rows 2 and 9
    state.ShortedColumns = 0x80; // column 8
    sim.SetState(state);
    EnterLoader();
    EXPECT_EQ(Send(Bytes({0x02, 0x01, 0xA1, 0xA0})),
              Bytes({0x02, 0x05, 0xA1, 0x00, 0x02, 0x01, 0x80, 0x27}));
}

// The mode command is acknowledged before the restart begins, so its answer still arrives and
// carries no data byte, unlike the answer to a mode query.
TEST_F(KeyboardSimulator, LoaderAnswersWithItsOwnInformation) {
    // Mode command 0x02: loader, layout data.
    EXPECT_EQ(Send(Bytes({0x02, 0x02, 0x9F, 0x02, 0x9F})), Bytes({0x02, 0x02, 0x9F, 0x00, 0x9D}));
    // Without this step the next query would fall into the restart and get no answer.
    clock->Advance(TKeyboardSimulator::DefaultRestartMs);
    // Mode byte 0x03 is 0x01 for a valid program plus 0x02 for the loader.
    EXPECT_EQ(Send(Bytes({0x02, 0x01, 0x9F, 0x9E})), Bytes({0x02, 0x03, 0x9F, 0x00, 0x03, 0x9F}));
    // Loader 2.6 reports the key count, 64: nine data bytes.
    EXPECT_EQ(Send(Bytes({0x02, 0x01, 0x9E, 0x9F})),
              Bytes({0x02, 0x0B, 0x9E, 0x00, 0x02, 0x06, 0x00, 0x80, 0x01, 0x04, 0x07, 0x06, 0x40,
                     0x55}));
}

// Only writes round the address down to the block; reads start at the exact byte asked for. Host
// code that mixes the two must allow for the difference.
TEST_F(KeyboardSimulator, WritesBlocksAtTheAddressRoundedDownAndReadsByteAddressed) {
    EnterLoader();
    // Write a block starting AA BB at 257: the firmware stores it at 256.
    EXPECT_EQ(Send(RequestFor(Bytes({0x9C, 0x01, 0x01}) + Block(Bytes({0xAA, 0xBB})))),
              Bytes({0x02, 0x02, 0x9C, 0x00, 0x9E}));
    // The slice starts one byte before the block, so a write stored one byte too early or too late
    // would show up here.
    EXPECT_EQ(sim.State().LayoutMemory.mid(255, 4), Bytes({0x00, 0xAA, 0xBB, 0x00}));
    // Read 4 bytes at 256, then 2 bytes at 257.
    EXPECT_EQ(Send(Bytes({0x02, 0x04, 0x9D, 0x00, 0x01, 0x04, 0x9C})),
              Bytes({0x02, 0x06, 0x9D, 0x00, 0xAA, 0xBB, 0x00, 0x00, 0x8A}));
    // A read at 257 begins with BB, the second byte of the block, which proves that its address is
    // not rounded.
    EXPECT_EQ(Send(Bytes({0x02, 0x04, 0x9D, 0x01, 0x01, 0x02, 0x9B})),
              Bytes({0x02, 0x04, 0x9D, 0x00, 0xBB, 0x00, 0x22}));
}

TEST_F(KeyboardSimulator, PageWritesOfTheHostLandOnWholePages) {
    EnterLoader();
    // The host writes page i at 256 * i + 1, in two halves of 128 bytes.
    const QByteArray first(128, '\x11');
    const QByteArray second(128, '\x22');
    // The first page, one in the middle and page 63, which ends at 64 * 256 = 16384.
    for (int page : {0, 5, 63}) {
        // For page 5 this is 1281, sent as 01 05; the second half goes to 1409. They are stored at
        // 1280 and 1408, so together they fill the page exactly.
        const int address = 256 * page + 1;
        Send(RequestFor(Bytes({0x9C, address & 0xFF, address >> 8}) + first));
        Send(RequestFor(Bytes({0x9C, (address + 128) & 0xFF, (address + 128) >> 8}) + second));
        EXPECT_EQ(sim.State().LayoutMemory.mid(256 * page, 256), first + second) << page;
    }
    // Nothing spills onto the neighbours of a page.
    EXPECT_EQ(sim.State().LayoutMemory.at(256 * 5 - 1), '\0');
    // Page 5 covers 1280 to 1535, so the bytes checked are 1279 and 1536.
    EXPECT_EQ(sim.State().LayoutMemory.at(256 * 6), '\0');
}

// The request itself is well formed and would succeed in the loader; only the running program
// makes it fail, with error 0x73, which is 115 in decimal.
TEST_F(KeyboardSimulator, RefusesWritesWhileTheProgramRuns) {
    EXPECT_EQ(Send(RequestFor(Bytes({0x9C, 0x01, 0x01}) + Block(Bytes({0xAA, 0xBB})))),
              Bytes({0x02, 0x02, 0x9C, 0x73, 0xED}));
    EXPECT_EQ(sim.State().LayoutMemory, TSimState::Default().LayoutMemory);
}

TEST_F(KeyboardSimulator, AnswersBadParametersWithError4) {
    EnterLoader();
    // Each request breaks one rule and is otherwise acceptable in the loader. The limits are hit
    // closely: the read past the end starts at 0x7F81 = 32641, and 32641 + 128 = 32769 is one byte
    // more than the memory holds. A read of 254 bytes would need LEN = 256, which does not fit in
    // a byte. The 254 note bytes make 84 triples and leave two bytes over.
    const struct {
        const char* what;
        QByteArray request;
    } cases[] = {
        {"device info with a parameter", RequestFor(Bytes({0x9E, 0x00}))},
        {"mode with two bytes", RequestFor(Bytes({0x9F, 0x02, 0x00}))},
        {"mode with a reserved bit", RequestFor(Bytes({0x9F, 0x06}))},
        {"read without size", RequestFor(Bytes({0x9D, 0x00, 0x00}))},
        {"read larger than an answer holds", RequestFor(Bytes({0x9D, 0x00, 0x00, 254}))},
        {"read past the memory end", RequestFor(Bytes({0x9D, 0x81, 0x7F, 0x80}))},
        {"write without data", RequestFor(Bytes({0x9C, 0x00, 0x00}))},
        {"write shorter than a block",
         RequestFor(Bytes({0x9C, 0x00, 0x00}) + QByteArray(127, 'x'))},
        {"write larger than a block", RequestFor(Bytes({0x9C, 0x00, 0x00}) + QByteArray(129, 'x'))},
        {"write past the memory end", RequestFor(Bytes({0x9C, 0x00, 0x80}) + Block({}))},
        {"write at offset 2 of a block", RequestFor(Bytes({0x9C, 0x02, 0x01}) + Block({}))},
        {"write at the last byte of a block", RequestFor(Bytes({0x9C, 0x7F, 0x00}) + Block({}))},
        {"notes not in triples", RequestFor(Bytes({0xA0, 0x3C, 0x10}))},
        {"notes cut within a triple", RequestFor(Bytes({0xA0}) + QByteArray(254, 'n'))},
        {"shortings with a parameter", RequestFor(Bytes({0xA1, 0x00}))},
        {"damaged request checksum", Bytes({0x02, 0x01, 0x9E, 0x00})},
        {"request not starting with STX", Bytes({0x03, 0x01, 0x9E, 0x9F})},
        {"request shorter than its LEN", Bytes({0x02, 0x05, 0x9E, 0x9F})},
    };
    for (const auto& c : cases) {
        const QByteArray answer = Send(c.request);
        // This must be an assertion that stops the test, since the checks below index the answer
        // up to byte 4.
        ASSERT_EQ(answer.size(), 5) << c.what;
        EXPECT_EQ(answer[1], '\x02') << c.what;
        // Even a damaged frame gets its third byte echoed as the command.
        EXPECT_EQ(answer[2], c.request[2]) << c.what;
        EXPECT_EQ(answer[3], '\x04') << c.what;
        // The casts keep bytes from 0x80 up from being sign-extended before the XOR. For command
        // 0x9E the sum is 02 ^ 9E ^ 04 = 98.
        EXPECT_EQ(static_cast<uint8_t>(answer[4]), (2 ^ static_cast<uint8_t>(answer[2]) ^ 4))
            << c.what;
    }
    // One check after the loop covers all cases, because no refused request may change memory,
    // melodies or mode.
    EXPECT_EQ(sim.State().LayoutMemory, TSimState::Default().LayoutMemory);
    EXPECT_TRUE(sim.Melodies().isEmpty());
    EXPECT_EQ(sim.AppMode(), smLoader);
}

// LEN alone decides where the request ends. Here the 4-byte frame is followed by 60 zeros, 64
// bytes in all, and the zeros count neither as data nor towards the checksum.
TEST_F(KeyboardSimulator, IgnoresReportPaddingAfterTheRequest) {
    EXPECT_EQ(Send(Bytes({0x02, 0x01, 0x9F, 0x9E}) + QByteArray(60, '\0')),
              Bytes({0x02, 0x03, 0x9F, 0x00, 0x01, 0x9D}));
}

TEST_F(KeyboardSimulator, ReadsSelectedMemoryUpToItsLastByte) {
    const QByteArray last = Send(RequestFor(Bytes({0x9D, 0x80, 0x3F, 0x80}))); // 16256 + 128
    // The five extra bytes are STX, LEN, command, error and checksum.
    EXPECT_EQ(last.size(), 128 + 5);
    EnterLoader(0x12); // loader, program memory
    EXPECT_EQ(sim.DataMode(), sdProgram);
    const QByteArray program = Send(RequestFor(Bytes({0x9D, 0x00, 0x00, 0x06})));
    // Answer data start at index 4, so this compares the first six bytes of the program memory.
    EXPECT_EQ(program.mid(4, 6), QByteArray("Tastix"));
}

TEST_F(KeyboardSimulator, ChangingTheApplicationRestartsTheKeyboard) {
    sim.SetRestartMs(400);
    Send(RequestFor(Bytes({0x9F, 0x02})));
    EXPECT_TRUE(sim.Restarting());
    EXPECT_FALSE(sim.Exchange(RequestFor(Bytes({0x9F}))).has_value());
    // One millisecond short of the 400 set above; the next step of 1 ms lands exactly on the end
    // of the restart, and from then on the keyboard answers.
    clock->Advance(399);
    EXPECT_FALSE(sim.Exchange(RequestFor(Bytes({0x9F}))).has_value());
    clock->Advance(1);
    EXPECT_EQ(Send(RequestFor(Bytes({0x9F}))), Bytes({0x02, 0x03, 0x9F, 0x00, 0x03, 0x9F}));

    // Only the data mode changes: no restart.
    Send(RequestFor(Bytes({0x9F, 0x12})));
    EXPECT_FALSE(sim.Restarting());
    // 0x13 is valid program 0x01, loader 0x02 and program memory 0x10.
    EXPECT_EQ(sim.ModeByte(), 0x13);

    // Back to the program: restart again.
    Send(RequestFor(Bytes({0x9F, 0x00})));
    // Mode 0x00 clears both choices, so after the restart the program runs and the layout memory
    // is selected again.
    EXPECT_TRUE(sim.Restarting());
    clock->Advance(400);
    EXPECT_EQ(sim.AppMode(), smProgram);
    EXPECT_EQ(sim.DataMode(), sdData);
}

TEST_F(KeyboardSimulator, StaysInTheLoaderWithoutAValidProgram) {
    EnterLoader(0x12);
    // A blank first block is a program that was never written whole, whatever follows it.
    Send(RequestFor(Bytes({0x9C, 0x80, 0x00}) + QByteArray(128, '\x4C')));
    // The block at 128 was filled with 0x4C just before, yet zeros in the first block are enough
    // to make the program invalid.
    Send(RequestFor(Bytes({0x9C, 0x00, 0x00}) + QByteArray(128, '\0')));
    EXPECT_FALSE(sim.ProgramValid());
    EXPECT_EQ(sim.ModeByte(), 0x12);

    // The command is acknowledged with error 0 although the keyboard stays in the loader. Its data
    // mode part still takes effect: the mode byte goes from 0x12 to 0x02.
    EXPECT_EQ(Send(RequestFor(Bytes({0x9F, 0x00}))), Bytes({0x02, 0x02, 0x9F, 0x00, 0x9D}));
    EXPECT_FALSE(sim.Restarting());
    EXPECT_EQ(Send(RequestFor(Bytes({0x9F}))), Bytes({0x02, 0x03, 0x9F, 0x00, 0x02, 0x9E}));

    // A program written back makes the switch work.
    Send(RequestFor(Bytes({0x9F, 0x12})));
    // Program memory had to be selected again before this write, because the refused switch had
    // gone back to the layout memory.
    Send(RequestFor(Bytes({0x9C, 0x00, 0x00}) + Block(Bytes({0x4C}))));
    EXPECT_TRUE(sim.ProgramValid());
    Send(RequestFor(Bytes({0x9F, 0x00})));
    clock->Advance(TKeyboardSimulator::DefaultRestartMs);
    EXPECT_EQ(sim.ModeByte(), 0x01);
}

// A layout image: the word at 0 points to the user data, whose first word is the version of
// the program the image was made for.
QByteArray Image(uint16_t programVersion, uint16_t userData = 31) {
    // The image ends ten bytes after the start of the user data, so the version word always fits.
    // With the default of 31 it is 41 bytes long and begins with 1F 00, the pointer stored low
    // byte first.
    QByteArray image(userData + 10, '\x40');
    image[0] = static_cast<char>(userData & 0xFF);
    image[1] = static_cast<char>(userData >> 8);
    image[userData] = static_cast<char>(programVersion & 0xFF);
    image[userData + 1] = static_cast<char>(programVersion >> 8);
    return image;
}

// A matching version is not simply an equal number: 523, which is 0x020B, is accepted by program
// 3.0 while 0x0208 is not, and 256 is accepted by program 1.3.
TEST(SimLayoutValid, FollowsTheImageAndTheProgramVersion) {
    const struct {
        const char* what;
        uint8_t major, minor;
        QByteArray image;
        bool valid;
    } cases[] = {
        {"3.0 image on program 3.0", 3, 0, Image(0x0300), true},
        {"3.0 file (version 523) on program 3.0", 3, 0, Image(523), true},
        {"2.8 image on program 3.0", 3, 0, Image(0x0208), false},
        {"2.8 image on program 2.8", 2, 8, Image(0x0208), true},
        {"1.3 image on program 2.8", 2, 8, Image(0x0103), false},
        {"1.3 image on program 1.3", 1, 3, Image(256), true},
        {"blank memory", 3, 0, QByteArray(), false},
        {"first block erased to FF", 3, 0, QByteArray(128, '\xFF'), false},
        {"user data beyond the memory", 3, 0, Image(0x0300).replace(0, 2, Bytes({0xFF, 0xFF})),
         false},
    };
    for (const auto& c : cases) {
        TSimState state = TSimState::Default();
        state.ProgramInfo.MajorVersion = c.major;
        state.ProgramInfo.MinorVersion = c.minor;
        // Replacing as many bytes as the image has keeps the memory size unchanged. The empty
        // image replaces nothing and leaves the default memory.
        state.LayoutMemory.replace(0, c.image.size(), c.image);
        TKeyboardSimulator sim(std::make_shared<TManualSimClock>(), state);
        EXPECT_EQ(sim.LayoutValid(), c.valid) << c.what;
        // Bit 0x20 of the mode byte must agree with LayoutValid, as it is what a host gets to see.
        EXPECT_EQ((sim.ModeByte() & 0x20) != 0, c.valid) << c.what;
    }
}

TEST_F(KeyboardSimulator, LayoutBecomesValidWhenItsFirstPageIsWrittenLast) {
    EnterLoader();
    // User data at 300 puts the version word into the second page, so the two parts an image needs
    // are written by separate requests.
    const QByteArray image = Image(0x0300, 300);
    // The host writes the first page as zeros first and its real content at the end.
    Send(RequestFor(Bytes({0x9C, 0x01, 0x00}) + QByteArray(128, '\0')));
    Send(RequestFor(Bytes({0x9C, 0x01, 0x01}) + Block(image.mid(256, 128))));
    // The version word is already in place, but the pointer at 0 is still zero, so an interrupted
    // write does not pass for a layout.
    EXPECT_FALSE(sim.LayoutValid());
    Send(RequestFor(Bytes({0x9C, 0x00, 0x00}) + image.left(128)));
    EXPECT_TRUE(sim.LayoutValid());
    EXPECT_EQ(sim.ModeByte(), 0x23);
}

TEST_F(KeyboardSimulator, DamagesTheChecksumOfTheNextAnswers) {
    sim.DamageChecksums(2);
    const QByteArray good = Bytes({0x02, 0x03, 0x9F, 0x00, 0x01, 0x9D});
    for (int i = 0; i < 2; ++i) {
        const QByteArray damaged = Send(RequestFor(Bytes({0x9F})));
        // Only the last byte differs; the first five stay intact, so a host can notice the fault
        // by the checksum alone.
        EXPECT_EQ(damaged.left(5), good.left(5));
        EXPECT_NE(damaged.back(), good.back());
    }
    EXPECT_EQ(Send(RequestFor(Bytes({0x9F}))), good);
}

TEST_F(KeyboardSimulator, AnswersAGivenDeviceErrorWithoutRunningTheCommand) {
    EnterLoader();
    // The error is given for one answer only. The same write sent twice is first refused, leaving
    // byte 256 at zero, and then carried out.
    sim.AnswerDeviceError(115, 1);
    const QByteArray write = RequestFor(Bytes({0x9C, 0x01, 0x01}) + Block(Bytes({0xAA, 0xBB})));
    EXPECT_EQ(Send(write), Bytes({0x02, 0x02, 0x9C, 0x73, 0xED}));
    EXPECT_EQ(sim.State().LayoutMemory.at(256), '\0');
    EXPECT_EQ(Send(write), Bytes({0x02, 0x02, 0x9C, 0x00, 0x9E}));
    EXPECT_EQ(sim.State().LayoutMemory.at(256), '\xAA');

    // Both faults at once: an error answer with a damaged checksum.
    sim.AnswerDeviceError(4, 1);
    sim.DamageChecksums(1);
    EXPECT_EQ(Send(Bytes({0x02, 0x01, 0x9E, 0x9F})), Bytes({0x02, 0x02, 0x9E, 0x04, 0x98 ^ 0x5A}));
}

TEST_F(KeyboardSimulator, SilenceAndUnplugging) {
    sim.SetSilent(true);
    EXPECT_FALSE(sim.Exchange(RequestFor(Bytes({0x9F}))).has_value());
    sim.SetSilent(false);
    EXPECT_TRUE(sim.Exchange(RequestFor(Bytes({0x9F}))).has_value());

    // Leaving both the loader and program memory selected lets the final mode byte 0x01 show that
    // a boot resets both.
    EnterLoader(0x12);
    sim.Unplug();
    EXPECT_FALSE(sim.Plugged());
    EXPECT_FALSE(sim.Exchange(RequestFor(Bytes({0x9F}))).has_value());
    // Plugging in boots the keyboard: silent for the restart, then in its program.
    sim.PlugIn();
    EXPECT_FALSE(sim.Exchange(RequestFor(Bytes({0x9F}))).has_value());
    clock->Advance(TKeyboardSimulator::DefaultRestartMs);
    EXPECT_EQ(Send(RequestFor(Bytes({0x9F}))), Bytes({0x02, 0x03, 0x9F, 0x00, 0x01, 0x9D}));
    EXPECT_EQ(sim.RequestCount(), 6);
}

TEST_F(KeyboardSimulator, TakesItsLatencyOnEveryExchangeAndTheTimeOutWhenSilent) {
    sim.SetLatencyMs(25);
    sim.SetNoAnswerMs(200);
    Send(RequestFor(Bytes({0x9F})));
    Send(RequestFor(Bytes({0x9E})));
    EXPECT_EQ(clock->NowMs(), 50);
    sim.SetSilent(true);
    EXPECT_FALSE(sim.Exchange(RequestFor(Bytes({0x9F}))).has_value());
    // A silent exchange costs the latency and the time-out: 50 + 25 + 200 = 275.
    EXPECT_EQ(clock->NowMs(), 275);
}

} // namespace
