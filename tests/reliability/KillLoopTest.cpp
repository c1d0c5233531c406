// Saves killed with SIGKILL at random moments: afterwards the file is always the whole old or
// the whole new one. QSaveFile writes into an unnamed temporary file (O_TMPFILE) that
// vanishes with the process; only a kill between giving it a name and renaming it over the
// target can leave a named, complete copy beside the target.
#include "ChildProcess.h"
#include "ReliabilityFixture.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <sys/time.h>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct TLoopStats {
    int runs = 0;
    int killed = 0;    // the kill came before the process ended
    int keptOld = 0;   // the target still held the old file (for the writers: variant 0)
    int becameNew = 0; // the target held the whole new file (for the writers: variant 1)
    QStringList leftovers;

    void Add(const TLoopStats& other) {
        runs += other.runs;
        killed += other.killed;
        keptOld += other.keptOld;
        becameNew += other.becameNew;
        leftovers += other.leftovers;
    }

    void Print(const char* what) const {
        std::cout << what << ": " << runs << " runs, " << killed << " killed, " << keptOld
                  << " kept the old file, " << becameNew << " got the new file, "
                  << leftovers.size() << " temporary files left"
                  << (leftovers.isEmpty() ? "" : ": ")
                  << leftovers.join(QStringLiteral(", ")).toStdString() << '\n';
    }
};

class KillLoopTest : public ReliabilityTest {
protected:
    // Milliseconds in [from, to).
    static std::chrono::microseconds RandomDelay(std::mt19937& random, double fromMs, double toMs) {
        return std::chrono::microseconds(
            std::llround(std::uniform_real_distribution<double>(fromMs, toMs)(random) * 1000));
    }

    // Whatever is in the folder besides the target: reported, checked to be a whole copy of
    // one of the two files (never a torn one), and removed before the next run.
    void CollectLeftovers(const QString& folder, const QString& target,
                          const std::vector<QByteArray>& wholeFiles, TLoopStats& stats) {
        for (const QString& name : FolderEntries(folder)) {
            if (name == target)
                continue;
            const QByteArray bytes = ReadBytes(QDir(folder).filePath(name));
            EXPECT_TRUE(std::find(wholeFiles.begin(), wholeFiles.end(), bytes) != wholeFiles.end())
                << "torn temporary file " << name.toStdString();
            stats.leftovers << QStringLiteral("%1 (%2 bytes)").arg(name).arg(bytes.size());
            QFile::remove(QDir(folder).filePath(name));
        }
    }

    // After each run the target holds exactly one of the two files; the next run writes the
    // other one over it.
    void CheckOutcome(const QByteArray& target, const std::vector<QByteArray>& files, int& current,
                      TLoopStats& stats) {
        const int next = 1 - current;
        if (target == files[next]) {
            ++stats.becameNew;
            current = next;
        } else {
            ASSERT_EQ(target.size(), files[current].size()) << "after run " << stats.runs;
            ASSERT_TRUE(target == files[current]) << "torn file after run " << stats.runs;
            ++stats.keptOld;
        }
    }

    // tastix-cli convert of the largest layout over an existing file, killed at a random
    // moment of its run; two workers on targets of their own share the runs.
    void ConvertLoop(const QString& extension, int runs) {
        const QStringList sources{Path(QStringLiteral("source0.") + extension),
                                  Path(QStringLiteral("source1.") + extension)};
        SaveLargest(0, sources[0]);
        SaveLargest(1, sources[1]);
        const QString target = QStringLiteral("target.") + extension;

        // What each conversion writes, and how long an unhindered run takes.
        const QString calibration =
            QDir(MakeFolder(QStringLiteral("calibration"))).filePath(target);
        std::vector<QByteArray> files;
        std::vector<double> seconds;
        for (int n = 0; n < 4; ++n) {
            const TChildResult result =
                RunCli({QStringLiteral("convert"), sources[n % 2], calibration});
            ASSERT_TRUE(result.Exited && result.ExitCode == 0);
            seconds.push_back(result.WallSeconds);
            if (n < 2)
                files.push_back(ReadBytes(calibration));
        }
        ASSERT_TRUE(files[0] != files[1]);
        std::sort(seconds.begin(), seconds.end());
        const double runMs = seconds[seconds.size() / 2] * 1000;

        constexpr int Workers = 2;
        std::vector<TLoopStats> stats(Workers);
        std::vector<std::thread> workers;
        for (int w = 0; w < Workers; ++w) {
            const QString folder = MakeFolder(QStringLiteral("out%1").arg(w));
            WriteBytes(QDir(folder).filePath(target), files[1]);
            workers.emplace_back([&, w, folder] {
                ConvertRuns(sources, files, runMs, folder, target, runs / Workers, stats[w]);
            });
        }
        for (std::thread& worker : workers)
            worker.join();

        TLoopStats total;
        for (const TLoopStats& part : stats)
            total.Add(part);
        total.Print(qPrintable(QStringLiteral("convert to .") + extension));
        EXPECT_EQ(total.runs, runs);
        EXPECT_GT(total.killed, 0);
        EXPECT_GT(total.keptOld, 0);
        EXPECT_GT(total.becameNew, 0);
        EXPECT_EQ(FolderEntries(Path(QStringLiteral("tmp"))), QStringList());
    }

