#pragma once

#include <QStringList>

class QComboBox;

// The drop-down history of a search field: shown sorted, kept newest first.
namespace SearchHistory {

// Fills the list with the texts, sorted ignoring case, and leaves the field empty.
void Show(QComboBox& list, const QStringList& texts);
// The texts with `text` in front, unless they hold it already (ignoring case); at most
// `maxCount` entries.
QStringList Add(const QStringList& texts, const QString& text, int maxCount);

} // namespace SearchHistory
