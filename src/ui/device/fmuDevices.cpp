#include "ui/device/fmuDevices.h"

#include "model/Keyboards.h"
#include "ui_DevicesWindow.h"

#include <QFontDatabase>

QStringList KeyboardParamLines(const TKeyboardParams& params, const QString& prefix) {
    QStringList lines;
    for (const auto& param : params) {
        if (param->IsGroup())
            lines << QStringLiteral("%1[%2]").arg(prefix, param->Name());
        else
            lines << QStringLiteral("%1  %2: %3").arg(prefix, param->Name(), param->Value());
        lines << KeyboardParamLines(param->Params(), prefix + QStringLiteral("  "));
    }
    return lines;
}

TfmDevices::TfmDevices(const TKeyboards& keyboards, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfmDevices>()), keyboards_(keyboards) {
    ui_->setupUi(this);
    ui_->models->setAccessibleName(tr("Models"));
    ui_->params->setAccessibleName(tr("Parameters"));
    // The parameters line up by their indentation.
    ui_->params->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(ui_->models, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            ShowParams(item->data(Qt::UserRole).toInt());
    });
}

TfmDevices::~TfmDevices() = default;

void TfmDevices::Fill(int keyboardID) {
    const QSignalBlocker blocker(ui_->models);
    ui_->params->clear();
    ui_->models->clear();
    for (const auto& keyboard : keyboards_) {
        auto* item = new QListWidgetItem(keyboard->Name(), ui_->models);
        item->setData(Qt::UserRole, keyboard->ID());
        if (keyboard->ID() == keyboardID && !ui_->models->currentItem())
            ui_->models->setCurrentItem(item);
    }
    if (ui_->models->currentItem())
        ShowParams(keyboardID);
}

void TfmDevices::ShowParams(int keyboardID) {
    ui_->params->clear();
    if (const TKeyboard* keyboard = keyboards_.FindByID(keyboardID))
        ui_->params->setPlainText(KeyboardParamLines(keyboard->Params()).join(QLatin1Char('\n')));
}

QStringList TfmDevices::ParamLines() const {
    const QString text = ui_->params->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}