    void ConvertRuns(const QStringList& sources, const std::vector<QByteArray>& files, double runMs,
                     const QString& folder, const QString& target, int runs, TLoopStats& stats) {
        std::mt19937 random{std::random_device{}()};
        const QString targetPath = QDir(folder).filePath(target);
        int current = 1;
        for (stats.runs = 0; stats.runs < runs; ++stats.runs) {
            TChildProcess child =
                StartCli({QStringLiteral("convert"), sources[1 - current], targetPath});
            // Most of a run is start-up and reading; the kills cover it all and a little
            // beyond its usual end.
            std::this_thread::sleep_for(RandomDelay(random, 0.2 * runMs, 1.2 * runMs));
            child.Kill();
            const TChildResult result = child.Wait(1min);
            // Runs take longer on a busy machine: the window follows, so that about one run
            // in five ends before its kill.
            if (result.Signal == SIGKILL) {
                ++stats.killed;
                runMs *= 1.005;
            } else {
                ASSERT_TRUE(result.Exited && result.ExitCode == 0) << "run " << stats.runs;
                runMs *= 0.98;
            }
            CheckOutcome(ReadBytes(targetPath), files, current, stats);
            CollectLeftovers(folder, target, files, stats);
        }
    }

    // The test helper saving the two contents in turn without pause, killed a random time
    // after its first save.
    void WriterLoop(const QString& kind, const QString& fileName, int kills) {
        const QString folder = MakeFolder(QStringLiteral("out"));
        const QString path = QDir(folder).filePath(fileName);
        const QString outFile = Path(QStringLiteral("writer.out"));
        const auto runOnce = [&](const QString& variant) {
            const TChildResult result =
                RunChild(WriterProgram(), {kind, path, variant}, {}, {}, 1min, ChildEnvironment());
            ASSERT_TRUE(result.Exited && result.ExitCode == 0) << variant.toStdString();
        };
        // Each content as it is when written over the other.
        std::vector<QByteArray> files(2);
        runOnce(QStringLiteral("0"));
        runOnce(QStringLiteral("1"));
        files[1] = ReadBytes(path);
        runOnce(QStringLiteral("0"));
        files[0] = ReadBytes(path);
        ASSERT_TRUE(files[0] != files[1]);

        std::mt19937 random{std::random_device{}()};
        TLoopStats stats;
        for (stats.runs = 0; stats.runs < kills; ++stats.runs) {
            TChildProcess child(WriterProgram(), {kind, path, QStringLiteral("loop")}, outFile, {},
                                ChildEnvironment());
            const auto deadline = std::chrono::steady_clock::now() + 1min;
            while (ReadBytes(outFile).isEmpty() && !child.TryWait() &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(200us);
            ASSERT_FALSE(child.TryWait()) << "the writer ended by itself";
            std::this_thread::sleep_for(RandomDelay(random, 0, 60));
            child.Kill();
            if (child.Wait(1min).Signal == SIGKILL)
                ++stats.killed;
            const QByteArray bytes = ReadBytes(path);
            ASSERT_TRUE(bytes == files[0] || bytes == files[1])
                << "torn file after kill " << stats.runs << " (" << bytes.size() << " bytes)";
            ++(bytes == files[0] ? stats.keptOld : stats.becameNew);
            CollectLeftovers(folder, fileName, files, stats);
        }
        stats.Print(qPrintable(kind));
        EXPECT_EQ(stats.killed, kills);

        // Scratch files a killed save left in the temporary folder go with a later save, once
        // they are older than any save takes.
        const QString tmp = Path(QStringLiteral("tmp"));
        const QStringList abandoned = FolderEntries(tmp);
        std::cout << kind.toStdString() << ": " << abandoned.size()
                  << " scratch folders left in the temporary folder\n";
        for (const QString& name : abandoned)
            MakeOld(QDir(tmp).filePath(name));
        runOnce(QStringLiteral("0"));
        EXPECT_EQ(FolderEntries(tmp), QStringList());
    }

    static void MakeOld(const QString& path) {
        const timeval hourAgo{time(nullptr) - 3600, 0};
        const timeval times[2]{hourAgo, hourAgo};
        ASSERT_EQ(::utimes(path.toLocal8Bit().constData(), times), 0);
    }
};

TEST_F(KillLoopTest, ConvertToXmlOverAnExistingFile) {
    ConvertLoop(QStringLiteral("xml"), 1000);
}

TEST_F(KillLoopTest, ConvertToBinaryOverAnExistingFile) {
    ConvertLoop(QStringLiteral("bin"), 1000);
}

TEST_F(KillLoopTest, SettingsSave) {
    WriterLoop(QStringLiteral("settings"), QStringLiteral("tastix.ini"), 300);
}

TEST_F(KillLoopTest, SimulatorStateSave) {
    WriterLoop(QStringLiteral("simstate"), QStringLiteral("keyboard.json"), 300);
}

} // namespace
