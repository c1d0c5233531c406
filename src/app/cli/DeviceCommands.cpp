// The short device commands: the device list, the device report, mode switches, melodies.
#include "app/cli/CliContext.h"
#include "app/cli/CliDevice.h"
#include "manager/KeyboardManager.h"
#include "manager/KeyboardReport.h"
#include "support/Error.h"

namespace {

// Prints the list that the TCliDevice constructor has just refreshed. That constructor also
// selects the keyboard, so a --device that cannot be used ends the command before anything is
// listed.
class TDevicesCommand : public TDeviceCommand {
public:
    QString Name() const override { return QStringLiteral("devices"); }
    QString Summary() const override { return QStringLiteral("List the keyboards"); }
    int ArgumentCount() const override { return 0; }

protected:
    void AddCommandOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(
            QStringLiteral("Lists the keyboards as the program's device list shows them: the "
                           "PS/2 keyboard\nfirst, then the USB keyboards, then the ones the "
                           "\"DevicePaths\" setting and\n--device name. The numbers are what "
                           "--device takes."));
    }
    // Like the other commands here, this calls the manager directly and not through
    // TCliDevice::Run(), so there is no progress bar for --quiet to turn off and no special
    // handling of Ctrl+C.
    int RunOnDevice(TCliDevice& device, const QCommandLineParser&) const override {
        for (const TDeviceListEntry& entry : device.Manager().GetDeviceList())
            device.Context().Out() << entry.Text << '\n';
        return 0;
    }
};

// Reads the whole report into memory before printing, so an error while reading leaves no partial
// report on the output.
class TInfoCommand : public TDeviceCommand {
public:
    QString Name() const override { return QStringLiteral("info"); }
    QString Summary() const override { return QStringLiteral("Print the keyboard's information"); }
    int ArgumentCount() const override { return 0; }

protected:
    void AddCommandOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(
            QStringLiteral("Prints the device report: program and loader versions, memory, "
                           "model, layers,\ntracks, keys, key lock positions, short circuits "
                           "on the key matrix and whether\nthe stored layout is intact. A "
                           "keyboard running its program is left running it."));
        parser.addOption({QStringLiteral("loader"),
                          QStringLiteral("Only the loader's information (leaves the keyboard "
                                         "in its loader).")});
    }
    int RunOnDevice(TCliDevice& device, const QCommandLineParser& parser) const override {
        TKeyboardReport report(device.Manager());
        // The two reads are alternatives: with --loader the full report is not read at all.
        if (parser.isSet(QStringLiteral("loader")))
            report.ReadLoaderReport();
        else
            report.ReadFullReport();
        // The lines are joined by line breaks, and the last one gets its own so that the output
        // ends cleanly.
        device.Context().Out() << report.Lines().join(QLatin1Char('\n')) << '\n';
        return 0;
    }
};

// Checks the word first and only then switches the keyboard, so a mistyped mode does not reach the
// driver.
class TModeCommand : public TDeviceCommand {
public:
    QString Name() const override { return QStringLiteral("mode"); }
    QString Summary() const override {
        return QStringLiteral("Switch the keyboard to its loader or its program");
    }
    int ArgumentCount() const override { return 1; }

protected:
    void AddCommandOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(
            QStringLiteral("Switches the keyboard to its loader or back to its program (work "
                           "mode),\nwith the layout memory selected."));
        parser.addPositionalArgument(QStringLiteral("mode"), QStringLiteral("loader or program."));
    }
    int RunOnDevice(TCliDevice& device, const QCommandLineParser& parser) const override {
        // ArgumentCount() is 1 but the argument sits at index 1, so the entry at index 0 is not
        // counted and the list must hold two entries by now. Lower-casing makes "LOADER" work as
        // well.
        const QString mode = parser.positionalArguments().at(1).toLower();
        if (mode != QLatin1String("loader") && mode != QLatin1String("program"))
            throw EError(QStringLiteral("Unknown mode \"%1\": use loader or program").arg(mode));
        // After the check above, anything other than loader can only be program, so two branches
        // are enough. Both pass dmData, which is the layout memory the description speaks of.
        device.Manager().Driver().SetMode(mode == QLatin1String("loader") ? amLoader : amProgram,
                                          dmData);
        return 0;
    }
};

// Hands the melody text to the manager as it was typed. Nothing is parsed or counted here, so an
// error about the notes would have to come from PlayNotesText() and would end the command as an
// exception.
class TPlayCommand : public TDeviceCommand {
public:
    QString Name() const override { return QStringLiteral("play"); }
    QString Summary() const override { return QStringLiteral("Play a melody on the keyboard"); }
    int ArgumentCount() const override { return 1; }

protected:
    void AddCommandOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(
            QStringLiteral("Plays a melody on the keyboard's beeper: note, duration and volume "
                           "for each\nnote, separated by \";\" (\"C1;10;5;D1;20;5\"), at most "
                           "84 notes."));
        parser.addPositionalArgument(QStringLiteral("notes"), QStringLiteral("The melody."));
    }
    int RunOnDevice(TCliDevice& device, const QCommandLineParser& parser) const override {
        device.Manager().PlayNotesText(parser.positionalArguments().at(1));
        return 0;
    }
};

} // namespace

// The command classes are local to this file, so these four functions are how other code obtains
// them. Each call makes a new object that the caller owns.
std::unique_ptr<TCliCommand> MakeDevicesCommand() {
    return std::make_unique<TDevicesCommand>();
}

std::unique_ptr<TCliCommand> MakeInfoCommand() {
    return std::make_unique<TInfoCommand>();
}

std::unique_ptr<TCliCommand> MakeModeCommand() {
    return std::make_unique<TModeCommand>();
}

std::unique_ptr<TCliCommand> MakePlayCommand() {
    return std::make_unique<TPlayCommand>();
}
