#pragma once

#include "device/KeyboardTypes.h"
#include "manager/Operation.h"
#include "manager/WriteRefusal.h"

#include <QString>

class TKeyboardManager;
class TKeyboardReport;

// Device calls the main window makes besides the manager's operations. They run on the
// operation thread like those, so the window never waits for a keyboard.

// Before a layout or a program is written: what the keyboard runs and reports about itself,
// which the manager's write refusals judge. For a program older than 2.8, also the model
// name, for the firmware update offered then.
class TFirmwareCheckOperation : public IOperation {
public:
    explicit TFirmwareCheckOperation(TKeyboardManager& manager) : manager_(manager) {}
    void Cancel() override;
    void Execute() override;
    QString Name() const override { return QStringLiteral("checking keyboard firmware"); }

    const TWriteTarget& Target() const { return target_; }
    QString ModelName() const { return modelName_; }
    // "program 3.0", or that there is none.
    QString ProgramText() const;

private:
    TKeyboardManager& manager_;
    TWriteTarget target_;
    QString modelName_;
};

// Switches the keyboard to its loader or back to its program, in the layout data mode.
class TSetModeOperation : public IOperation {
public:
    TSetModeOperation(TKeyboardManager& manager, TAppMode mode) : manager_(manager), mode_(mode) {}
    void Cancel() override;
    void Execute() override;
    QString Name() const override { return QStringLiteral("switching keyboard mode"); }

private:
    TKeyboardManager& manager_;
    TAppMode mode_;
};

// The device report of the information window: the loader's alone, or program and loader.
class TKeyboardReportOperation : public IOperation {
public:
    enum class TKind { Loader, Full };
    TKeyboardReportOperation(TKeyboardManager& manager, TKeyboardReport& report, TKind kind)
        : manager_(manager), report_(report), kind_(kind) {}
    QString Name() const override { return QStringLiteral("info query"); }
    void Cancel() override;
    void Execute() override;

private:
    TKeyboardManager& manager_;
    TKeyboardReport& report_;
    TKind kind_;
};
