#include "print/ColorValue.h"

#include <array>

namespace {

constexpr quint32 SystemColorFlag = 0x80000000;

// The standard shades of the system colours, by index.
constexpr std::array<QRgb, 31> SystemColors = {
    qRgb(200, 200, 200), // scroll bar
    qRgb(0, 0, 0),       // desktop
    qRgb(153, 180, 209), // active caption
    qRgb(191, 205, 219), // inactive caption
    qRgb(240, 240, 240), // menu
    qRgb(255, 255, 255), // window
    qRgb(100, 100, 100), // window frame
    qRgb(0, 0, 0),       // menu text
    qRgb(0, 0, 0),       // window text
    qRgb(0, 0, 0),       // caption text
    qRgb(180, 180, 180), // active border
    qRgb(244, 247, 252), // inactive border
    qRgb(171, 171, 171), // application workspace
    qRgb(0, 120, 215),   // highlight
    qRgb(255, 255, 255), // highlight text
    qRgb(240, 240, 240), // button face
    qRgb(160, 160, 160), // button shadow
    qRgb(109, 109, 109), // grey text
    qRgb(0, 0, 0),       // button text
    qRgb(0, 0, 0),       // inactive caption text
    qRgb(255, 255, 255), // button highlight
    qRgb(105, 105, 105), // 3D dark shadow
    qRgb(227, 227, 227), // 3D light
    qRgb(0, 0, 0),       // info text
    qRgb(255, 255, 225), // info background
    qRgb(0, 0, 0),       // unused
    qRgb(0, 102, 204),   // hot light
    qRgb(185, 209, 234), // gradient active caption
    qRgb(215, 228, 242), // gradient inactive caption
    qRgb(51, 153, 255),  // menu highlight
    qRgb(240, 240, 240), // menu bar
};

} // namespace

QColor ColorFromValue(quint32 value) {
    if ((value & 0xFF000000) == SystemColorFlag) {
        const quint32 index = value & 0x00FFFFFF;
        return index < SystemColors.size() ? QColor(SystemColors.at(index)) : QColor(Qt::black);
    }
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>(value >> 8 & 0xFF),
                  static_cast<int>(value >> 16 & 0xFF));
}
