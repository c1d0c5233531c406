#pragma once

#include <QByteArray>
#include <QString>

// Whether a layout file holds XML text or a binary image, told by its first bytes, whatever
// its name or the filter it was chosen with says.
namespace LayoutFileKind {

// XML text: after an optional byte order mark and white space, "<" that opens markup ("<?",
// "<!" or a name), or nothing but white space. A binary image starts with small 16-bit
// offsets, never so.
bool IsXml(const QByteArray& head);
// The same for the file's first bytes; false when it cannot be read (its reader says why).
bool FileIsXml(const QString& fileName);

} // namespace LayoutFileKind
