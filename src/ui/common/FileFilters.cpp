/*
 * Works on filter strings of description and pattern pairs separated by "|", such as "Text
 * file|*.txt|All files|*.*", with ";" between several patterns of one pair. From them it makes
 * Qt's name filters, finds the filter that fits a file name and the extension a chosen filter
 * implies. Extension counts filters from 1 while OpenIndexFor returns a position from 0, so an
 * index cannot pass from one to the other unchanged.
 */
#include "ui/common/FileFilters.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace FileFilters {

namespace {

// The descriptions of the program's filters, for the translations; the filters themselves
// stay English where they are written, as the formats and the log name them.
[[maybe_unused]] constexpr const char* Descriptions[] = {
    QT_TRANSLATE_NOOP("FileFilters", "All files"),
    QT_TRANSLATE_NOOP("FileFilters", "Keyboard program"),
    QT_TRANSLATE_NOOP("FileFilters", "Tastix layout"),
    QT_TRANSLATE_NOOP("FileFilters", "Tastix image"),
    QT_TRANSLATE_NOOP("FileFilters", "Tastix image, program 1.3"),
    QT_TRANSLATE_NOOP("FileFilters", "Tastix image, program 2.8"),
    QT_TRANSLATE_NOOP("FileFilters", "Tastix image, program 3.0"),
    QT_TRANSLATE_NOOP("FileFilters", "Text file"),
};

QStringList Patterns(const QString& patterns) {
    return patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

} // namespace

QStringList NameFilters(const QString& pairs) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Goes pair by pair; a last description without patterns after it is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // The description often repeats the patterns in brackets; Qt reads them from there.
        static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        QString description = parts.at(i);
        // Has to come before the translation, whose keys are the bare descriptions: "Text file
        // (*.txt)" is looked up as "Text file".
        description.remove(trailingPatterns);
        description = QCoreApplication::translate("FileFilters", description.toUtf8().constData());
        filters << QStringLiteral("%1 (%2)").arg(description,
                                                 Patterns(parts.at(i + 1)).join(QLatin1Char(' ')));
    }
    return filters;
}

QString Extension(const QString& pairs, int index) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    // Filter 1 has its patterns at part 1, filter 2 at part 3; an index outside the string gives
    // an empty extension.
    const int patternAt = 2 * (index - 1) + 1;
    if (index < 1 || patternAt >= parts.size())
        return {};
    const QStringList patterns = Patterns(parts.at(patternAt));
    if (patterns.isEmpty() || !patterns.first().startsWith(QLatin1String("*.")))
        return {};
    const QString extension = patterns.first().mid(2);
    // Only the first pattern counts: "*.txt" gives "txt", while "*.*" leaves "*" and so gives no
    // extension.
    return extension.contains(QLatin1Char('*')) ? QString() : extension;
}

int OpenIndexFor(const QString& pairs, const QString& fileName) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    const QString name = QFileInfo(fileName).fileName();
    // Later matches replace earlier ones, so the last fitting filter is returned: with "Text
    // file|*.txt|All files|*.*" the name "a.txt" gives 1. When nothing matches, the result is 0,
    // the first filter.
    int found = 0;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        for (const QString& pattern : Patterns(parts.at(i + 1))) {
            const QRegularExpression matcher(QRegularExpression::fromWildcard(
                pattern, Qt::CaseInsensitive, QRegularExpression::DefaultWildcardConversion));
            if (matcher.match(name).hasMatch())
                found = i / 2;
        }
    }
    return found;
}

QString WithExtension(const QString& fileName, const QString& extension) {
    // An existing suffix is kept whatever it is: "a.b" with the extension "txt" stays "a.b", while
    // "a" becomes "a.txt".
    if (extension.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + QLatin1Char('.') + extension;
}

} // namespace FileFilters
