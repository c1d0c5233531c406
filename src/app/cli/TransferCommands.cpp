// The long device commands: layouts, memory images and firmware to and from the keyboard.
#include "app/cli/CliContext.h"
#include "app/cli/CliDevice.h"
#include "app/cli/CliMessageCapture.h"
#include "app/cli/CliWriteChecks.h"
#include "formats/LayoutFormat.h"
#include "manager/FirmwareUpdate.h"
#include "manager/KeyboardManager.h"
#include "manager/Operations.h"
#include "model/KBLayout.h"
#include "support/AppSettings.h"
#include "support/Error.h"

namespace {

// Starts with two newlines because it is appended straight to a command's description; a
// description that ended in a newline would leave a wider gap.
const QString TransferNote = QStringLiteral(
    "\n\nThe transfer draws a progress bar on stderr when it is a terminal; Ctrl+C cancels it "
    "(exit code 130).");

// Shared by the three write commands. ApplySafetyOptions looks for the same name, so a change here
// must be made there too.
QCommandLineOption NoVerifyOption() {
    return {QStringLiteral("no-verify"),
            QStringLiteral("Do not read back and compare what was written (the "
                           "\"VerifyAfterWrite\" setting).")};
}

// Used where the layout memory is overwritten. write-firmware declares an option of the same name
// with its own text, because there it is the program that is kept.
QCommandLineOption NoBackupOption() {
    return {QStringLiteral("no-backup"),
            QStringLiteral("Do not keep the layout the keyboard holds before overwriting it "
                           "(the \"BackupBeforeWrite\" setting).")};
}

// This overload hides the one for TAppSettings from ordinary name lookup inside the namespace. The
// call below still reaches that one through argument-dependent lookup, because its parameter types
// belong to the global namespace.
void ApplySafetyOptions(TCliDevice& device, const QCommandLineParser& parser) {
    ApplySafetyOptions(device.Context().Settings(), parser);
}

// An empty name means there is no backup to report, and nothing is printed. The write commands
// call this whatever exit code the transfer gave, so that after a cancelled or failed write the
// user still learns where the previous layout is.
void ReportBackup(TCliDevice& device) {
    const QString backup = device.Manager().LastBackupFile();
    if (!backup.isEmpty())
        device.Context().Out() << "Previous layout kept in " << backup << '\n';
}

class TReadLayoutCommand : public TDeviceCommand {
public:
    QString Name() const override { return QStringLiteral("read-layout"); }
    QString Summary() const override {
        return QStringLiteral("Read the keyboard's layout into a file");
    }
    int ArgumentCount() const override { return 1; }

protected:
    void AddCommandOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(
            QStringLiteral("Reads the layout the keyboard holds and saves it.") + TransferNote);
        parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("File to write."));
        // The name "to" is what RunOnDevice passes on when it looks up the format.
        parser.addOption(FormatOption(QStringLiteral("to"), QStringLiteral("the file written")));
    }
    int RunOnDevice(TCliDevice& device, const QCommandLineParser& parser) const override {
        const QString out = parser.positionalArguments().at(1);
        // The format is settled from the file name and --to before the transfer, not after the
        // long wait for it.
        TKBLayoutFormat& format = device.Context().Format(out, parser, QStringLiteral("to"));
        // The command keeps only a reference to the new layout and does not free it.
        TKBLayout& layout = *device.Manager().CreateLayout();
        const int code =
            device.Run(std::make_shared<TReadLayoutOperation>(device.Manager(), layout));
        // The file is written only after a complete read. A cancelled one returns its code, 130,
        // and an existing file of that name is not overwritten with a partial layout.
        if (code == 0)
            format.SaveToFile(layout, out);
        return code;
    }
};

// The manager's refusals with what --force does about them.
class TCliWriteLayoutOperation : public TWriteLayoutOperation {
public:
    using TWriteLayoutOperation::TWriteLayoutOperation;
    // Runs the manager's write unchanged and steps in only when it refuses. Other exceptions pass
    // through as they are.
    void Execute() override {
        try {
            TWriteLayoutOperation::Execute();
        } catch (const EWriteRefused& refused) {
            // What is thrown from here is a plain EError with the longer text, so a handler
            // further out for EWriteRefused no longer matches and the list of refusals is gone.
            throw RefusedWithForceNote(refused);
        }
    }
};

