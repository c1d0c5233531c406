#pragma once

#include "../model/GridKeyboard.h"
#include "model/KBLayout.h"
#include "model/Layers.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

// A bitmap as layouts store it: its length, then the BMP file.
inline QByteArray BitmapData(const QImage& image) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    char length[4];
    qToLittleEndian<quint32>(static_cast<quint32>(buffer.data().size()), length);
    return QByteArray(length, 4) + buffer.data();
}

// Left half green (the bottom-left colour, so transparent), right half blue.
inline QImage HalfGreenHalfBlue(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixelColor(x, y, Qt::green);
    return image;
}

// A layout of a cols x rows model, every cell holding a key.
class PrintFixture {
protected:
    void Bind(int cols, int rows, int layers = 1) {
        FillKeyboard(keyboard, cols, rows, layers);
        layout.SetKeyboard(&keyboard);
    }
    // The model leaves the cell without a key.
    void Bind(int cols, int rows, int emptyCol, int emptyRow) {
        FillKeyboard(keyboard, cols, rows, 1);
        for (const auto& def : keyboard.KeyDefs()) {
            if (def->Left() == emptyCol && def->Top() == emptyRow)
                def->SetLeft(0);
        }
        layout.SetKeyboard(&keyboard);
    }

    TKey* Key(int col, int row, int layer = 0) const {
        return layout.Layers()->Items(layer)->KeyByPos(col, row);
    }
    TKeyPicture& Picture(int col, int row, int layer = 0) const {
        return *Key(col, row, layer)->Picture();
    }
    void Group(const TCellRect& cells) { layout.KeyGroups()->Add()->SetRect(cells); }

    TKeyboard keyboard;
    TKBLayout layout;
};
