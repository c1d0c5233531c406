// The main window's windows about keyboards: the key test, the device information and the
// supported models.

#include "manager/KeyboardManager.h"
#include "support/AppSettings.h"
#include "ui/device/fmuDevices.h"
#include "ui/device/fmuInfo.h"
#include "ui/device/fmuTest.h"
#include "ui/main/fmuDoc.h"
#include "ui/main/fmuMain.h"

// Each factory passes this as the parent, so Qt deletes a window made here along with the main
// window.
void TfmMain::CreateDeviceWindows() {
    info_ = TMadeOnUse<TfmInfo>([this] { return new TfmInfo(manager_, this); });
    test_ = TMadeOnUse<TfmTest>([this] {
        // The layout is looked up at each call, so the test follows a change of active document
        // and gets null when there is none.
        return new TfmTest(
            manager_.CodeTable(),
            [this]() -> TKBLayout* { return activeDoc_ ? &activeDoc_->Layout() : nullptr; }, this);
    });
    devices_ =
        TMadeOnUse<TfmDevices>([this] { return new TfmDevices(manager_.Keyboards(), this); });
}

void TfmMain::ShowKeyboardTest() {
    test_->Open();
}

void TfmMain::ShowDeviceInfo(TKeyboardReportOperation::TKind kind) {
    // The operation receives the report held by the info window, so Fill waits for the callback,
    // when the report has been read.
    RunOperation(std::make_shared<TKeyboardReportOperation>(manager_, info_->Report(), kind),
                 [this] {
                     info_->Fill();
                     modal_(*info_);
                 });
}

void TfmMain::ShowSupportedDevices() {
    // Refilled at every opening, because the keyboard ID in the settings may have changed since
    // the last one.
    devices_->Fill(settings_.KeyboardID());
    modal_(*devices_);
}
