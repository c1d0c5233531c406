#pragma once

#include "app/cli/CliCommand.h"
#include "manager/Operation.h"

#include <QString>
#include <memory>
#include <vector>

class TCliContext;
class TCliSimulator;
class TKeyboardManager;

// The keyboard a device command works on, chosen with --device, and the way its long jobs run.
class TCliDevice {
public:
    static constexpr int ExitInterrupted = 130;

    TCliDevice(TCliContext& context, const QCommandLineParser& parser);
    ~TCliDevice();
    TCliDevice(const TCliDevice&) = delete;
    TCliDevice& operator=(const TCliDevice&) = delete;

    TCliContext& Context() const { return context_; }
    TKeyboardManager& Manager() const { return manager_; }

    // Runs the job on the operation thread with a progress bar on a terminal; Ctrl+C cancels
    // it. Returns 0 when it is done, ExitInterrupted when cancelled; raises its error.
    int Run(const IOperationPtr& operation);
    // Writes simulated keyboards back to their files.
    void SaveSimulators() const;

private:
    // Names the keyboard of --device to the device list and builds the manager.
    TKeyboardManager& Prepare(const QString& deviceText);
    void SelectDevice(const QString& deviceText, const QStringList& listErrors);

    TCliContext& context_;
    bool quiet_;
    std::vector<std::unique_ptr<TCliSimulator>> simulators_;
    TKeyboardManager& manager_;
};

// A command that talks to a keyboard: --device and --quiet, and simulated keyboards saved back
// after the command, whether it worked or not.
class TDeviceCommand : public TCliCommand {
public:
    void AddOptions(QCommandLineParser& parser) const final;
    int Run(TCliContext& context, const QCommandLineParser& parser) const final;

protected:
    virtual void AddCommandOptions(QCommandLineParser& parser) const = 0;
    virtual int RunOnDevice(TCliDevice& device, const QCommandLineParser& parser) const = 0;
};
