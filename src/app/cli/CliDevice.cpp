#include "app/cli/CliDevice.h"

#include "app/cli/CliContext.h"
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

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) {
    interrupted = 1;
}

// Ctrl+C asks the job to stop while it lives; a second Ctrl+C ends the program at once. An
// interrupt that came before (and waited, blocked) counts too; an ignored one stays ignored.
class TInterruptCatcher {
public:
    TInterruptCatcher() {
        interrupted = 0;
        sigaction(SIGINT, nullptr, &previous_);
        if (previous_.sa_handler == SIG_IGN)
            return;
        struct sigaction action = {};
        action.sa_handler = OnInterrupt;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
    }
    ~TInterruptCatcher() { sigaction(SIGINT, &previous_, nullptr); }
    TInterruptCatcher(const TInterruptCatcher&) = delete;
    TInterruptCatcher& operator=(const TInterruptCatcher&) = delete;

    bool Requested() const { return interrupted != 0; }

private:
    struct sigaction previous_ = {};
};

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
    options.MakeSimulated = [this](const TDeviceName& simName, int id) {
        simulators_.push_back(std::make_unique<TCliSimulator>(simName));
        return simulators_.back()->MakeDevice(id);
    };
    context_.SetDeviceOptions(std::move(options));
    return context_.Manager();
}

void TCliDevice::SelectDevice(const QString& deviceText, const QStringList& listErrors) {
    const std::optional<TDeviceName> name = ParseDeviceName(deviceText);
    if (!name)
        return; // the program's choice: the PS/2 keyboard
    const TKeyboardDevices& devices = manager_.Devices();
    IKeyboardDevicePtr device;
    switch (name->Kind) {
    case TDeviceName::dkListNumber:
        if (name->Number < 1 || name->Number > devices.Count())
            throw EError(QStringLiteral("There is no keyboard number %1: the device list has "
                                        "%2 (see \"tastix-cli devices\")")
                             .arg(name->Number)
                             .arg(devices.Count()));
        device = devices.Items(name->Number - 1);
        break;
    case TDeviceName::dkPS2:
        device = manager_.PS2Device();
        for (int i = 0; !name->Path.isEmpty() && i < devices.Count(); ++i)
            if (devices.Items(i)->GetPath() == name->Path)
                device = devices.Items(i);
        break;
    case TDeviceName::dkSim:
        device = devices.FindByName(name->Path.isEmpty() ? QStringLiteral("sim")
                                                         : QStringLiteral("sim:") + name->Path);
        break;
    case TDeviceName::dkHidPath:
        device = devices.FindByName(name->Path);
        break;
    }
    if (!device)
        throw EError(NotUsable(deviceText, listErrors));
    manager_.SetDevice(device);
}

void TCliDevice::SaveSimulators() const {
    for (const auto& simulator : simulators_)
        simulator->Save();
}

int TCliDevice::Run(const IOperationPtr& operation) {
    TProgress& progress = manager_.Progress();
    progress.Reset();
    const bool showProgress = !quiet_ && isatty(fileno(stderr));
    TCliProgressBar bar(context_.Err());
    const TInterruptCatcher interrupt;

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
        if (ended.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; }))
            break;
    }
    runner.Wait();
    if (showProgress)
        bar.Finish(progress, runner.Succeeded());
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
        throw;
    }
    device.SaveSimulators();
    return code;
}
