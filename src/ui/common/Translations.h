#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

// The language of the windows. The "Language" setting holds "" (the system's), "en" or "ru";
// the log, file tags and the command line stay English whatever it says.
namespace Translations {

// The languages the settings dialog offers, as stored; the system's is "".
inline const QString SystemLanguage;
inline const QString English = QStringLiteral("en");
inline const QString Russian = QStringLiteral("ru");

// The locale whose translations the windows use for a "Language" setting.
QLocale LocaleFor(const QString& language);

// Installs Qt's own translations (message box buttons, file and print dialogs) and the
// program's from translationsDir ("tastix_<language>.qm") into the application, for the
// "Language" setting. English needs none; a missing file leaves its texts English. A language
// chosen in the settings becomes the default locale too, for the numbers the windows show.
// Returns whether the program's translation was found.
bool Install(QCoreApplication& app, const QString& language, const QString& translationsDir);

} // namespace Translations
