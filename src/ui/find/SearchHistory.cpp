/*
 * Keeps search texts newest first and shows them sorted; Show sorts a copy, so the stored order
 * survives.
 */
#include "ui/find/SearchHistory.h"

#include <QComboBox>

namespace SearchHistory {

void Show(QComboBox& list, const QStringList& texts) {
    QStringList sorted = texts;
    sorted.sort(Qt::CaseInsensitive);
    list.clear();
    list.addItems(sorted);
    // Filling an empty box selects its first entry, so the selection is undone here.
    list.setCurrentIndex(-1);
    list.setEditText(QString());
}

QStringList Add(const QStringList& texts, const QString& text, int maxCount) {
    if (texts.contains(text, Qt::CaseInsensitive))
        return texts;
    QStringList result = texts;
    result.prepend(text);
    while (result.size() > maxCount)
        result.removeLast();
    return result;
}

} // namespace SearchHistory
