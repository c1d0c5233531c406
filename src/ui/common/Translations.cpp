#include "ui/common/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace Translations {

QLocale LocaleFor(const QString& language) {
    if (language == English)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    if (language == Russian)
        return QLocale(QLocale::Russian, QLocale::Russia);
    return QLocale::system();
}

namespace {

// Owned by the application, so the texts stay translated for as long as windows exist.
bool Load(QCoreApplication& app, const QLocale& locale, const QString& name, const QString& dir) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(locale, name, QStringLiteral("_"), dir)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace

bool Install(QCoreApplication& app, const QString& language, const QString& translationsDir) {
    const QLocale locale = LocaleFor(language);
    // A language chosen in the settings also writes numbers its way ("38 968" or "38,968").
    if (language != SystemLanguage)
        QLocale::setDefault(locale);
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return false;
    Load(app, locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return Load(app, locale, QStringLiteral("tastix"), translationsDir);
}

} // namespace Translations
