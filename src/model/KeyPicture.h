#pragma once

#include "model/MComponent.h"
#include "model/PictureStream.h"
#include "support/FontValue.h"

#include <QString>
#include <QtGlobal>

// What a key cap shows: an image, a text in its font and orientation, and a background.
// Every setter marks the picture modified.
class TKeyPicture : public TMComponent {
public:
    static constexpr quint32 DefaultBackgroundColor = 0x00FFFFFF; // white

    explicit TKeyPicture(TMComponent* owner = nullptr);

    const QString& Text() const { return text_; }
    void SetText(const QString& text);
    const TFontValue& Font() const { return font_; }
    void SetFont(const TFontValue& font);
    const TPicture& Picture() const { return picture_; }
    void SetPicture(const TPicture& picture);
    // 0: horizontal, centred and word-wrapped; anything else: vertical, one character a line.
    quint8 TextOrientation() const { return textOrientation_; }
    void SetTextOrientation(quint8 orientation);
    // Red in the low byte, then green, then blue.
    quint32 BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(quint32 color);

    bool HasPicture() const { return !picture_.IsEmpty(); }

    // The picture stream as upper-case hexadecimal digits.
    QString GetData() const;
    // Replaces the image by the one in the hexadecimal picture stream; text without any
    // bytes changes nothing, and a bad stream raises EError and changes nothing.
    void SetData(const QString& text);

    // Resets text, image, orientation and background (not the font) without marking anything.
    void Clear() override;
    void Assign(const TKeyPicture& source);

private:
    QString text_;
    TFontValue font_;
    TPicture picture_;
    quint8 textOrientation_ = 0;
    quint32 backgroundColor_ = DefaultBackgroundColor;
};
