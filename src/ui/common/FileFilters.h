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
// The filter (from 0) to open a file named on the command line with: the last one whose
// patterns match the name, so a binary image is read as the newest program's, as the command
// line tool does; 0 when none matches (the XML file's reader then tells what is wrong).
int OpenIndexFor(const QString& pairs, const QString& fileName);
// The file name with "." + extension appended when it has none of its own.
QString WithExtension(const QString& fileName, const QString& extension);

} // namespace FileFilters
