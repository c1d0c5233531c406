/*
 * Parses the command line in two passes and runs the command it names. The first pass knows the
 * global options and just enough more to find the command name; the second uses a parser built for
 * that command, reads the arguments again and checks them in full. Errors in the arguments are
 * thrown as EUsage and, like failures of the command itself, end in RunCli, which prints them and
 * returns the error code. AllCommands is the one table behind the lookup, the usage text and
 * CliDrawsPages.
 */
#include "app/cli/CliApp.h"

#include "app/cli/CliCommand.h"
#include "app/cli/CliContext.h"
#include "support/DataPaths.h"
#include "support/Error.h"
#include "support/Version.h"

#include <QCommandLineParser>
#include <QDir>

namespace {

// Differs from the 1 that a command such as check returns for its own verdict, so a caller can
// tell a bad layout from a run that failed.
constexpr int ExitError = 2;

// Options every command takes, before or after the command name.
void AddGlobalOptions(QCommandLineParser& parser) {
    // Both parsers need these options. The first must know which ones take a value: otherwise, in
    // "--data DIR check", DIR would pass for the command name.
    parser.addOption({QStringLiteral("data"),
                      QStringLiteral("Data folder with Keyboards/ and Keydefs/ (default: Data "
                                     "beside the program, else ../share/tastix/Data)."),
                      QStringLiteral("dir")});
    parser.addOption({QStringLiteral("settings"),
                      QStringLiteral("Settings file (default: ~/.config/tastix/tastix.ini)."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("log-dir"),
                      QStringLiteral("Folder of the daily log files (default: "
                                     "~/.local/state/tastix/Logs)."),
                      QStringLiteral("dir")});
    parser.addOption({QStringLiteral("sim-model"),
                      QStringLiteral("Model number of a new simulated keyboard (--device sim, a "
                                     "new sim:FILE; default 1, KB-64; see \"tastix-cli "
                                     "models\")."),
                      QStringLiteral("id")});
}

QString Usage(const std::vector<std::unique_ptr<TCliCommand>>& commands) {
    QString text = QStringLiteral("Usage: tastix-cli [--data DIR] [--settings FILE] [--log-dir "
                                  "DIR] [--sim-model ID] COMMAND [ARGUMENTS]\n\nCommands:\n");
    // Names are padded to 16 characters to align the summaries: "check" gets 11 spaces. A name of
    // 16 characters or more would run into its summary.
    for (const auto& command : commands)
        text +=
            QStringLiteral("  %1%2\n").arg(command->Name().leftJustified(16), command->Summary());
    text += QStringLiteral("\nFormats: xml, bin30, bin28, bin13 (by default from the file's "
                           "extension:\n.xml is xml, .bin is bin30).\n"
                           "Device commands take --device D (see \"tastix-cli devices\") and "
                           "--quiet,\nbefore or after the command name.\n"
                           "\"tastix-cli COMMAND --help\" describes a command.\n");
    text += QStringLiteral("\nThe user guide: %1 (in the program: Help, Help topics..., F1).\n")
                .arg(QDir(DataPaths::ShippedDir(QStringLiteral("Doc")))
                         .filePath(QStringLiteral("index.html")));
    return text;
}

QString Version() {
    return QStringLiteral("Tastix %1").arg(QLatin1String(TASTIX_VERSION));
}

// Marks a mistake in the command line. It adds nothing to EError, and RunCli handles it through
// that base type.
class EUsage : public EError {
public:
    using EError::EError;
};

// The command's own parser: global options, the command name, then its own arguments.
void SetUpParser(QCommandLineParser& parser, const TCliCommand& command) {
    // Makes "-data" mean "--data" instead of a row of one-letter options. The top parser has the
    // same setting, so both passes read the arguments alike.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    AddGlobalOptions(parser);
    // Added before the command's own arguments because the help text shows positional arguments in
    // the order they were added.
    parser.addPositionalArgument(command.Name(), command.Summary(), command.Name());
    command.AddOptions(parser);
}

int RunCommand(const TCliCommand& command, const QStringList& arguments, QTextStream& out,
               QTextStream& err) {
    QCommandLineParser parser;
    SetUpParser(parser, command);
    // parse() reports failure through its result, whereas process() would print the error and exit
    // the program by itself, bypassing RunCli and the streams passed in.
    if (!parser.parse(arguments))
        throw EUsage(parser.errorText());
    // Answered before the arguments are counted, so "check --help" works without a layout file.
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText();
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    // Counts the command name too. For check, which takes one argument, wanted is 2; with three
    // positional arguments, at(2) is the first one too many, and the message quotes it.
    const qsizetype wanted = command.ArgumentCount() + 1;
    if (positional.size() < command.MinArgumentCount() + 1)
        throw EUsage(QStringLiteral("%1: missing argument; see \"tastix-cli %1 --help\"")
                         .arg(command.Name()));
    if (positional.size() > wanted)
        throw EUsage(QStringLiteral("%1: unexpected argument \"%2\"")
                         .arg(command.Name(), positional.at(wanted)));

    // Built only once the arguments have passed the checks. The four values go in by position, so
    // their order matters; an option that wasn't given arrives as an empty string.
    TCliContext context(
        out, err,
        {parser.value(QStringLiteral("data")), parser.value(QStringLiteral("settings")),
         parser.value(QStringLiteral("log-dir")), parser.value(QStringLiteral("sim-model"))});
    return command.Run(context, parser);
}

// Finds the command name; what follows it is the command's business. The device commands'
// options may come before the name too ("--device sim info"): known here only so that the
// name is found, they are checked by the command's own parser.
void SetUpTopParser(QCommandLineParser& parser) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Leaves everything after the command name unparsed, so a command's own options aren't
    // rejected as unknown here: "check --json a.xml" yields the positional arguments "check",
    // "--json" and "a.xml".
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.addHelpOption();
    parser.addVersionOption();
    AddGlobalOptions(parser);
    // The value name makes the option take a value. Without it, "sim" in "--device sim info" would
    // be taken for the command.
    QCommandLineOption device(QStringLiteral("device"), QString(), QStringLiteral("D"));
    QCommandLineOption quiet(QStringLiteral("quiet"));
    for (QCommandLineOption* option : {&device, &quiet}) {
        option->setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(*option);
    }
}

int Run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const auto commands = AllCommands();

