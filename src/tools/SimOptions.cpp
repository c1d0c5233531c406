/*
 * Turns the simulator's command line into a TSimOptions and holds the fault kinds it accepts. One
 * table, FaultKinds(), serves parsing, the help text and the applying of faults, so a new kind
 * needs one new entry there. Parse builds the help text before it reads the arguments, then sends
 * the numeric values through Number, so that one out of range ends in an EError naming its option.
 * Faults are only recorded while parsing; they take effect when the caller applies them to a
 * simulator.
 */
#include "tools/SimOptions.h"

#include "sim/KeyboardSimulator.h"
#include "support/Error.h"
#include "tools/HidNode.h"

#include <QCommandLineParser>
#include <functional>

namespace {

// A fault as the command line names it: Name is the KIND before the colon, Help the phrase shown
// for it, and Apply receives the count N as its second argument.
struct TFaultKind {
    const char* Name;
    const char* Help;
    std::function<void(TKeyboardSimulator&, int)> Apply;
};

const QList<TFaultKind>& FaultKinds() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid for callers.
    static const QList<TFaultKind> kinds = {
        {"damaged", "answers with a wrong checksum",
         [](TKeyboardSimulator& sim, int n) {
             sim.DamageChecksums(n);
         }},
        {"error", "answers device error 115, invalid keyboard state, without running the command",
         [](TKeyboardSimulator& sim, int n) {
             sim.AnswerDeviceError(115, n);
         }},
        {"unsupported", "answers device error 8, command not supported",
         [](TKeyboardSimulator& sim, int n) {
             sim.AnswerDeviceError(8, n);
         }},
        {"silent", "does not answer",
         [](TKeyboardSimulator& sim, int n) {
             sim.SilenceAnswers(n);
         }},
        {"unplug",
         "is unplugged for N attempts to reach it, exchanges or looks for the USB node, then "
         "boots",
         [](TKeyboardSimulator& sim, int n) {
             sim.UnplugFor(n);
         }},
        {"stuck", "acknowledges mode commands but stays in its mode",
         [](TKeyboardSimulator& sim, int n) {
             sim.IgnoreModeCommands(n);
         }},
        {"short", "answers one data byte short",
         [](TKeyboardSimulator& sim, int n) {
             // The first argument is the change in length: -1 here, 1 for the fault "long" below.
             sim.ResizeAnswers(-1, n);
         }},
        {"long", "answers one data byte too many",
         [](TKeyboardSimulator& sim, int n) {
             sim.ResizeAnswers(1, n);
         }},
        {"modebits", "reports its mode with the unused bits set",
         [](TKeyboardSimulator& sim, int n) {
             sim.SetUnusedModeBits(n);
         }},
    };
    return kinds;
}

// Reads a decimal whole number from min to max, both included; `what` opens the error text. Empty
// text, trailing letters and numbers too large for an int make toInt clear `ok`, so they raise the
// same error as a value out of range.
int Number(const QString& text, const QString& what, int min, int max) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max)
        throw EError(QStringLiteral("%1 must be a whole number from %2 to %3, not \"%4\"")
                         .arg(what)
                         .arg(min)
                         .arg(max)
                         .arg(text));
    return value;
}

TSimFaultOption ParseFault(const QString& text) {
    // The last colon separates the count: "short:3" gives the kind "short" and the count 3.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    const QString kind = text.left(colon);
    const auto known = [&](const TFaultKind& k) {
        return kind == QLatin1String(k.Name);
    };
    // The test for the colon is needed beside the lookup: for plain "short" the index is -1,
    // left(-1) returns the whole text, and the kind would pass as known.
    if (colon < 0 || std::none_of(FaultKinds().begin(), FaultKinds().end(), known))
        throw EError(QStringLiteral("Unknown fault \"%1\"; faults are KIND:N with KIND one of: %2")
                         .arg(text, TSimFaultOption::KindsHelp()));
    return {kind, Number(text.mid(colon + 1), QStringLiteral("The count of fault %1").arg(kind), 1,
                         1000000)};
}

} // namespace

// A Kind that matches no entry leaves the simulator as it is; ParseFault lets no such kind
// through.
void TSimFaultOption::Apply(TKeyboardSimulator& simulator) const {
    for (const TFaultKind& kind : FaultKinds())
        if (Kind == QLatin1String(kind.Name))
            kind.Apply(simulator, Count);
}

