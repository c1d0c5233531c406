#include "ui/common/Theme.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>

namespace {

const char* const DesktopStyleProperty = "tastixDesktopStyle";
const QString Fusion = QStringLiteral("Fusion");

// The style the desktop gave the program, remembered before the first change.
QString DesktopStyle() {
    const QVariant known = qApp->property(DesktopStyleProperty);
    if (known.isValid())
        return known.toString();
    const QString name = QApplication::style()->name();
    qApp->setProperty(DesktopStyleProperty, name);
    return name;
}

void SetStyle(const QString& name) {
    if (QApplication::style()->name().compare(name, Qt::CaseInsensitive) == 0)
        return;
    if (QStyle* style = QStyleFactory::create(name))
        QApplication::setStyle(style);
}

// Breeze draws dark glyphs, Breeze Dark light ones: the icons follow the window colour.
void MatchIconTheme() {
    const QString breeze = QStringLiteral("breeze");
    const QString breezeDark = QStringLiteral("breeze-dark");
    const QString current = QIcon::themeName();
    if (current != breeze && current != breezeDark)
        return;
    const QString wanted =
        Theme::IsDark(QApplication::palette().color(QPalette::Window)) ? breezeDark : breeze;
    if (current != wanted)
        QIcon::setThemeName(wanted);
}

} // namespace

namespace Theme {

void Apply(const QString& theme) {
    const QString desktop = DesktopStyle();
    if (theme == QLatin1String("dark")) {
        SetStyle(Fusion);
        QApplication::setPalette(DarkPalette());
    } else if (theme == QLatin1String("light")) {
        SetStyle(Fusion);
        QApplication::setPalette(QApplication::style()->standardPalette());
    } else {
        SetStyle(desktop);
        // A palette with nothing set hands the colours back to the desktop.
        QApplication::setPalette(QPalette());
    }
    // Windows that exist take the colours now, not at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
    MatchIconTheme();
}

QPalette DarkPalette() {
    const QColor window(53, 53, 53);
    const QColor base(42, 42, 42);
    const QColor text(230, 230, 230);
    const QColor disabledText(127, 127, 127);
    const QColor highlight(42, 130, 218);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, QColor(255, 80, 80));
    palette.setColor(QPalette::Light, QColor(80, 80, 80));
    palette.setColor(QPalette::Midlight, QColor(66, 66, 66));
    // Key grid lines are drawn in Mid: they must show against Base and Button.
    palette.setColor(QPalette::Mid, QColor(96, 96, 96));
    palette.setColor(QPalette::Dark, QColor(35, 35, 35));
    palette.setColor(QPalette::Shadow, QColor(20, 20, 20));
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(100, 170, 240));
    palette.setColor(QPalette::LinkVisited, QColor(170, 140, 230));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(80, 80, 80));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, disabledText);
    return palette;
}

bool IsDark(const QColor& background) {
    return background.lightness() < 128;
}

QColor OnBackground(const QColor& accent, const QColor& background) {
    if (!IsDark(background))
        return accent;
    // Light enough for a contrast of 4.5 to the darkest greys, and still the same hue.
    constexpr int ReadableLightness = 200;
    const QColor hsl = accent.toHsl();
    if (hsl.lightness() >= ReadableLightness)
        return accent;
    return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), ReadableLightness).toRgb();
}

} // namespace Theme
