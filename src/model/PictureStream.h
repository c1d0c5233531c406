#pragma once

#include <QByteArray>
#include <QString>

// A key's image as files hold it: the graphic class name ("TBitmap", "TJPEGImage", ...)
// and the bytes that class wrote. Kept exactly as read, so a class the program cannot
// draw survives opening and saving unchanged.
struct TPicture {
    QString ClassName; // empty: no image
    QByteArray Data;
    // Background pixels are not drawn; set for images read from a picture stream.
    bool Transparent = false;

    bool HasGraphic() const { return !ClassName.isEmpty(); }
    // No image, or an image without pixels.
    bool IsEmpty() const;

    bool operator==(const TPicture&) const = default;
};

// The stream that layout files store for a key picture: the signature "TPF0", the object
// class "TKeyPicture", an empty object name, the binary property "Picture.Data" (only with
// an image) holding the length-prefixed graphic class name and the graphic's data, and the
// ends of the property and child lists.
QByteArray WritePictureStream(const TPicture& picture);

// Reads such a stream; a stream without the picture property gives a picture without image.
// A malformed or truncated stream raises EError.
TPicture ReadPictureStream(const QByteArray& stream);
