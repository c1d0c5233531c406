/*
 * Turns a picture's stored bytes into a QImage, trying the length-prefixed form first and the
 * whole data second. Data that is empty or cannot be decoded gives a null image.
 */
#include "print/PictureImage.h"

#include "model/PictureStream.h"

#include <QtEndian>

namespace {

// Bitmaps, JPEG and GIF images put their length in front of their bytes; icons do not.
QImage Decode(const QByteArray& data) {
    if (data.size() > 4) {
        const quint32 length = qFromLittleEndian<quint32>(data.constData());
        // Data without a prefix can show a fitting length by chance, so the length counts only if
        // the bytes after it decode.
        if (length > 0 && length <= static_cast<quint64>(data.size() - 4)) {
            QImage image = QImage::fromData(data.mid(4, length));
            if (!image.isNull())
                return image;
        }
    }
    return QImage::fromData(data);
}

QImage WithoutColorOf(const QImage& image, QPoint at) {
    // ARGB32 makes each pixel one QRgb with an alpha to clear. Colours are compared without alpha.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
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

QImage PictureImage(const TPicture& picture) {
    if (picture.IsEmpty())
        return {};
    const QImage image = Decode(picture.Data);
    if (image.isNull())
        return {};
    if (picture.Transparent && picture.ClassName == QLatin1String("TBitmap"))
        return WithoutColorOf(image, QPoint(0, image.height() - 1));
    return image;
}