    QCommandLineParser parser;
    SetUpTopParser(parser);
    if (!parser.parse(arguments))
        throw EUsage(parser.errorText());
    // Seen only before the command name; after it, "--version" is a plain positional argument at
    // this stage and goes to the command's parser.
    if (parser.isSet(QStringLiteral("version"))) {
        out << Version() << '\n';
        return 0;
    }
    QStringList positional = parser.positionalArguments();
    if (parser.isSet(QStringLiteral("help")) || positional.isEmpty()) {
        out << Version() << "\n\n" << Usage(commands);
        return 0;
    }

    QString name = positional.first();
    // The whole list, not just the part after the name: the second parser expects the program name
    // first and must also see the options given before the command.
    QStringList commandArguments = arguments;
    // "help COMMAND" is "COMMAND --help".
    if (name == QLatin1String("help")) {
        if (positional.size() < 2) {
            out << Version() << "\n\n" << Usage(commands);
            return 0;
        }
        name = positional.at(1);
        // "help check" becomes the program name, "check" and "--help"; global options before
        // "help" are dropped. An unknown name still falls through to the error below.
        commandArguments = {arguments.first(), name, QStringLiteral("--help")};
    }
    for (const auto& command : commands) {
        if (command->Name() == name)
            return RunCommand(*command, commandArguments, out, err);
    }
    throw EUsage(QStringLiteral("Unknown command \"%1\"; \"tastix-cli --help\" lists the commands")
                     .arg(name));
}

} // namespace

// Each call makes new objects, owned by the caller. A command missing from this list can't be run
// and doesn't appear in the usage.
std::vector<std::unique_ptr<TCliCommand>> AllCommands() {
    std::vector<std::unique_ptr<TCliCommand>> commands;
    commands.push_back(MakeModelsCommand());
    commands.push_back(MakeNewCommand());
    commands.push_back(MakeCheckCommand());
    commands.push_back(MakeConvertCommand());
    commands.push_back(MakeShowCommand());
    commands.push_back(MakeTestLayoutCommand());
    commands.push_back(MakeDevicesCommand());
    commands.push_back(MakeInfoReportsCommand());
    commands.push_back(MakeReadLayoutCommand());
    commands.push_back(MakeWriteLayoutsCommand());
    commands.push_back(MakeVerifyLayoutCommand());
    commands.push_back(MakeReadMemoryCommand());
    commands.push_back(MakeReadFirmwareCommand());
    commands.push_back(MakeWriteMemoryCommand());
    commands.push_back(MakeWriteFirmwareCommand());
    commands.push_back(MakeModeCommand());
    commands.push_back(MakePlayCommand());
    commands.push_back(MakeDiffCommand());
    commands.push_back(MakePrintCommand());
    return commands;
}

bool CliDrawsPages(const QStringList& arguments) {
    QCommandLineParser parser;
    SetUpTopParser(parser);
    // A parse error only gives false here, because RunCli parses the same arguments again and
    // reports it.
    if (!parser.parse(arguments) || parser.positionalArguments().isEmpty())
        return false;
    const QString name = parser.positionalArguments().first();
    for (const auto& command : AllCommands()) {
        if (command->Name() == name)
            return command->DrawsPages();
    }
    return false;
}

int RunCli(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    try {
        return Run(arguments, out, err);
    } catch (const EError& e) {
        // Writes out what the command has printed so far, so that it comes before the error when
        // both streams go to the same terminal.
        out.flush();
        // The program's messages end lines the way its message boxes want them.
        err << "tastix-cli: "
            << QString(e.Message()).replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed()
            << Qt::endl;
    } catch (const std::exception& e) {
        out.flush();
        err << "tastix-cli: " << QString::fromLocal8Bit(e.what()) << Qt::endl;
    }
    // Reached from both handlers; a normal run has already returned the command's own code.
    return ExitError;
}
