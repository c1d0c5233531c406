/*
 * Converts scales between whole per cents and text such as "150%", clamping what is read to the
 * caller's limits.
 */
#include "print/ScaleText.h"

#include "support/Error.h"

#include <algorithm>

QStringList ScaleChoices() {
    QStringList choices;
    for (const int percent : {50, 75, 100, 150, 200, 250, 300, 350, 400, 450, 500})
        choices << ScaleText(percent);
    return choices;
}

int ParseScaleText(const QString& text, int minimum, int maximum) {
    QString number = text.trimmed();
    if (number.endsWith(QLatin1Char('%')))
        number.chop(1);
    bool ok = false;
    // The second trim accepts "75 %"; an empty text fails here.
    const int percent = number.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EError(QStringLiteral("Invalid scale value"));
    // Requires minimum <= maximum; 1000 with a maximum of 500 gives 500.
    return std::clamp(percent, minimum, maximum);
}

QString ScaleText(int percent) {
    return QString::number(percent) + QLatin1Char('%');
}
