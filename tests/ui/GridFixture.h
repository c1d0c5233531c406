#pragma once

#include "GridKeyboard.h"
#include "model/KBLayout.h"
#include "model/Key.h"
#include "model/Layers.h"
#include "support/AppSettings.h"
#include "support/LogFile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <memory>

// A key picture holding `image` the way layout files store a bitmap: the BMP file's byte
// count, then the file.
inline TPicture BitmapPicture(const QImage& image) {
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    QByteArray data(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(bmp.size()), data.data());
    return TPicture{QStringLiteral("TBitmap"), data + bmp, false};
}

// A small picture for screenshots: a yellow bar on blue.
inline TPicture SampleBitmapPicture() {
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    QPainter painter(&image);
    painter.fillRect(8, 8, 32, 16, QColor(250, 200, 60));
    painter.end();
    return BitmapPicture(image);
}

// A layout of a cols x rows model whose cells all hold keys but `holes`, with settings and
// a log of its own in a temporary folder.
class TGridLayout {
public:
    TGridLayout(int cols, int rows, int layers, const QList<QPoint>& holes = {})
        : log_(std::make_unique<TLogFile>(dir_.path())),
          settings_(
              std::make_unique<TAppSettings>(dir_.filePath(QStringLiteral("tastix.ini")), *log_)) {
        FillKeyboard(keyboard_, cols, rows, layers);
        keyboard_.KeyDefs().Clear();
        int number = 0;
        for (int row = 1; row <= rows; ++row) {
            for (int col = 1; col <= cols; ++col) {
                if (holes.contains(QPoint(col, row)))
                    continue;
                TKeyDef* def = keyboard_.KeyDefs().Add();
                def->SetLeft(col);
                def->SetTop(row);
                def->SetLogicalNumber(++number);
            }
        }
        layout_.SetKeyboard(&keyboard_);
    }

    TKBLayout& Layout() { return layout_; }
    TAppSettings& Settings() { return *settings_; }
    TKey& Key(int layer, int col, int row) {
        return *layout_.Layers()->Items(layer)->KeyByPos(col, row);
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<TLogFile> log_;
    std::unique_ptr<TAppSettings> settings_;
    TKeyboard keyboard_;
    TKBLayout layout_;
};
