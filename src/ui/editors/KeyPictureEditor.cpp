/*
 * Keys() picks the first layer's keys that match the selection, and reads and writes both start
 * from it. Text, colour and orientation are merged through CommonValue, while image and font are
 * read only when exactly one key is found. Writes go through WriteAll, which throws without a
 * layout.
 */
#include "ui/editors/KeyPictureEditor.h"

#include "model/KBLayout.h"
#include "model/Key.h"
#include "model/Layers.h"
#include "support/Error.h"
#include "ui/editors/CommonValue.h"

TKeyList TKeyPictureEditor::Keys() const {
    TKeyList keys;
    // Without this check Items(0) below would be asked for a layer that does not exist.
    if (!layout_ || layout_->Layers()->Count() == 0)
        return keys;
    const TCellRect& selection = layout_->Selection();
    const TKeys& layerKeys = *layout_->Layers()->Items(0)->Keys();
    for (int i = 0; i < layerKeys.Count(); ++i) {
        if (layerKeys.Items(i)->Contains(selection))
            keys.Add(layerKeys.Items(i));
    }
    return keys;
}

template <typename Write> void TKeyPictureEditor::WriteAll(Write write) {
    if (!layout_)
        throw EError(QStringLiteral("Layout = nil"));
    // The list is built by value before the first write, so the loop walks a fixed set of keys. If
    // it is empty, the write changes nothing and raises no error.
    const TKeyList keys = Keys();
    TUpdateLock lock(*layout_);
    for (TKey* key : keys)
        write(*key->Picture());
}

QString TKeyPictureEditor::Text() const {
    return CommonValue(
        Keys(), [](const TKey& key) { return key.Picture()->Text(); }, QString());
}

quint32 TKeyPictureEditor::BackgroundColor() const {
    return CommonValue(
        Keys(), [](const TKey& key) { return key.Picture()->BackgroundColor(); },
        TKeyPicture::DefaultBackgroundColor);
}

bool TKeyPictureEditor::Vertical() const {
    // Any orientation other than 0 reads as vertical, though SetVertical writes only 0 or 1.
    return CommonValue(
        Keys(), [](const TKey& key) { return key.Picture()->TextOrientation() != 0; }, false);
}

TPicture TKeyPictureEditor::Picture() const {
    const TKeyList keys = Keys();
    // No key gives the empty image just as several keys do.
    return keys.Count() == 1 ? keys.Items(0)->Picture()->Picture() : TPicture{};
}

TFontValue TKeyPictureEditor::Font() const {
    const TKeyList keys = Keys();
    return keys.Count() == 1 ? keys.Items(0)->Picture()->Font() : defaultFont_;
}

void TKeyPictureEditor::SetPicture(const TPicture& picture) {
    WriteAll([&picture](TKeyPicture& target) { target.SetPicture(picture); });
}

void TKeyPictureEditor::ClearPicture() {
    // Clearing is an ordinary write of an empty picture, so it reaches every selected key and
    // throws without a layout.
    SetPicture(TPicture{});
}

void TKeyPictureEditor::SetBackgroundColor(quint32 color) {
    WriteAll([color](TKeyPicture& target) { target.SetBackgroundColor(color); });
}

void TKeyPictureEditor::SetText(const QString& text) {
    WriteAll([&text](TKeyPicture& target) { target.SetText(text); });
}

void TKeyPictureEditor::SetFont(const TFontValue& font) {
    WriteAll([&font](TKeyPicture& target) { target.SetFont(font); });
}

void TKeyPictureEditor::SetVertical(bool vertical) {
    WriteAll([vertical](TKeyPicture& target) { target.SetTextOrientation(vertical ? 1 : 0); });
}