// Loads a layout file and writes it to the keyboard. Problems in the layout are shown as warnings
// first; whether the write goes ahead is decided in the operation, which is told about --force.
class TWriteLayoutCommand : public TDeviceCommand {
public:
    QString Name() const override { return QStringLiteral("write-layout"); }
    QString Summary() const override { return QStringLiteral("Write a layout into the keyboard"); }
    int ArgumentCount() const override { return 1; }

protected:
    void AddCommandOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(
            QStringLiteral("Writes a layout file into the keyboard, in the image its program "
                           "reads. The layout\nis checked first, a keyboard program older "
                           "than 2.8 should be updated\nfirst, and a keyboard of another model or "
                           "with fewer keys takes only part\nof it: each refuses the write unless "
                           "--force. The layout the keyboard held is\nkept in the backups "
                           "folder (~/.local/state/tastix/Backups), and what was\nwritten is "
                           "read back and compared.") +
            TransferNote);
        parser.addPositionalArgument(QStringLiteral("in"), QStringLiteral("Layout to write."));
        // The name "from" must match the one given to LoadLayout below.
        parser.addOption(FormatOption(QStringLiteral("from"), QStringLiteral("the file read")));
        parser.addOption({QStringLiteral("force"),
                          QStringLiteral("Write a layout with errors, to an old keyboard "
                                         "program, to another keyboard model, or to one with "
                                         "fewer keys or key lock positions.")});
        parser.addOption(NoVerifyOption());
        parser.addOption(NoBackupOption());
    }
    int RunOnDevice(TCliDevice& device, const QCommandLineParser& parser) const override {
        const QString in = parser.positionalArguments().at(1);
        TKBLayout& layout = device.Context().LoadLayout(in, parser, QStringLiteral("from"));
        // The warnings appear with and without --force, and they do not stop the command by
        // themselves.
        WarnLayoutErrors(device.Context(), layout);
        // The switches travel through the settings and not through the operation's arguments, so
        // they must be applied before the operation runs.
        ApplySafetyOptions(device, parser);
        // The last argument is the opposite of the option: without --force it is true and the
        // write may be refused, with --force it is false.
        const int code = device.Run(std::make_shared<TCliWriteLayoutOperation>(
            device.Manager(), layout, !parser.isSet(QStringLiteral("force"))));
        ReportBackup(device);
        return code;
    }
};

// read-memory and read-firmware: a memory of the keyboard into a file.
class TReadFileCommand : public TDeviceCommand {
public:
    int ArgumentCount() const override { return 1; }

protected:
    void AddCommandOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(Description() + TransferNote);
        parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("File to write."));
    }
    // The operation gets the file name and the command has no saving step of its own, unlike
    // read-layout, which fills a layout and then saves it in a chosen format.
    int RunOnDevice(TCliDevice& device, const QCommandLineParser& parser) const override {
        return device.Run(MakeOperation(device.Manager(), parser.positionalArguments().at(1)));
    }
    // A subclass supplies the text and the operation, and the argument handling stays here. The
    // text goes directly before TransferNote, so it should end without a newline.
    virtual QString Description() const = 0;
    virtual IOperationPtr MakeOperation(TKeyboardManager& manager,
                                        const QString& fileName) const = 0;
};

class TReadMemoryCommand : public TReadFileCommand {
public:
    QString Name() const override { return QStringLiteral("read-memory"); }
    QString Summary() const override {
        return QStringLiteral("Save the keyboard's layout memory to a file");
    }

protected:
    QString Description() const override {
        return QStringLiteral("Saves the whole layout memory of the keyboard, byte for byte.");
    }
    // Only builds the operation; the base class runs it and returns its exit code.
    IOperationPtr MakeOperation(TKeyboardManager& manager, const QString& fileName) const override {
        return std::make_shared<TReadMemoryFileOperation>(manager, fileName);
    }
};

