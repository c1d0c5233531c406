/*
 * Turns the --device text into the keyboard a command works on, and runs long jobs on it. The
 * constructor first hands the named keyboard and a factory for simulated ones to the context, then
 * has the manager built, refreshes the device list and selects the device. Errors logged during
 * the refresh are kept to explain a keyboard that cannot be used. TDeviceCommand::Run wraps each
 * device command in this setup and saves the simulated keyboards at the end. TCliDevice::Run lets
 * a worker thread do the job while the calling thread draws progress and watches for Ctrl+C.
 */
#include "app/cli/CliDevice.h"

#include "app/cli/CliContext.h"
#include "app/cli/CliInterrupt.h"
#include "app/cli/CliLogCapture.h"
#include "app/cli/CliProgressBar.h"
#include "app/cli/CliSimulator.h"
#include "manager/KeyboardManager.h"
#include "manager/OperationThread.h"
#include "manager/Progress.h"
#include "support/AppSettings.h"
#include "support/Error.h"
#include "support/LogFile.h"

#include <QDir>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace {

// An empty text means that no device was named and gives nullopt; a text that cannot be parsed
// throws, so callers never mistake a bad name for a missing one.
std::optional<TDeviceName> ParseDeviceName(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    std::optional<TDeviceName> name = TDeviceName::Parse(text);
    if (!name)
        throw EError(QStringLiteral("Invalid device \"%1\"").arg(text));
    return name;
}

QString NotUsable(const QString& text, const QStringList& errors) {
    QString message = QStringLiteral("Keyboard \"%1\" cannot be used").arg(text);
    if (!errors.isEmpty())
        message += QStringLiteral(": ") + errors.join(QStringLiteral("; "));
    return message;
}

} // namespace

// Prepare() runs inside the initializer list and its factory fills simulators_, so simulators_ has
// to stay declared before manager_ in the class.
TCliDevice::TCliDevice(TCliContext& context, const QCommandLineParser& parser)
    : context_(context), quiet_(parser.isSet(QStringLiteral("quiet"))),
      manager_(Prepare(parser.value(QStringLiteral("device")))) {
    QStringList listErrors;
    {
        const TCliLogCapture capture(manager_.Log(), listErrors);
        manager_.UpdateDevices();
    }
    SelectDevice(parser.value(QStringLiteral("device")), listErrors);
}

TCliDevice::~TCliDevice() = default;

TKeyboardManager& TCliDevice::Prepare(const QString& deviceText) {
    TSystemDeviceOptions options;
    const std::optional<TDeviceName> name = ParseDeviceName(deviceText);
    // A named keyboard joins the device list the way the "DevicePaths" setting adds one.
    const bool named = name && name->Kind != TDeviceName::dkListNumber &&
                       !(name->Kind == TDeviceName::dkPS2 && name->Path.isEmpty());
    if (named && !context_.Settings().DevicePaths().contains(deviceText, Qt::CaseInsensitive))
        options.Names << deviceText;
    // The factory captures this, so it may run only while this object lives. Each simulator is
    // kept in simulators_ so that SaveSimulators() can write it back later.
    options.MakeSimulated = [this](const TDeviceName& simName, int id) {
        simulators_.push_back(std::make_unique<TCliSimulator>(simName, context_.SimulatedModel()));
        return simulators_.back()->MakeDevice(id);
    };
    context_.SetDeviceOptions(std::move(options));
    return context_.Manager();
}

void TCliDevice::SelectDevice(const QString& deviceText, const QStringList& listErrors) {
    if (!ParseDeviceName(deviceText))
        return; // the program's choice: the PS/2 keyboard
    manager_.SetDevice(FindCliDevice(manager_, deviceText, listErrors));
}

