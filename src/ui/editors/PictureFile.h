#pragma once

#include "model/PictureStream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Key pictures and image files. A loaded file keeps its own bytes in the graphic class that
// layout files name for its kind: bitmaps ("TBitmap"), JPEG ("TJPEGImage") and GIF
// ("TJvGIFImage") with their byte count in front, icons ("TIcon") as they are; any other
// image Qt reads becomes a bitmap.
namespace PictureFile {

// Raises EError when the bytes hold no image Qt can read.
TPicture FromData(const QByteArray& bytes);
TPicture Load(const QString& fileName);

// The extension of the picture's own file kind ("bmp", "jpg", "gif", "ico", "wmf", "emf",
// "ani"), empty when it holds no image or one of unknown kind.
QString Kind(const TPicture& picture);
// The bytes a file of that kind holds.
QByteArray FileData(const TPicture& picture);
void Save(const TPicture& picture, const QString& fileName);

// Qt name filters: every image kind Qt reads, then all files.
QStringList OpenFilters();
// Qt name filters offering the picture's own kind (and all files).
QStringList SaveFilters(const TPicture& picture);

} // namespace PictureFile
