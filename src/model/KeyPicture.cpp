/*
 * Keeps the look of a key cap and converts its image to and from hexadecimal text. SetData and
 * Assign work through the setters, so they mark the picture modified, while Clear writes the
 * fields itself.
 */
#include "model/KeyPicture.h"

#include "support/HexText.h"

TKeyPicture::TKeyPicture(TMComponent* owner) : TMComponent(owner) {
    SetCaption(QStringLiteral("Picture"));
}

void TKeyPicture::SetText(const QString& text) {
    text_ = text;
    Modify();
}

void TKeyPicture::SetFont(const TFontValue& font) {
    font_ = font;
    Modify();
}

void TKeyPicture::SetPicture(const TPicture& picture) {
    picture_ = picture;
    Modify();
}

void TKeyPicture::SetTextOrientation(quint8 orientation) {
    textOrientation_ = orientation;
    Modify();
}

void TKeyPicture::SetBackgroundColor(quint32 color) {
    backgroundColor_ = color;
    Modify();
}

QString TKeyPicture::GetData() const {
    return BytesToHex(WritePictureStream(picture_));
}

void TKeyPicture::SetData(const QString& text) {
    const QByteArray bytes = HexToBytes(text);
    // Decoding finishes before SetPicture runs, so an exception from it leaves both the old image
    // and the modified mark alone.
    if (!bytes.isEmpty())
        SetPicture(ReadPictureStream(bytes));
}

void TKeyPicture::Clear() {
    TMComponent::Clear();
    text_.clear();
    // Assigned directly, as SetPicture would call Modify.
    picture_ = {};
    textOrientation_ = 0;
    backgroundColor_ = DefaultBackgroundColor;
}

void TKeyPicture::Assign(const TKeyPicture& source) {
    SetText(source.text_);
    SetPicture(source.picture_);
    SetFont(source.font_);
    SetTextOrientation(source.textOrientation_);
    SetBackgroundColor(source.backgroundColor_);
}