IKeyboardDevicePtr FindCliDevice(const TKeyboardManager& manager, const QString& deviceText,
                                 const QStringList& listErrors) {
    const std::optional<TDeviceName> name = ParseDeviceName(deviceText);
    if (!name)
        return manager.PS2Device();
    const TKeyboardDevices& devices = manager.Devices();
    IKeyboardDevicePtr device;
    switch (name->Kind) {
    case TDeviceName::dkListNumber:
        // Numbers start at 1 and the list at 0: with three devices, 3 gives Items(2), while 0 and
        // 4 are refused.
        if (name->Number < 1 || name->Number > devices.Count())
            throw EError(QStringLiteral("There is no keyboard number %1: the device list has "
                                        "%2 (see \"tastix-cli devices\")")
                             .arg(name->Number)
                             .arg(devices.Count()));
        device = devices.Items(name->Number - 1);
        break;
    case TDeviceName::dkPS2:
        device = manager.PS2Device();
        // An entry with the given path replaces the default one; without a path the loop does not
        // run.
        for (int i = 0; !name->Path.isEmpty() && i < devices.Count(); ++i)
            if (devices.Items(i)->GetPath() == name->Path)
                device = devices.Items(i);
        break;
    case TDeviceName::dkSim:
        // Rebuilds the text that TCliSimulator::MakeDevice() sets as the device's path.
        device = devices.FindByName(name->Path.isEmpty() ? QStringLiteral("sim")
                                                         : QStringLiteral("sim:") + name->Path);
        break;
    case TDeviceName::dkHidPath:
        device = devices.FindByName(name->Path);
        break;
    }
    if (!device)
        throw EError(NotUsable(deviceText, listErrors));
    return device;
}

void TCliDevice::SaveSimulators() const {
    for (const auto& simulator : simulators_)
        simulator->Save();
}

int TCliDevice::Run(const IOperationPtr& operation) {
    TProgress& progress = manager_.Progress();
    // Comes before Start(), so that nothing the new job reports is wiped.
    progress.Reset();
    // The bar redraws its line with carriage returns, which would only clutter a redirected
    // stderr.
    const bool showProgress = !quiet_ && isatty(fileno(stderr));
    TCliProgressBar bar(context_.Err());
    const TInterruptCatcher interrupt;

    // The completion callback uses these three by reference from the worker's side, so they are
    // declared before the runner and destroyed after it.
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    TOperationThread runner(&manager_.Log());
    runner.SetOnComplete([&](TOperationThread&, const IOperationPtr&) {
        std::lock_guard lock(mutex);
        done = true;
        ended.notify_all();
    });
    runner.Start(operation);
    for (;;) {
        // The whole job stops, also when the interrupt comes between two of its transfers.
        if (interrupt.Requested())
            progress.Abort();
        if (showProgress)
            bar.Update(progress);
        std::unique_lock lock(mutex);
        // Wakes at once when the job ends, otherwise after 100 ms for the next redraw and
        // interrupt check. Testing done under the mutex also catches a job that ended before the
        // wait began.
        if (ended.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; }))
            break;
    }
    // The callback only reports completion; the thread itself is waited for before its result is
    // read.
    runner.Wait();
    if (showProgress)
        bar.Finish(progress, runner.Succeeded());
    // Tested before Failed(), so a cancelled job gives an exit code and not an exception.
    if (runner.Aborted()) {
        context_.Err() << "tastix-cli: " << runner.ErrorText() << Qt::endl;
        return ExitInterrupted;
    }
    if (runner.Failed())
        throw EError(runner.ErrorText());
    return 0;
}

void TDeviceCommand::AddOptions(QCommandLineParser& parser) const {
    parser.addOption(
        {QStringLiteral("device"),
         QStringLiteral("The keyboard: its number in \"tastix-cli devices\", a hidraw node "
                        "path, ps2 or ps2:PATH (the PS/2 control node), sim (a simulated "
                        "keyboard) or sim:FILE (a simulated keyboard kept in FILE; a new FILE "
                        "is a KB-64, model 1, with program 3.0 and 32 KiB of empty layout "
                        "memory). Default: the PS/2 keyboard."),
         QStringLiteral("D")});
    parser.addOption({QStringLiteral("quiet"), QStringLiteral("Draw no progress bar.")});
    AddCommandOptions(parser);
}

// The device is set up outside the try block, so an error there leaves without saving anything.
int TDeviceCommand::Run(TCliContext& context, const QCommandLineParser& parser) const {
    TCliDevice device(context, parser);
    int code = 0;
    try {
        code = RunOnDevice(device, parser);
    } catch (const std::exception&) {
        // The keyboard keeps what happened to it, also when the command failed.
        try {
            device.SaveSimulators();
        } catch (const EError& e) {
            context.Warn(e.Message());
        }
        // Rethrows the command's own error; a failed save was only warned about and does not
        // replace it.
        throw;
    }
    // After a command that returned, including one that was interrupted, a failed save becomes the
    // command's error.
    device.SaveSimulators();
    return code;
}
