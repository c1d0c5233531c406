/*
 * Saves simulator states to a file, loads them back and checks which files and states are refused.
 * A state goes from the simulator through SaveState to disk and returns through LoadState or
 * TSimStateFile::Load, which reports a fault as an EError naming the file. Sizes that disagree are
 * caught on two paths, when a file is loaded and when a state is set directly, and both must give
 * the same reason.
 */
#include "SimTestSupport.h"
#include "sim/KeyboardSimulator.h"
#include "support/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {

class SimState : public SimFixture {
protected:
    QTemporaryDir dir;
    // Needs dir to be declared before it, since the path is made from the folder.
    QString path = dir.filePath(QStringLiteral("keyboard.json"));

    // A failed ASSERT leaves only this helper, not the test that called it. The file is closed
    // when the function returns, so a load right after it sees the whole content.
    void WriteFile(const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QString LoadError() {
        try {
            TSimStateFile::Load(path);
        } catch (const EError& e) {
            return e.Message();
        }
        return QStringLiteral("(loaded)");
    }
};

TEST_F(SimState, ALaterSessionReadsBackWhatAnEarlierOneWrote) {
    // The values set here differ from the defaults where the defaults are known, so a field lost
    // on the way would make the comparison fail.
    TSimState state = sim.State();
    state.ProgramInfo.KeyCount = 99;
    state.LoaderInfo.Track3 = true;
    state.ShortedRows = 0x8001;
    state.ShortedColumns = 0x10;
    state.ProgramMemory.fill('\x7E');
    sim.SetState(state);
    EnterLoader();
    Send(RequestFor(Bytes({0x9C, 0x01, 0x01}) + Block(Bytes({0xAA, 0xBB}))));
    sim.SaveState(path);

    TKeyboardSimulator later(clock);
    later.LoadState(path);
    // The expected state was copied before the write, so the two bytes are added by hand, at 256
    // because the write to 257 is rounded down.
    state.LayoutMemory[256] = '\xAA';
    state.LayoutMemory[257] = '\xBB';
    EXPECT_EQ(later.State(), state);
    // Loading powers the keyboard up: it runs its program.
    EXPECT_EQ(later.AppMode(), smProgram);
    EXPECT_EQ(later.Exchange(RequestFor(Bytes({0x9D, 0x00, 0x01, 0x02}))),
              Bytes({0x02, 0x04, 0x9D, 0x00, 0xAA, 0xBB, 0x04 ^ 0x9D ^ 0xAA ^ 0xBB}));
}

TEST_F(SimState, SavingReplacesTheFileWhole) {
    sim.SaveState(path);
    TSimState state = sim.State();
    state.LayoutMemory.replace(0, 128, QByteArray(128, '\x01'));
    sim.SetState(state);
    sim.SaveState(path);
    EXPECT_EQ(TSimStateFile::Load(path).LayoutMemory, state.LayoutMemory);
    // The second save must leave no temporary file next to the real one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("keyboard.json")});
}

TEST_F(SimState, SavingIntoAMissingFolderFails) {
    const QString bad = dir.filePath(QStringLiteral("missing/keyboard.json"));
    try {
        sim.SaveState(bad);
        FAIL() << "saved";
    } catch (const EError& e) {
        // Only the beginning is compared, as the text after the colon depends on why the write
        // failed.
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("Cannot write keyboard simulator state file \"%1\": ").arg(bad)))
            << e.Message().toStdString();
    }
}

