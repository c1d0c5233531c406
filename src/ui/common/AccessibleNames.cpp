/*
 * Fills in the names screen readers speak from what the window already shows: a button's tool tip,
 * or the label or group title belonging to an item view.
 */
#include "ui/common/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>

void NameByToolTip(QAbstractButton& button) {
    static const QRegularExpression word(QStringLiteral("\\w"));
    if (!button.text().contains(word))
        button.setAccessibleName(button.toolTip());
}

namespace {

QString LabelText(const QAbstractItemView& view) {
    QWidget* parent = view.parentWidget();
    if (!parent)
        return {};
    // Only labels directly under the view's own parent are searched, and a buddy label goes before
    // the group title.
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == &view)
            return label->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(parent))
        return group->title();
    return {};
}

} // namespace

void NameItemViewsByLabels(QWidget& window) {
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
        // The ampersand that marks a shortcut key is not part of the name: "&Keys" becomes "Keys".
        if (view->accessibleName().isEmpty())
            view->setAccessibleName(QString(LabelText(*view)).remove(QLatin1Char('&')));
    }
}
