#include "ui/main/DriverOperation.h"

#include "manager/KeyboardManager.h"
#include "manager/Progress.h"
#include "support/Error.h"

#include <QScopeGuard>

TDriverOperation::TDriverOperation(TKeyboardManager& manager, TLogFile& log, TDriverParams params,
                                   TAction action)
    : manager_(manager), log_(log), params_(std::move(params)), action_(action) {}

void TDriverOperation::Cancel() {
    manager_.Progress().Stop();
}

QString TDriverOperation::Name() const {
    return action_ == TAction::Install ? QStringLiteral("installing keyboard driver")
                                       : QStringLiteral("uninstalling keyboard driver");
}

void TDriverOperation::Execute() {
    manager_.CheckNotBusy();
    manager_.BeginOperation(Name());
    const auto endOperation = qScopeGuard([this] { manager_.EndOperation(); });

    TProgress& progress = manager_.Progress();
    // One step that lasts as long as the script: the progress window shows it and its Stop.
    progress.Start(1, 0, Name());
    progress.SetStatusText(QStringLiteral("Waiting for the keyboard driver script"));
    QString said;
    TDriverInstaller installer(log_, [&said](const QString& text) { said = text; });
    installer.SetCheckCancel([&progress] {
        if (progress.Cancelled())
            throw EAbort();
    });
    try {
        if (action_ == TAction::Install)
            installer.InstallDriver(params_);
        else
            installer.UninstallDriver(params_);
    } catch (const EAbort&) {
        // The installer has said why it failed; a stop by the user says nothing.
        if (!said.isEmpty())
            throw EError(said);
        throw;
    }
    successText_ = said;
}
