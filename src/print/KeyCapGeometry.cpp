/*
 * Scales and centres an image rectangle inside a key cap by integer arithmetic on sizes alone,
 * with no painter involved.
 */
#include "print/KeyCapGeometry.h"

#include <QtMath>

QRect FitImage(const QSize& image, const QRect& box) {
    QSize size = image;
    if (image.width() > box.width() || image.height() > box.height()) {
        // A 400 by 200 image in a 100 by 100 box overflows by 300 and 100, so it becomes 100 by
        // 50.
        const double ratio = static_cast<double>(image.width()) / image.height();
        // The direction that overflows more decides the scale.
        if (image.height() - box.height() < image.width() - box.width())
            size = QSize(box.width(), qRound(box.width() / ratio));
        else
            size = QSize(qRound(ratio * box.height()), box.height());
    }
    return {box.left() + (box.width() - size.width()) / 2,
            box.top() + (box.height() - size.height()) / 2, size.width(), size.height()};
}

QRect ImageBox(const QRect& keyCap) {
    return keyCap.adjusted(PictureInset, PictureInset, -PictureInset, -PictureInset);
}