class TReadFirmwareCommand : public TReadFileCommand {
public:
    QString Name() const override { return QStringLiteral("read-firmware"); }
    QString Summary() const override {
        return QStringLiteral("Save the keyboard's program memory to a file");
    }

protected:
    QString Description() const override {
        return QStringLiteral("Saves the keyboard's program (firmware) memory, byte for byte.");
    }
    IOperationPtr MakeOperation(TKeyboardManager& manager, const QString& fileName) const override {
        return std::make_shared<TReadFirmwareFileOperation>(manager, fileName);
    }
};

// Hands the image to the operation by file name. It is not loaded as a layout here, so there are
// no layout warnings and there is no --force option as in write-layout.
class TWriteMemoryCommand : public TDeviceCommand {
public:
    QString Name() const override { return QStringLiteral("write-memory"); }
    QString Summary() const override {
        return QStringLiteral("Write a memory image into the keyboard's layout memory");
    }
    int ArgumentCount() const override { return 1; }

protected:
    void AddCommandOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(
            QStringLiteral("Writes a memory image (such as read-memory saves) into the "
                           "keyboard's layout\nmemory, byte for byte. The layout the keyboard "
                           "held is kept in the backups\nfolder, and what was written is read "
                           "back and compared.") +
            TransferNote);
        parser.addPositionalArgument(QStringLiteral("in"), QStringLiteral("Image to write."));
        parser.addOption(NoVerifyOption());
        parser.addOption(NoBackupOption());
    }
    int RunOnDevice(TCliDevice& device, const QCommandLineParser& parser) const override {
        // As with write-layout, the options change the settings and so come before the run.
        ApplySafetyOptions(device, parser);
        const int code = device.Run(std::make_shared<TWriteMemoryFileOperation>(
            device.Manager(), parser.positionalArguments().at(1)));
        ReportBackup(device);
        return code;
    }
};

// Writes a program file and then reports what became of the program and the layout the keyboard
// held. The operation gathers these results in its update record, which the command reads after
// the run.
class TWriteFirmwareCommand : public TDeviceCommand {
public:
    QString Name() const override { return QStringLiteral("write-firmware"); }
    QString Summary() const override {
        return QStringLiteral("Write a program (firmware) file into the keyboard");
    }
    int ArgumentCount() const override { return 1; }

protected:
    void AddCommandOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(
            QStringLiteral("Keeps the program the keyboard holds in the backups folder\n"
                           "(~/.local/state/tastix/Backups), writes the program file into the "
                           "keyboard's\nprogram memory, reads it back and starts it. Then the "
                           "layout the keyboard\nholds is read and verified; when the new "
                           "program reads another image format\n(2.8 or 3.0), "
                           "--convert-layout rewrites the layout in that format.") +
            TransferNote);
        parser.addPositionalArgument(QStringLiteral("in"), QStringLiteral("Program to write."));
        parser.addOption(NoVerifyOption());
        // It has the name that ApplySafetyOptions looks for, so it turns off the same setting as
        // the option of the layout commands; only the help text differs.
        parser.addOption({QStringLiteral("no-backup"),
                          QStringLiteral("Do not keep the program the keyboard holds before "
                                         "overwriting it (the \"BackupBeforeWrite\" "
                                         "setting).")});
        parser.addOption({QStringLiteral("convert-layout"),
                          QStringLiteral("Rewrite the keyboard's layout in the image format "
                                         "the new program reads.")});
    }
    int RunOnDevice(TCliDevice& device, const QCommandLineParser& parser) const override {
        ApplySafetyOptions(device, parser);
        // The pointer is kept in its concrete type because Update() is read after the run. Holding
        // it here also keeps the operation, and the record referred to below, alive until the
        // messages are printed.
        auto write = std::make_shared<TWriteFirmwareFileOperation>(
            device.Manager(), parser.positionalArguments().at(1),
            parser.isSet(QStringLiteral("convert-layout")));
        const int code = device.Run(write);
        const TFirmwareUpdate& update = write->Update();
        QTextStream& out = device.Context().Out();
        // Reported before the exit code is looked at, so a failed or cancelled write still names
        // the copy of the previous program.
        if (!update.BackupFile.isEmpty())
            out << "Previous program kept in " << update.BackupFile << '\n';
        // The lines that follow speak of the new program as running, which holds only after
        // success.
        if (code != 0)
            return code;
        out << "Keyboard program " << ProgramVersionText(update.NewVersion) << " running\n";
        const QString held = ImageFormatName(update.LayoutVersion);
        // The order matters: a converted layout is reported once, with a line that already says it
        // was verified. If none of the three flags is set, nothing is said about the layout.
        if (update.LayoutConverted)
            out << "Layout rewritten in the " << held << " image and verified\n";
        else if (update.LayoutVerified)
            out << "Layout verified\n";
        else if (update.NeedsConversion)
            device.Context().Warn(
                QStringLiteral("the keyboard's layout is in the %1 image, which program %2 does "
                               "not read: --convert-layout rewrites it, or write the layout anew")
                    .arg(held, ProgramVersionText(update.NewVersion)));
        return code;
    }
};

} // namespace

