#pragma once

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

// What a menu or command shows, as the guide writes it: no mnemonic, no shortcut.
inline QString PlainCaption(QString text) {
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.trimmed();
}

inline void AddCaptions(const QMenu& menu, QSet<QString>& captions) {
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        captions << PlainCaption(action->text());
        if (action->menu())
            AddCaptions(*action->menu(), captions);
    }
}

// The commands the guide's pages name as "<b>Menu, Command</b>" that the window's menus lack,
// each as "page: Menu, Command".
inline QStringList MissingMenuCommands(const QString& guideDir, const QMenuBar& bar) {
    QHash<QString, QSet<QString>> menus;
    for (const QAction* action : bar.actions()) {
        if (action->menu())
            AddCaptions(*action->menu(), menus[PlainCaption(action->text())]);
    }
    static const QRegularExpression named(QStringLiteral("<b>([^<,]+), ([^<]+)</b>"));
    QStringList missing;
    const QStringList pages = QDir(guideDir).entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString& page : pages) {
        QFile file(QDir(guideDir).filePath(page));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& m : named.globalMatch(text)) {
            const QString menu = m.captured(1).simplified();
            const QString command = m.captured(2).simplified();
            if (!menus.value(menu).contains(command))
                missing << QStringLiteral("%1: %2, %3").arg(page, menu, command);
        }
    }
    return missing;
}
