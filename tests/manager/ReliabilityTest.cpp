// Many sessions against a keyboard that misbehaves at a random moment: no operation may report
// success with wrong data, an interrupted write must leave a keyboard that says it has no
// layout (or still holds the old one), and writing again must restore the layout exactly.
#include "DeviceFixture.h"
#include "model/Key.h"

#include <QFile>
#include <random>

namespace {

// The last entry is the number of kinds and bounds the random pick, so new kinds go before it. A
// new kind also needs its own case in both switches of the test, or it would run as a firmware
// read and be checked as a read.
enum TSessionKind {
    skWriteLayout,
    skReadLayout,
    skReadMemory,
    skWriteMemory,
    skWriteFirmware,
    skReadFirmware,
    skKindCount
};
// fkNone is drawn like the others, so about one session in five runs without a fault.
enum TFaultKind { fkNone, fkDamage, fkDeviceError, fkSilence, fkUnplug, fkFaultCount };

// A file that cannot be opened reads as empty, so a missing output file fails the comparison with
// the keyboard's memory.
QByteArray ReadAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes run from 1 to 251 and are never 0: with seed 1, i = 193 gives 2510 % 251 + 1 = 1. A first
// page full of zeros therefore means a blanked page and cannot be program content.
QByteArray Program(int size, int seed) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 13 + seed) % 251 + 1);
    return bytes;
}

} // namespace

class ReliabilityTest : public DeviceManagerTest {
protected:
    // faultsInjected counts sessions whose fault really struck, not those that merely drew one.
    // interruptedWrites counts failed layout writes that left the first block blank.
    struct TCounts {
        int sessions = 0;
        int faultsInjected = 0;
        int failuresReported = 0;
        int silentCorruptions = 0;
        int interruptedWrites = 0;
    };

    // Takes every fault away and lets the keyboard finish restarting.
    void Heal() {
        // The tap goes first, so no new fault can be injected while the others are withdrawn. It
        // also refers to local variables of the session, which end with the loop pass.
        Device().tap = nullptr;
        simulator->DamageChecksums(0);
        simulator->AnswerDeviceError(0, 0);
        simulator->SetSilent(false);
        simulator->PlugIn();
        // The clock is moved by hand, so twice the restart time passes without waiting.
        clock->Advance(2 * TKeyboardSimulator::DefaultRestartMs);
    }

    // Damaged checksums and device errors last for the given number of repeats; silence and
    // unplugging ignore it and last until Heal.
    void Inject(TFaultKind kind, int repeats) {
        switch (kind) {
        case fkDamage:
            simulator->DamageChecksums(repeats);
            break;
        case fkDeviceError:
            simulator->AnswerDeviceError(seBadParameter, repeats);
            break;
        case fkSilence:
            simulator->SetSilent(true);
            break;
        case fkUnplug:
            simulator->Unplug();
            break;
        default:
            break;
        }
    }

    // The layout the keyboard holds, read without faults; empty when it holds none.
    QByteArray StoredImage() {
        TKBLayout* layout = manager->CreateLayout();
        const QString error = ErrorOf([&] { manager->ReadLayout(*layout); });
        if (error == QStringLiteral("Keyboard has no layout"))
            return {};
        // Any error other than a missing layout fails the test here, since no fault should be
        // active during this read.
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return ImageOf(*layout);
    }

    // After a failed write of `image` over `before`: the memory holds the old content, a
    // blank first page, or all of the new image; anything else would run a mixed layout.
    bool WriteLeftASafeKeyboard(const QByteArray& before, const QByteArray& after,
                                const QByteArray& image, TCounts& counts) {
        // Asked first, so a write that failed before changing anything is not counted as
        // interrupted, even when the memory was blank already.
        if (after == before)
            return true;
        // The memory is larger than the image, so only its beginning is compared. An error may
        // still come after the last block was stored.
        if (after.left(image.size()) == image)
            return true;
        // A blank first block marks the keyboard as holding no layout, so the blocks behind it may
        // be old, new or a mix of both.
        if (after.left(128) == QByteArray(128, '\0')) {
            ++counts.interruptedWrites;
            return true;
        }
        return false;
    }
};

