#pragma once

#include "model/KeyList.h"
#include "model/PictureStream.h"
#include "support/FontValue.h"

#include <QString>
#include <QtGlobal>

class TKBLayout;

// Reads and writes the key cap pictures of the selected cells. Pictures are what the picture
// view draws and the printout prints, and both show the first layer's keys, so these are the
// keys edited here, whatever layer is current. Reads follow the common-value rule of the key
// editor; every write goes to every selected key inside one update of the layout.
class TKeyPictureEditor {
public:
    TKBLayout* Layout() const { return layout_; }
    void SetLayout(TKBLayout* layout) { layout_ = layout; }

    // The first layer's keys inside the selection.
    TKeyList Keys() const;

    QString Text() const;
    // White when the keys differ.
    quint32 BackgroundColor() const;
    bool Vertical() const;
    // The only selected key's image and font; with several keys the empty image and the
    // default font.
    TPicture Picture() const;
    TFontValue Font() const;

    // Writes raise "Layout = nil" without a layout.
    void SetPicture(const TPicture& picture);
    void ClearPicture();
    void SetBackgroundColor(quint32 color);
    void SetText(const QString& text);
    void SetFont(const TFontValue& font);
    void SetVertical(bool vertical);

private:
    template <typename Write> void WriteAll(Write write);

    TKBLayout* layout_ = nullptr;
    TFontValue defaultFont_;
};