// Can only switch the checks off. Without the options, the values already in the settings stand,
// so a user who has turned verifying or backups off there does not get them back by leaving the
// options out.
void ApplySafetyOptions(TAppSettings& settings, const QCommandLineParser& parser) {
    // Only the options given: a command without --no-backup (write-firmware) must not ask for
    // it, which the parser would report as an undefined option.
    const QStringList given = parser.optionNames();
    // The parser lists options by the name that was typed. That is enough here because both
    // options have a single name.
    if (given.contains(QStringLiteral("no-verify")))
        settings.SetVerifyAfterWrite(false);
    if (given.contains(QStringLiteral("no-backup")))
        settings.SetBackupBeforeWrite(false);
}

// Shows the problems the layout check finds without stopping the caller. The result of IsValid is
// dropped on purpose of the messages, which are what this function passes on.
void WarnLayoutErrors(TCliContext& context, TKBLayout& layout) {
    QStringList messages;
    {
        // The capture lasts for the inner block, so the list is complete and the capture has ended
        // before the first warning is given.
        const TCliMessageCapture capture(messages);
        layout.IsValid();
    }
    for (const QString& message : messages)
        context.Warn(message);
}

// Builds the text in order: the refusal's own message, a hint for an old program if that is among
// the reasons, and the line about --force. A refusal for an old program and another model thus
// gets one hint, one for another model alone gets none.
EError RefusedWithForceNote(const EWriteRefused& refused) {
    QString note;
    for (const TWriteRefusal& refusal : refused.Refusals())
        if (refusal.Kind == TWriteRefusal::rkOldProgram)
            note += QStringLiteral("\n\"tastix-cli write-firmware\" updates the program.");
    // Each added part begins with its own newline, so the manager's message needs none at its end.
    return EError(refused.Message() + note +
                  QStringLiteral("\n--force writes the layout all the same."));
}

// The command classes are local to this source, and these factories are the way to create them.
// Each call gives a new command that the caller owns.
std::unique_ptr<TCliCommand> MakeReadLayoutCommand() {
    return std::make_unique<TReadLayoutCommand>();
}

std::unique_ptr<TCliCommand> MakeWriteLayoutCommand() {
    return std::make_unique<TWriteLayoutCommand>();
}

std::unique_ptr<TCliCommand> MakeReadMemoryCommand() {
    return std::make_unique<TReadMemoryCommand>();
}

std::unique_ptr<TCliCommand> MakeReadFirmwareCommand() {
    return std::make_unique<TReadFirmwareCommand>();
}

std::unique_ptr<TCliCommand> MakeWriteMemoryCommand() {
    return std::make_unique<TWriteMemoryCommand>();
}

std::unique_ptr<TCliCommand> MakeWriteFirmwareCommand() {
    return std::make_unique<TWriteFirmwareCommand>();
}
