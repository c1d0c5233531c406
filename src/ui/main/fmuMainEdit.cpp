// The main window's edit and view commands on the active layout.

#include "device/PS2Keyboard.h"
#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "support/AppSettings.h"
#include "ui/common/AppTitle.h"
#include "ui/common/Prompt.h"
#include "ui/common/ShownMessage.h"
#include "ui/main/ManagerSettingsDevices.h"
#include "ui/main/fmuAbout.h"
#include "ui/main/fmuDoc.h"
#include "ui/main/fmuMain.h"
#include "ui/main/fmuMessageWindow.h"
#include "ui/main/fmuUpdates.h"
#include "ui/settings/SettingsDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QToolBar>

namespace {

// The clipboard carries the layout file's bytes exactly as written.
const QString TextMime = QStringLiteral("text/plain");

} // namespace

void TfmMain::Copy() {
    auto* data = new QMimeData;
    data->setData(TextMime, manager_.LayoutToText(RequireLayout()));
    QApplication::clipboard()->setMimeData(data);
}

void TfmMain::Paste() {
    TKBLayout& layout = RequireLayout();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    manager_.Paste(layout, data ? data->data(TextMime) : QByteArray());
}

void TfmMain::CheckLayout() {
    TKBLayout& layout = RequireLayout();
    messageWindow_->ClearMessages();
    if (layout.IsValid()) {
        prompt_.Inform(this, AppTitle(), tr("No errors"));
    } else {
        messageWindow_->show();
        messageWindow_->Flush();
    }
}

void TfmMain::CreateTestLayout() {
    manager_.FillTestLayout(RequireLayout());
    SetViewMode(2);
}

void TfmMain::SetLayer(int number) {
    RequireLayout().SetLayerIndex(number - 1);
    settings_.SetCurrentLayer(number - 1);
}

void TfmMain::SetViewMode(int mode) {
    if (mode != settings_.ViewMode()) {
        settings_.SetViewMode(mode);
        manager_.NotifyLayouts();
    }
}

void TfmMain::ToggleToolbar(QToolBar* bar) {
    bar->setVisible(bar->isHidden());
}

void TfmMain::SetButtonCaptions(bool on) {
    buttonCaptions_ = on;
    for (QToolBar* bar : findChildren<QToolBar*>())
        bar->setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

void TfmMain::ToggleMessageWindow() {
    messageWindow_->setVisible(messageWindow_->isHidden());
}

void TfmMain::Tile(Qt::Orientation orientation) {
    // Documents have a fixed size, so tiling places them side by side (or one below the
    // other) in creation order.
    QPoint at(0, 0);
    for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        if (window->isMinimized())
            window->showNormal();
        window->move(at);
        if (orientation == Qt::Horizontal)
            at.rx() += window->width();
        else
            at.ry() += window->height();
    }
}

QString TfmMain::PS2DriverVersion() const {
    const auto* ps2 = dynamic_cast<const TPS2Keyboard*>(manager_.PS2Device().get());
    return ps2 ? ps2->GetDriverVersion() : tr("Driver is not loaded");
}

void TfmMain::ShowSettings() {
    TManagerSettingsDevices devices(manager_);
    TfmSettings dialog(settings_, devices, KeyboardChoices(manager_.Keyboards()), prompt_, this);
    dialog.Load();
    modal_(dialog);
    // The dialog may have chosen another keyboard or looked for keyboards again.
    FillDeviceList();
}

void TfmMain::ShowAbout() {
    TfmAbout about(ShownMessage(PS2DriverVersion()), settings_.ReportAddress(), this);
    // The update window cannot be used under the modal About box: the box closes first.
    if (about.exec() == TfmAbout::CheckForUpdates)
        updates_->StartCheck(false);
}
