#pragma once

#include <QString>

// What a code sequence costs in a binary image: "Press codes: 6 bytes, 249 of 255 left". A
// sequence the image cannot hold says by how much; text that is no valid sequence, so.
QString CodeBytesLine(const QString& caption, const QString& codesText);
