/*
 * FromData decodes the bytes to prove they are an image, then picks a class name and a storage
 * form by the detected format. FileData undoes that storage form, which lets Save write a plain
 * image file. Kind maps the class name back to an extension, and SaveFilters builds on it. Load
 * and Save add the file access and raise EError for a file that cannot be opened or a picture that
 * is empty.
 */
#include "ui/editors/PictureFile.h"

#include "support/AtomicFile.h"
#include "support/Error.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

namespace {

// These names are compared exactly in Kind and FileData. FromData assigns the first four; the
// metafile and animated cursor names are only recognised in pictures that already carry them.
const QString Bitmap = QStringLiteral("TBitmap");
const QString Jpeg = QStringLiteral("TJPEGImage");
const QString Gif = QStringLiteral("TJvGIFImage");
const QString Icon = QStringLiteral("TIcon");
const QString Metafile = QStringLiteral("TMetafile");
const QString AnimatedCursor = QStringLiteral("TJvAni");

// Puts a four-byte little-endian count in front: 300 bytes become 2C 01 00 00 and then the data,
// 304 bytes in all.
QByteArray WithLength(const QByteArray& bytes) {
    char length[4];
    qToLittleEndian<quint32>(static_cast<quint32>(bytes.size()), length);
    return QByteArray(length, sizeof length) + bytes;
}

// The bytes behind a byte count, when the data starts with one that fits.
QByteArray WithoutLength(const QByteArray& data) {
    if (data.size() >= 4) {
        const quint32 length = qFromLittleEndian<quint32>(data.constData());
        // The count must equal the remaining size exactly: 304 bytes starting with the count 300
        // lose their first four. Anything else is taken as having no count and is returned whole.
        if (length == static_cast<quint64>(data.size() - 4))
            return data.mid(4);
    }
    return data;
}

// The format comes from the content, not from a file name, which FromData does not have. The
// buffer must be open before the reader can look at it.
QByteArray ImageFormat(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

// An icon file rather than a cursor: reserved word 0, type 1.
bool IsIconFile(const QByteArray& bytes) {
    // The size is tested first so that both two-byte reads stay inside the data.
    return bytes.size() >= 6 && qFromLittleEndian<quint16>(bytes.constData()) == 0 &&
           qFromLittleEndian<quint16>(bytes.constData() + 2) == 1;
}

QByteArray BitmapOf(const QImage& image) {
    // Bitmaps have no alpha channel: transparent parts become white, as on a blank key cap.
    QImage flat(image.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill must come before the drawing.
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    // Painting has to be finished before the image is saved.
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    flat.save(&buffer, "BMP");
    return buffer.data();
}

} // namespace

namespace PictureFile {

TPicture FromData(const QByteArray& bytes) {
    // A full decode comes first, so bytes with a familiar signature but no readable image are
    // refused too. The decoded image is reused by the bitmap fallback below.
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        throw EError(QStringLiteral("Unknown picture file format"));
    const QByteArray format = ImageFormat(bytes);
    TPicture picture;
    if (format == "bmp") {
        picture.ClassName = Bitmap;
        picture.Data = WithLength(bytes);
    } else if (format == "jpeg" || format == "jpg") {
        picture.ClassName = Jpeg;
        picture.Data = WithLength(bytes);
    } else if (format == "gif") {
        picture.ClassName = Gif;
        picture.Data = WithLength(bytes);
    } else if (format == "ico" && IsIconFile(bytes)) {
        picture.ClassName = Icon;
        // Icons are stored without a byte count, and FileData relies on this when it returns them
        // unchanged.
        picture.Data = bytes;
    } else {
        // Other formats, such as PNG, and cursors that Qt can read are re-encoded; their original
        // bytes are not kept.
        picture.ClassName = Bitmap;
        picture.Data = WithLength(BitmapOf(image));
    }
    return picture;
}

TPicture Load(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EError(QStringLiteral("Cannot open file \"%1\". %2")
                         .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return FromData(file.readAll());
}

QString Kind(const TPicture& picture) {
    if (picture.IsEmpty())
        return {};
    if (picture.ClassName == Bitmap)
        return QStringLiteral("bmp");
    if (picture.ClassName == Jpeg)
        return QStringLiteral("jpg");
    if (picture.ClassName == Gif)
        return QStringLiteral("gif");
    if (picture.ClassName == Icon)
        return QStringLiteral("ico");
    if (picture.ClassName == AnimatedCursor)
        return QStringLiteral("ani");
    if (picture.ClassName == Metafile) {
        // Enhanced metafiles carry " EMF" at offset 40 of their header.
        const QByteArray data = FileData(picture);
        // The count is removed first so that offset 40 is measured from the metafile's own start.
        // Data too short to reach it gives an empty slice and therefore "wmf".
        return data.mid(40, 4) == " EMF" ? QStringLiteral("emf") : QStringLiteral("wmf");
    }
    return {};
}

QByteArray FileData(const TPicture& picture) {
    if (picture.IsEmpty())
        return {};
    if (picture.ClassName == Icon)
        return picture.Data;
    return WithoutLength(picture.Data);
}

void Save(const TPicture& picture, const QString& fileName) {
    if (picture.IsEmpty())
        throw EError(QStringLiteral("There is no picture to save"));
    // The empty check above runs first, so an existing file is not replaced when there is nothing
    // to save.
    WriteFileAtomically(fileName, FileData(picture));
}

QStringList OpenFilters() {
    QStringList patterns;
    // All patterns go into a single filter, in the form "*.bmp *.png".
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return {QCoreApplication::translate("PictureFile", "Pictures (%1)")
                .arg(patterns.join(QLatin1Char(' '))),
            QCoreApplication::translate("PictureFile", "All files (*)")};
}

QStringList SaveFilters(const TPicture& picture) {
    // A kind of "jpg" gives "JPG picture (*.jpg)"; an empty or unknown picture is offered only the
    // filter for all files.
    const QString kind = Kind(picture);
    if (kind.isEmpty())
        return {QCoreApplication::translate("PictureFile", "All files (*)")};
    return {
        QCoreApplication::translate("PictureFile", "%1 picture (*.%2)").arg(kind.toUpper(), kind),
        QCoreApplication::translate("PictureFile", "All files (*)")};
}

} // namespace PictureFile
