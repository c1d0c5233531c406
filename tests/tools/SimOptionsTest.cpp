// tastix-sim's command line.
#include "tools/SimOptions.h"

#include "sim/KeyboardSimulator.h"
#include "support/Error.h"

#include <gtest/gtest.h>

namespace {

// The program's name goes first, as in argv, so that the mount point is not taken for it.
QStringList Args(std::initializer_list<const char*> args) {
    QStringList list{QStringLiteral("tastix-sim")};
    for (const char* arg : args)
        list << QString::fromLatin1(arg);
    return list;
}

// Returns the message of the EError that Parse throws, or an empty string when the arguments are
// accepted. An empty string fails the prefix checks below, so a wrongly accepted case is noticed.
QString ParseError(const QStringList& args) {
    bool help = false;
    QString usage;
    try {
        TSimOptions::Parse(args, help, usage);
    } catch (const EError& e) {
        return e.Message();
    }
    return QString();
}

TEST(SimOptions, TakesEveryOption) {
    bool help = false;
    QString usage;
    const TSimOptions options = TSimOptions::Parse(
        Args({"/mnt/kb", "--state", "kb.json", "--feature-size", "64", "--latency", "5",
              "--restart", "2000", "--fault", "damaged:2", "--fault", "unplug:1"}),
        help, usage);
    EXPECT_FALSE(help);
    EXPECT_EQ(options.MountPoint, QStringLiteral("/mnt/kb"));
    EXPECT_EQ(options.StateFile, QStringLiteral("kb.json"));
    EXPECT_EQ(options.FeatureSize, 64);
    EXPECT_EQ(options.LatencyMs, 5);
    EXPECT_EQ(options.RestartMs, 2000);
    // Stops here on a wrong count, as the next line indexes the list.
    ASSERT_EQ(options.Faults.size(), 2);
    EXPECT_EQ(options.Faults[1].Kind, QStringLiteral("unplug"));

    const TSimOptions defaults = TSimOptions::Parse(Args({"/mnt/kb"}), help, usage);
    EXPECT_EQ(defaults.FeatureSize, 9);
    // An absent --restart stays distinct from any number given, 0 included.
    EXPECT_FALSE(defaults.RestartMs.has_value());
    // The usage text is filled in by an ordinary parse too, not just when help is asked for.
    EXPECT_TRUE(usage.contains(QLatin1String("KIND:N")));
}

TEST(SimOptions, RefusesWhatItCannotTake) {
    // Each message is only the beginning of the expected error, so the rest of its wording may
    // change. The fault cases differ: an unknown kind, a known kind without a count, and a count
    // of zero.
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {Args({}), "Give exactly one MOUNTPOINT"},
        {Args({"a", "b"}), "Give exactly one MOUNTPOINT"},
        {Args({"a", "--feature-size", "1"}),
         "--feature-size must be a whole number from 2 to 4096"},
        {Args({"a", "--latency", "x"}), "--latency must be a whole number from 0 to 60000"},
        {Args({"a", "--fault", "melt:1"}), "Unknown fault \"melt:1\""},
        {Args({"a", "--fault", "silent"}), "Unknown fault \"silent\""},
        {Args({"a", "--fault", "silent:0"}), "The count of fault silent must be"},
        {Args({"a", "--bogus"}), "Unknown option 'bogus'"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ParseError(c.args).startsWith(QLatin1String(c.message)))
            << ParseError(c.args).toStdString();
}

TEST(SimOptions, FaultsReachTheSimulator) {
    bool help = false;
    QString usage;
    const TSimOptions options = TSimOptions::Parse(
        Args({"a", "--fault", "silent:1", "--fault", "stuck:1", "--fault", "modebits:1"}), help,
        usage);
    auto clock = std::make_shared<TManualSimClock>();
    TKeyboardSimulator sim(clock);
    for (const TSimFaultOption& fault : options.Faults)
        fault.Apply(sim);
    const QByteArray query("\x02\x01\x9F\x9E", 4);
    // The silent fault uses up this exchange, so the same query is answered further down.
    EXPECT_FALSE(sim.Exchange(query).has_value());
    // Asks for the restart into the loader, which the stuck fault makes the keyboard ignore: it
    // remains in its program.
    sim.Exchange(QByteArray("\x02\x02\x9F\x02\x9F", 5));
    EXPECT_EQ(sim.AppMode(), smProgram);
    // Index 4 is the mode byte, after start, length, command and zero. Without the modebits fault
    // it would be 01 here.
    EXPECT_EQ(sim.Exchange(query)->at(4), '\xCD');
}

} // namespace
