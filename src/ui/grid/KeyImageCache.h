#pragma once

#include "model/PictureStream.h"

#include <QHash>
#include <QImage>

// Key pictures decoded for drawing. A picture's bytes never change behind its back (a new
// image is a new byte array), so decoded images are kept by their bytes and a repaint does
// not decode them again.
class TKeyImageCache {
public:
    static constexpr int MaxEntries = 1024;

    // A null image when the picture holds none or one that cannot be drawn (metafiles,
    // animated cursors, damaged data).
    const QImage& Image(const TPicture& picture);

    // Decodes without the cache. A transparent bitmap leaves out the pixels of its
    // bottom-left pixel's colour.
    static QImage Decode(const TPicture& picture);

private:
    struct TKey {
        QString ClassName;
        bool Transparent = false;
        QByteArray Data;
        bool operator==(const TKey&) const = default;
    };
    friend size_t qHash(const TKey& key, size_t seed) {
        return qHashMulti(seed, key.ClassName, key.Transparent, key.Data);
    }

    QHash<TKey, QImage> images_;
};
