/*
 * Fills a dialog with the keyboard models in natural name order and shows the parameter tree of
 * the chosen one as indented text. Fill rebuilds the list with the list's signals blocked,
 * measures both columns, then calls ShowParams itself for the preset model. After that a change of
 * the current row leads to ShowParams through the connection made in the constructor. Rows carry
 * the keyboard's ID, which is looked up in the shared keyboard collection each time, so that
 * collection must outlive the dialog.
 */
#include "ui/device/fmuDevices.h"

#include "model/Keyboards.h"
#include "ui_DevicesWindow.h"

#include <QFontDatabase>
#include <QLayout>
#include <QRegularExpression>
#include <QScrollBar>
#include <QtMath>
#include <algorithm>
#include <vector>

namespace {

// Runs of digits compare as numbers, the rest without regard to case: "KB-40" < "KB-120".
bool NaturalLess(const QString& a, const QString& b) {
    // Each match is a whole run of digits or of other characters and never empty, so front() below
    // is valid.
    static const QRegularExpression chunk(QStringLiteral("\\d+|\\D+"));
    QRegularExpressionMatchIterator left = chunk.globalMatch(a);
    QRegularExpressionMatchIterator right = chunk.globalMatch(b);
    while (left.hasNext() && right.hasNext()) {
        const QString x = left.next().captured();
        const QString y = right.next().captured();
        const bool numbers = x.front().isDigit() && y.front().isDigit();
        // For "KB-40" and "KB-120" the "KB-" parts tie, then 40 < 120 decides, where plain text
        // order would put "120" first. Equal numbers written differently, such as "07" and "7",
        // tie and leave the decision to the next pair.
        if (numbers && x.toULongLong() != y.toULongLong())
            return x.toULongLong() < y.toULongLong();
        if (!numbers) {
            const int order = x.compare(y, Qt::CaseInsensitive);
            if (order != 0)
                return order < 0;
        }
    }
    // All shared parts tie, so the name with parts left over comes second. Two equal names give
    // false both ways, which the sort requires of its comparison.
    return !left.hasNext() && right.hasNext();
}

} // namespace

QStringList KeyboardParamLines(const TKeyboardParams& params, const QString& prefix) {
    QStringList lines;
    for (const auto& param : params) {
        if (param->IsGroup())
            lines << QStringLiteral("%1[%2]").arg(prefix, param->Name());
        else
            lines << QStringLiteral("%1  %2: %3").arg(prefix, param->Name(), param->Value());
        // A nested call gets the longer prefix, so depth shows as indentation alone. A parameter
        // without children adds nothing here, which ends the recursion.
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
    // The current item is null when the list loses its selection, and there is no ID to read then.
    connect(ui_->models, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            ShowParams(item->data(Qt::UserRole).toInt());
    });
}

TfmDevices::~TfmDevices() = default;

void TfmDevices::Fill(int keyboardID) {
    // Held until the method returns: clearing the list and choosing a row would otherwise call
    // ShowParams in the middle of the rebuild.
    const QSignalBlocker blocker(ui_->models);
    ui_->params->clear();
    ui_->models->clear();
    // By name as people read them: "KB-40" before "KB-120".
    std::vector<const TKeyboard*> sorted;
    for (const auto& keyboard : keyboards_)
        sorted.push_back(keyboard.get());
    // Names that compare equal, for instance those differing just in case, keep the order of the
    // collection.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
        return NaturalLess(a->Name(), b->Name());
    });
    int widestParams = 0;
    const QFontMetrics paramsMetrics(ui_->params->font());
    for (const TKeyboard* keyboard : sorted) {
        auto* item = new QListWidgetItem(keyboard->Name(), ui_->models);
        item->setData(Qt::UserRole, keyboard->ID());
        // If several keyboards had the wanted ID, the first in sorted order stays chosen.
        if (keyboard->ID() == keyboardID && !ui_->models->currentItem())
            ui_->models->setCurrentItem(item);
        for (const QString& line : KeyboardParamLines(keyboard->Params()))
            widestParams = std::max(widestParams, paramsMetrics.horizontalAdvance(line));
    }
    // Both columns as wide as their contents, so that no name or value is cut.
    ui_->models->setMinimumWidth(ui_->models->sizeHintForColumn(0) + 2 * ui_->models->frameWidth() +
                                 ui_->models->verticalScrollBar()->sizeHint().width());
    // The widest line of any model counts, not just of the chosen one, so the column need not grow
    // when another model is picked. The document margin is fractional and is rounded up.
    ui_->params->setMinimumWidth(
        widestParams +
        2 * (ui_->params->frameWidth() + qCeil(ui_->params->document()->documentMargin())) +
        ui_->params->verticalScrollBar()->sizeHint().width());
    // The window's own least size would otherwise cut the columns.
    setMinimumSize(minimumSize().expandedTo(layout()->minimumSize()));
    // Grows the window to the new minimum but never shrinks it, so a larger size set by the user
    // survives another Fill.
    resize(size().expandedTo(minimumSize()));
    // The blocked signal did not show the chosen model's parameters. With an unknown ID no row is
    // current and the parameters stay empty.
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
    // Splitting an empty text would give one empty line instead of none.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}