TEST_F(ReliabilityTest, SeededSessionsWithFaultsNeverReportWrongData) {
    // Every line would otherwise be kept for a thousand sessions.
    log.SetOnLog({});
    // A fixed seed makes a failing session repeatable with the same standard library. The sequence
    // also depends on the order of the pick calls, so adding one changes all sessions after it.
    std::mt19937 random(20261215);
    const auto pick = [&random](int n) {
        // Both bounds are inclusive, hence n - 1.
        return std::uniform_int_distribution<int>(0, n - 1)(random);
    };

    TKBLayout& layoutA = TestLayout();
    const QByteArray imageA = ImageOf(layoutA);
    TKBLayout& layoutB = *manager->CreateLayout();
    layoutB.Assign(layoutA);
    // Changes 22 keys of the second layer, 0, 3, up to 63, so the two images differ and a
    // half-finished write of one over the other can be noticed.
    for (int i = 0; i < 64; i += 3)
        layoutB.Layers()->Items(1)->Keys()->Items(i)->PressCodes()->SetText(
            QStringLiteral("+A -A"));
    const QByteArray imageB = ImageOf(layoutB);
    ASSERT_NE(imageA, imageB);
    const QString memoryIn = dir.filePath(QStringLiteral("in.bin"));
    const QString programA = dir.filePath(QStringLiteral("a.prg"));
    const QString programB = dir.filePath(QStringLiteral("b.prg"));
    // Neither program fills whole 128-byte blocks: 3000 leaves 56 bytes over and 4100 leaves 4, so
    // the short last block is covered as well.
    WriteTextFile(programA, Program(3000, 1));
    WriteTextFile(programB, Program(4100, 2));
    const QString out = dir.filePath(QStringLiteral("out.bin"));

    TCounts counts;
    for (; counts.sessions < 1200; ++counts.sessions) {
        const auto kind = static_cast<TSessionKind>(pick(skKindCount));
        const auto fault = static_cast<TFaultKind>(pick(fkFaultCount));
        const int repeats = 1 + pick(4);
        // The fault strikes 0 to 159 exchanges from now. A session that needs fewer exchanges ends
        // before it, and injected stays false.
        const int at = Device().exchanges + pick(160);
        bool injected = false;
        Device().tap = [&](int exchange, const QByteArray&) {
            if (fault != fkNone && exchange == at) {
                Inject(fault, repeats);
                injected = true;
            }
        };
        // Taken before the operation, to compare with the state after a failure.
        const TSimState before = simulator->State();
        const bool useA = pick(2) == 0;
        TKBLayout& layout = useA ? layoutA : layoutB;
        const QByteArray& image = useA ? imageA : imageB;
        const QString& program = useA ? programA : programB;
        if (kind == skWriteMemory)
            WriteTextFile(memoryIn, image);
        // Without this, a file from an earlier session could pass as the result of this read.
        QFile::remove(out);
        TKBLayout* read = manager->CreateLayout();

        QString error;
        switch (kind) {
        case skWriteLayout:
            error = ErrorOf([&] { manager->WriteLayout(layout); });
            break;
        case skReadLayout:
            error = ErrorOf([&] { manager->ReadLayout(*read); });
            break;
        case skReadMemory:
            error = ErrorOf([&] { manager->ReadMemoryFile(out); });
            break;
        case skWriteMemory:
            error = ErrorOf([&] { manager->WriteMemoryFile(memoryIn); });
            break;
        case skWriteFirmware:
            error = ErrorOf([&] { manager->WriteFirmwareFile(program); });
            break;
        default:
            error = ErrorOf([&] { manager->ReadFirmwareFile(out); });
            break;
        }
        // Comes before the snapshot and the checks, so the keyboard is back in operation and the
        // second write and read below meet no fault.
        Heal();
        counts.faultsInjected += injected;
        const TSimState after = simulator->State();
        // Records the failure without ending the test, so the remaining sessions still run and the
        // totals are printed.
        const auto corrupt = [&](const char* what) {
            ++counts.silentCorruptions;
            ADD_FAILURE() << "session " << counts.sessions << ": " << what;
        };

        if (error.isEmpty()) {
            // Success must mean the right data, wherever it went.
            if ((kind == skWriteLayout || kind == skWriteMemory) &&
                after.LayoutMemory.left(image.size()) != image)
                corrupt("layout written wrong");
            if (kind == skWriteFirmware &&
                after.ProgramMemory.left(QFileInfo(program).size()) != ReadAll(program))
                corrupt("program written wrong");
            // The layout read is turned back into an image and compared with as many bytes of the
            // memory, which also catches keys that were decoded wrongly.
            if (kind == skReadLayout &&
                ImageOf(*read) != after.LayoutMemory.left(ImageOf(*read).size()))
                corrupt("layout read wrong");
            if (kind == skReadMemory && ReadAll(out) != after.LayoutMemory)
                corrupt("memory read wrong");
            // A firmware read is compared with the first 16384 bytes of program memory, whatever
            // the length of the program written last.
            if (kind == skReadFirmware && ReadAll(out) != after.ProgramMemory.left(16384))
                corrupt("program read wrong");
            continue;
        }

        ++counts.failuresReported;
        switch (kind) {
        // Both kinds write the same image, one from the layout and one from a file, so they share
        // these checks, and writing the layout repairs either one.
        case skWriteLayout:
        case skWriteMemory:
            if (!WriteLeftASafeKeyboard(before.LayoutMemory, after.LayoutMemory, image, counts))
                corrupt("interrupted layout write left a mixed layout");
            // A blank first block must also be reported as no layout when the keyboard is read
            // through the manager.
            if (after.LayoutMemory.left(128) == QByteArray(128, '\0')) {
                EXPECT_TRUE(StoredImage().isEmpty());
            }
            // Writing again restores the layout byte for byte.
            ASSERT_EQ(ErrorOf([&] { manager->WriteLayout(layout); }), QString());
            EXPECT_EQ(StoredImage(), image);
            break;
        case skWriteFirmware:
            // With its first page blank there is no program to run, so the keyboard must stay in
            // the loader, from where the write below has to succeed.
            if (after.ProgramMemory.left(256) == QByteArray(256, '\0')) {
                EXPECT_EQ(simulator->AppMode(), smLoader) << "session " << counts.sessions;
            }
            // Ends the whole test on failure, because later sessions would start from a keyboard
            // that could not be restored.
            ASSERT_EQ(ErrorOf([&] { manager->WriteFirmwareFile(program); }), QString());
            EXPECT_EQ(simulator->State().ProgramMemory.left(QFileInfo(program).size()),
                      ReadAll(program));
            break;
        default:
            // A failed read changes nothing and leaves no file.
            if (after.LayoutMemory != before.LayoutMemory ||
                after.ProgramMemory != before.ProgramMemory)
                corrupt("a read changed the keyboard");
            // The file was removed before the session, so one found here was left by this failed
            // read.
            if (QFile::exists(out))
                corrupt("a failed read left a file");
            break;
        }
    }

    RecordProperty("sessions", counts.sessions);
    RecordProperty("faults_injected", counts.faultsInjected);
    RecordProperty("failures_reported", counts.failuresReported);
    RecordProperty("interrupted_writes", counts.interruptedWrites);
    RecordProperty("silent_corruptions", counts.silentCorruptions);
    std::cout << "sessions " << counts.sessions << ", faults injected " << counts.faultsInjected
              << ", failures reported " << counts.failuresReported << ", interrupted writes "
              << counts.interruptedWrites << ", silent corruptions " << counts.silentCorruptions
              << '\n';
    // Guards the test itself: about four sessions in five draw a fault, but some end before it
    // strikes. If too few were hit, a count of no corruption would prove little.
    EXPECT_GE(counts.faultsInjected, 500);
    EXPECT_EQ(counts.silentCorruptions, 0);
}
