#pragma once

#include <QImage>

struct TPicture;

// A key picture's image decoded for drawing, or a null image when the picture holds none
// or one the program cannot draw (metafiles, animated cursors, damaged data). A bitmap read
// from a layout is transparent: its pixels of the bottom-left pixel's colour are not drawn.
QImage PictureImage(const TPicture& picture);
