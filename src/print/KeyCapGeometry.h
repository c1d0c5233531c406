#pragma once

#include <QRect>
#include <QSize>

// The margin inside a key cap that its image keeps clear of the edges.
inline constexpr int PictureInset = 10;

// Where a key cap's image goes inside the box: an image larger than the box in either
// direction is scaled down to it keeping its aspect ratio, a smaller one keeps its own
// size; either way it is centred. The key grid and the printout place images alike.
QRect FitImage(const QSize& image, const QRect& box);

// The box a key cap's image is fitted into: the cap less the inset on every side.
QRect ImageBox(const QRect& keyCap);