QString TSimFaultOption::KindsHelp() {
    QStringList lines;
    for (const TFaultKind& kind : FaultKinds())
        lines << QStringLiteral("%1 (%2)").arg(QLatin1String(kind.Name), QLatin1String(kind.Help));
    return lines.join(QStringLiteral(", "));
}

TSimOptions TSimOptions::Parse(const QStringList& arguments, bool& help, QString& usage) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves a simulated keyboard as the device nodes hidraw0 (USB HID) and "
                       "mvkbddrv (PS/2 control node) in MOUNTPOINT until SIGINT or SIGTERM."));
    parser.addPositionalArgument(QStringLiteral("MOUNTPOINT"),
                                 QStringLiteral("An empty folder to serve the nodes in."));
    // An ordinary option as far as the parser is concerned: its effect comes from the isSet test
    // further down, which sets `help`.
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Shows this help."));
    const QCommandLineOption state(
        QStringLiteral("state"),
        QStringLiteral("Loads the keyboard from FILE when it exists and saves it there on exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption featureSize(
        QStringLiteral("feature-size"),
        QStringLiteral("Feature report length F of hidraw0, report identifier byte included "
                       "(%1 to %2, default %3).")
            .arg(THidNode::MinFeatureSize)
            .arg(THidNode::MaxFeatureSize)
            .arg(THidNode::DefaultFeatureSize),
        QStringLiteral("F"));
    const QCommandLineOption latency(QStringLiteral("latency"),
                                     QStringLiteral("Time the keyboard takes for each exchange."),
                                     QStringLiteral("MS"));
    const QCommandLineOption restart(
        QStringLiteral("restart"),
        QStringLiteral("Time the keyboard takes to restart into its other mode (default %1).")
            .arg(TKeyboardSimulator::DefaultRestartMs),
        QStringLiteral("MS"));
    const QCommandLineOption renumber(
        QStringLiteral("renumber"),
        QStringLiteral("After each restart the keyboard comes back as the next node, hidraw1, "
                       "hidraw2, ..., as a USB keyboard re-enumerating while its old node is "
                       "still held open does."));
    const QCommandLineOption fault(
        QStringLiteral("fault"),
        QStringLiteral("The keyboard misbehaves for its next N exchanges; repeatable. KIND: %1.")
            .arg(TSimFaultOption::KindsHelp()),
        QStringLiteral("KIND:N"));
    parser.addOptions({helpOption, state, featureSize, latency, restart, renumber, fault});

    // Without an application object the parser cannot name the program itself.
    usage =
        parser.helpText().replace(QLatin1String("<executable_name>"), QLatin1String("tastix-sim"));
    // parse() reports a failure by its return value, where process() would print it and end the
    // program; this way the caller decides on the output and the exit code.
    if (!parser.parse(arguments))
        throw EError(parser.errorText());
    // Asked before the MOUNTPOINT check, so that --help works alone; the options returned with it
    // are the defaults. An unknown option beside --help still raises the error, as parsing comes
    // first.
    help = parser.isSet(helpOption);
    if (help)
        return {};
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        throw EError(QStringLiteral("Give exactly one MOUNTPOINT"));

    TSimOptions options;
    options.MountPoint = positional.first();
    options.StateFile = parser.value(state);
    // An option not given keeps the member's default. RestartMs then stays without a value, which
    // the caller can tell from an explicit 0.
    if (parser.isSet(featureSize))
        options.FeatureSize = Number(parser.value(featureSize), QStringLiteral("--feature-size"),
                                     THidNode::MinFeatureSize, THidNode::MaxFeatureSize);
    if (parser.isSet(latency))
        options.LatencyMs = Number(parser.value(latency), QStringLiteral("--latency"), 0, 60000);
    if (parser.isSet(restart))
        options.RestartMs = Number(parser.value(restart), QStringLiteral("--restart"), 0, 600000);
    options.Renumber = parser.isSet(renumber);
    // values() returns the repeated --fault arguments in command line order, and Faults keeps that
    // order. One bad entry raises an error, so no partly filled options reach the caller.
    for (const QString& text : parser.values(fault))
        options.Faults << ParseFault(text);
    return options;
}
