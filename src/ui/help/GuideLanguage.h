#pragma once

#include <QString>

// The user guide in the windows' language, chosen as the translations are: the Russian guide
// lives in the "ru" folder of the guide's folder; any other language, or a guide folder
// without its Russian pages, gives the English guide.
QString GuideDirFor(const QString& docDir, const QString& language);
