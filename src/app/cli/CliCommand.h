#pragma once

#include <QCommandLineParser>
#include <QString>
#include <memory>
#include <vector>

class TCliContext;

// One command of tastix-cli: its options, its help text and what it does.
class TCliCommand {
public:
    virtual ~TCliCommand() = default;

    virtual QString Name() const = 0;
    // One line for the command list.
    virtual QString Summary() const = 0;
    // Positional arguments after the command name, and the command's own options.
    virtual void AddOptions(QCommandLineParser& parser) const = 0;
    // Number of positional arguments the command takes after its name.
    virtual int ArgumentCount() const = 0;
    // Fewer may be given when an option stands for the rest.
    virtual int MinArgumentCount() const { return ArgumentCount(); }
    // Commands that draw pages need a QGuiApplication (on the offscreen platform).
    virtual bool DrawsPages() const { return false; }
    // The exit code; failures are raised as EError and end with exit code 2.
    virtual int Run(TCliContext& context, const QCommandLineParser& parser) const = 0;
};

std::unique_ptr<TCliCommand> MakeModelsCommand();
std::unique_ptr<TCliCommand> MakeNewCommand();
std::unique_ptr<TCliCommand> MakeTestLayoutCommand();
std::unique_ptr<TCliCommand> MakeCheckCommand();
std::unique_ptr<TCliCommand> MakeConvertCommand();
std::unique_ptr<TCliCommand> MakeShowCommand();
std::unique_ptr<TCliCommand> MakeDevicesCommand();
std::unique_ptr<TCliCommand> MakeInfoCommand();
// info for one keyboard or several at once.
std::unique_ptr<TCliCommand> MakeInfoReportsCommand();
std::unique_ptr<TCliCommand> MakeReadLayoutCommand();
std::unique_ptr<TCliCommand> MakeWriteLayoutCommand();
// write-layout for one keyboard or several at once.
std::unique_ptr<TCliCommand> MakeWriteLayoutsCommand();
std::unique_ptr<TCliCommand> MakeVerifyLayoutCommand();
std::unique_ptr<TCliCommand> MakeReadMemoryCommand();
std::unique_ptr<TCliCommand> MakeReadFirmwareCommand();
std::unique_ptr<TCliCommand> MakeWriteMemoryCommand();
std::unique_ptr<TCliCommand> MakeWriteFirmwareCommand();
std::unique_ptr<TCliCommand> MakeModeCommand();
std::unique_ptr<TCliCommand> MakePlayCommand();
std::unique_ptr<TCliCommand> MakePrintCommand();
std::unique_ptr<TCliCommand> MakeDiffCommand();

// Every command, in the order the usage lists them.
std::vector<std::unique_ptr<TCliCommand>> AllCommands();
