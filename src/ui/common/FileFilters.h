#pragma once

#include <QString>
#include <QStringList>

// File dialog filters written the way the formats give them, description and pattern in
// turn ("Text file (*.txt)|*.txt|All files (*.*)|*.*"), for the Qt file dialogs.
namespace FileFilters {

// One Qt name filter per pair: "Text file (*.txt)", "Programs (*.prg *.txt)".
QStringList NameFilters(const QString& pairs);
// The extension the first pattern of filter `index` (from 1) names; empty for "*.*" or an
// index outside the list.
QString Extension(const QString& pairs, int index);
// The file name with "." + extension appended when it has none of its own.
QString WithExtension(const QString& fileName, const QString& extension);

} // namespace FileFilters