TEST_F(SimState, RefusesBrokenFilesWithAClearError) {
    sim.SaveState(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();

    const auto edit = [&](const char* from, const char* to) {
        QByteArray bytes = good;
        // If the searched text were gone from the format, the replacement would do nothing and the
        // case would test a good file; this check reports that.
        EXPECT_TRUE(bytes.contains(from)) << from;
        return bytes.replace(from, to);
    };
    // Each case changes one thing in a good file and keeps the rest readable, so the reason given
    // must belong to that change. For ProgramInfo the old object moves under the key "x", which
    // leaves the text well-formed JSON.
    const struct {
        QByteArray content;
        const char* reason;
    } cases[] = {
        {good.left(good.size() / 2), "unterminated"},
        {QByteArray("[1, 2]"), "not a state object"},
        {edit("Tastix keyboard simulator state", "something else"),
         "not a keyboard simulator state"},
        {edit("\"FormatVersion\": 1", "\"FormatVersion\": 2"), "unsupported format version"},
        {edit("\"LoaderInfo\"", "\"Loader\""), "\"LoaderInfo\" is missing"},
        {edit("\"MemSize\": 32768", "\"MemSize\": 70000"),
         "\"MemSize\" must be a whole number from 0 to 65535"},
        {edit("\"Model\": 1", "\"Model\": 2.5"), "\"Model\" must be a whole number from 0 to 255"},
        {edit("\"Track1\": true", "\"Track1\": 1"), "\"Track1\" must be true or false"},
        {edit("\"LayoutMemory\": \"", "\"LayoutMemory\": \"*"),
         "\"LayoutMemory\" is not valid base64"},
        {edit("\"ProgramInfo\": {", "\"ProgramInfo\": 5, \"x\": {"),
         "\"ProgramInfo\" must be an object"},
    };
    for (const auto& c : cases) {
        WriteFile(c.content);
        const QString message = LoadError();
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("Invalid keyboard simulator state file \"%1\": ").arg(path)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.reason))) << message.toStdString();
    }

    // A file that cannot be opened gets a different message from one with bad content.
    QFile::remove(path);
    EXPECT_TRUE(LoadError().startsWith(
        QStringLiteral("Cannot open keyboard simulator state file \"%1\": ").arg(path)));
}

TEST_F(SimState, RefusesMemoriesOfImpossibleSizes) {
    // The sizes just outside the limits, 0 and 65537. Save writes them without complaint; the
    // refusal comes from loading.
    for (const qsizetype size : {qsizetype(0), TSimState::MaxMemorySize + 1}) {
        TSimState state = TSimState::Default();
        state.ProgramMemory = QByteArray(size, '\x01');
        TSimStateFile::Save(state, path);
        EXPECT_TRUE(
            LoadError().contains(QLatin1String("\"ProgramMemory\" must hold 1 to 65536 bytes")))
            << size;
    }
}

TEST_F(SimState, SizesThatDisagreeAreRefused) {
    const struct {
        const char* what;
        std::function<void(TSimState&)> edit;
        const char* reason;
    } cases[] = {
        {"loader reports another size", [](TSimState& s) { s.LoaderInfo.MemSize = 8192; },
         "the program reports 32768 bytes of memory, the loader 8192"},
        {"layout memory too small", [](TSimState& s) { s.LayoutMemory.chop(1); },
         "the layout memory holds 32767 bytes, the keyboard reports 32768"},
        {"program memory too large", [](TSimState& s) { s.ProgramMemory.append('x'); },
         "the program memory holds 32769 bytes, the keyboard reports 32768"},
    };
    for (const auto& c : cases) {
        TSimState state = TSimState::Default();
        c.edit(state);
        TSimStateFile::Save(state, path);
        const QString message = LoadError();
        EXPECT_TRUE(message.endsWith(QLatin1String(c.reason))) << message.toStdString();
        // The same state set directly is refused for the same reason, but the message names no
        // file.
        try {
            sim.SetState(state);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": taken";
        } catch (const EError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Invalid keyboard simulator state: %1")
                                       .arg(QLatin1String(c.reason)));
        }
    }
}

// A reported size of 0 stands for 65536 bytes, so it agrees with memories of that length and must
// survive saving and loading.
TEST_F(SimState, ReportedSizeZeroIsTheWholeAddressSpace) {
    TSimState state = TSimState::Default();
    state.ProgramInfo.MemSize = state.LoaderInfo.MemSize = 0;
    state.LayoutMemory = state.ProgramMemory = QByteArray(65536, '\x01');
    TSimStateFile::Save(state, path);
    EXPECT_EQ(TSimStateFile::Load(path), state);
}

} // namespace
