/*
 * Declares a widget that keeps its own copy of what it shows; callers change it through the
 * setters, each of which schedules a repaint.
 */
#pragma once

#include "model/PictureStream.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

// The picture dialog's preview: the text in its font on the background colour, the image
// centred over them.
class TPicturePreview : public QWidget {
    Q_OBJECT

public:
    explicit TPicturePreview(QWidget* parent = nullptr);

    const TPicture& Picture() const { return picture_; }
    void SetPicture(const TPicture& picture);
    const QString& Text() const { return text_; }
    void SetText(const QString& text);
    const QColor& Background() const { return background_; }
    void SetBackground(const QColor& color);
    void SetTextFont(const QFont& font, const QColor& color);
    const QFont& TextFont() const { return textFont_; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool vertical);

    // Also used by the constructor as the minimum size, so a layout can enlarge the preview but
    // not shrink it below this.
    QSize sizeHint() const override { return {160, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPicture picture_;
    // The decoded form of picture_. SetPicture changes both together; a null image means that no
    // picture is drawn.
    QImage image_;
    QString text_;
    QColor background_ = Qt::white;
    QFont textFont_;
    QColor textColor_ = Qt::black;
    bool vertical_ = false;
};
