/*
 * Picks the guide's folder by the locale of the translations; "ru" is chosen only if its
 * index.html is there, otherwise docDir is returned unchecked.
 */
#include "ui/help/GuideLanguage.h"

#include "ui/common/Translations.h"

#include <QDir>
#include <QFileInfo>

QString GuideDirFor(const QString& docDir, const QString& language) {
    if (Translations::LocaleFor(language).language() != QLocale::Russian)
        return docDir;
    const QString russian = QDir(docDir).filePath(QStringLiteral("ru"));
    return QFileInfo(QDir(russian).filePath(QStringLiteral("index.html"))).isFile() ? russian
                                                                                    : docDir;
}
