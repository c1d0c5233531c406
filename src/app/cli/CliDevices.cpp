/*
 * Gathers several keyboards for one command. The constructor registers all named devices in one
 * go, because the manager takes device options only when it is built, then refreshes the list and
 * collects the devices without repeats. Errors logged during the refresh explain a named keyboard
 * that cannot be used, and ending up with no keyboard is an error too.
 */
#include "app/cli/CliDevices.h"

#include "app/cli/CliContext.h"
#include "app/cli/CliDevice.h"
#include "app/cli/CliLogCapture.h"
#include "app/cli/CliSimulator.h"
#include "manager/KeyboardManager.h"
#include "support/AppSettings.h"
#include "support/Error.h"
#include "support/LogFile.h"

#include <QFileInfo>
#include <algorithm>

TCliDevices::TCliDevices(TCliContext& context, const QStringList& deviceTexts, bool all)
    : context_(context), manager_(Prepare(deviceTexts)) {
    QStringList listErrors;
    {
        const TCliLogCapture capture(manager_.Log(), listErrors);
        manager_.UpdateDevices();
    }
    // Compares the pointers, so a keyboard reached both by number and by path is kept once, at its
    // first place.
    const auto add = [this](const IKeyboardDevicePtr& device) {
        if (std::find(devices_.begin(), devices_.end(), device) == devices_.end())
            devices_.push_back(device);
    };
    if (all) {
        const TKeyboardDevices& devices = manager_.Devices();
        for (int i = 0; i < devices.Count(); ++i) {
            const IKeyboardDevicePtr device = devices.Items(i);
            // Skipped only in this loop: a PS/2 keyboard named in deviceTexts is still added
            // below.
            const bool absentPS2 = device == manager_.PS2Device() &&
                                   !QFileInfo::exists(context_.Settings().PS2DevicePath());
            if (!absentPS2)
                add(device);
        }
    }
    for (const QString& text : deviceTexts)
        add(FindCliDevice(manager_, text, listErrors));
    if (devices_.empty())
        throw EError(QStringLiteral("No keyboard found (see \"tastix-cli devices\")"));
}

TCliDevices::~TCliDevices() = default;

TKeyboardManager& TCliDevices::Prepare(const QStringList& deviceTexts) {
    TSystemDeviceOptions options;
    for (const QString& text : deviceTexts) {
        const std::optional<TDeviceName> name = TDeviceName::Parse(text);
        if (!name)
            throw EError(QStringLiteral("Invalid device \"%1\"").arg(text));
        // A named keyboard joins the device list the way the "DevicePaths" setting adds one.
        const bool named = name->Kind != TDeviceName::dkListNumber &&
                           !(name->Kind == TDeviceName::dkPS2 && name->Path.isEmpty());
        // Names repeated on the command line, in any letter case, are also left out, so one
        // keyboard is not listed twice.
        if (named && !context_.Settings().DevicePaths().contains(text, Qt::CaseInsensitive) &&
            !options.Names.contains(text, Qt::CaseInsensitive))
            options.Names << text;
    }
    // Keeps each simulator for SaveSimulators(); the captured this must still be alive when the
    // factory runs.
    options.MakeSimulated = [this](const TDeviceName& simName, int id) {
        simulators_.push_back(std::make_unique<TCliSimulator>(simName, context_.SimulatedModel()));
        return simulators_.back()->MakeDevice(id);
    };
    context_.SetDeviceOptions(std::move(options));
    return context_.Manager();
}

void TCliDevices::SaveSimulators() const {
    for (const auto& simulator : simulators_) {
        // Caught for each simulator, so one failed save does not keep the others from being
        // written.
        try {
            simulator->Save();
        } catch (const EError& e) {
            context_.Warn(e.Message());
        }
    }
}
