/*
 * Each setter stores its value and asks for a repaint, and paintEvent draws everything from the
 * stored values. The order of drawing is background, frame, text, then image, so the image covers
 * text where they overlap.
 */
#include "ui/editors/PicturePreview.h"

#include "ui/grid/KeyImageCache.h"

#include <QPainter>

TPicturePreview::TPicturePreview(QWidget* parent) : QWidget(parent) {
    setMinimumSize(sizeHint());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TPicturePreview::SetPicture(const TPicture& picture) {
    picture_ = picture;
    // Decoded once here, so repaints do not decode the picture again.
    image_ = TKeyImageCache::Decode(picture);
    update();
}

void TPicturePreview::SetText(const QString& text) {
    text_ = text;
    update();
}

void TPicturePreview::SetBackground(const QColor& color) {
    background_ = color;
    update();
}

void TPicturePreview::SetTextFont(const QFont& font, const QColor& color) {
    textFont_ = font;
    textColor_ = color;
    update();
}

void TPicturePreview::SetVertical(bool vertical) {
    vertical_ = vertical;
    update();
}

void TPicturePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, background_);
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel outline extends one pixel beyond the rectangle's size, so without the -1 its
    // right and bottom edges would fall outside the widget.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    if (!text_.isEmpty()) {
        painter.setFont(textFont_);
        painter.setPen(textColor_);
        QString shown = text_;
        if (vertical_) {
            QStringList characters;
            // Splitting by code points keeps surrogate pairs whole; "AB" becomes A and B on
            // separate lines.
            for (const char32_t c : text_.toUcs4())
                characters << QString::fromUcs4(&c, 1);
            shown = characters.join(QLatin1Char('\n'));
        }
        // At the top, as the key grid draws it, so that a picture leaves the text readable.
        painter.drawText(area.adjusted(2, 2, -2, -2),
                         Qt::AlignHCenter | Qt::AlignTop | (vertical_ ? 0 : Qt::TextWordWrap),
                         shown);
    }
    if (!image_.isNull()) {
        QSize size = image_.size();
        // Images are only ever shrunk: 320 x 120 in a 160 x 120 area becomes 160 x 60, while
        // smaller ones keep their size.
        if (size.width() > area.width() || size.height() > area.height())
            size.scale(area.size(), Qt::KeepAspectRatio);
        // QRect::center() rounds down, hence the + 1: in a 160-pixel width the centre is 79, and a
        // 160-pixel image starts at 79 - 80 + 1 = 0.
        const QRect target(area.center().x() - size.width() / 2 + 1,
                           area.center().y() - size.height() / 2 + 1, size.width(), size.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image_);
    }
}
