#include "ui/grid/KeyImageCache.h"

#include "print/PictureImage.h"

// The printed key and the grid draw the same image; here it is kept in the fastest format to paint.
QImage TKeyImageCache::Decode(const TPicture& picture) {
    const QImage image = PictureImage(picture);
    if (image.isNull())
        return {};
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

const QImage& TKeyImageCache::Image(const TPicture& picture) {
    const TKey key{picture.ClassName, picture.Transparent, picture.Data};
    auto found = images_.constFind(key);
    if (found != images_.constEnd())
        return *found;
    if (images_.size() >= MaxEntries)
        images_.clear();
    return *images_.insert(key, Decode(picture));
}
