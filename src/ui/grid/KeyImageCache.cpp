#include "ui/grid/KeyImageCache.h"

#include <QtEndian>

namespace {

// Bitmaps, JPEG and GIF images put their byte count in front of the file; icons do not.
QImage DecodeData(const QByteArray& data) {
    if (data.size() > 4) {
        const quint32 length = qFromLittleEndian<quint32>(data.constData());
        if (length > 0 && length <= static_cast<quint64>(data.size() - 4)) {
            QImage image = QImage::fromData(data.mid(4, length));
            if (!image.isNull())
                return image;
        }
    }
    return QImage::fromData(data);
}

QImage WithoutColorAt(const QImage& image, QPoint at) {
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb transparent = image.pixel(at) & RGB_MASK;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if ((line[x] & RGB_MASK) == transparent)
                line[x] = 0;
        }
    }
    return result;
}

} // namespace

QImage TKeyImageCache::Decode(const TPicture& picture) {
    if (picture.IsEmpty())
        return {};
    QImage image = DecodeData(picture.Data);
    if (image.isNull())
        return {};
    if (picture.Transparent && picture.ClassName == QLatin1String("TBitmap"))
        return WithoutColorAt(image, QPoint(0, image.height() - 1));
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
