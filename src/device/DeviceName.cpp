/*
 * Parses a user's keyboard name by trying a number, then "ps2", then "sim", and takes whatever is
 * left as a node path. AfterWord tells a bare word (an empty string) from no match (no value),
 * which is what lets the tests in Parse be chained.
 */
#include "device/DeviceName.h"

#include <QDir>
#include <QFileInfo>

namespace {

// "word" or "word:rest": the rest, empty after the bare word; none for other text.
std::optional<QString> AfterWord(const QString& text, QLatin1String word) {
    if (text.compare(word, Qt::CaseInsensitive) == 0)
        return QString();
    // The length test keeps the index below in range and demands text after the colon: "ps2:" is
    // no match and ends up as a file path.
    if (text.size() > word.size() + 1 && text.startsWith(word, Qt::CaseInsensitive) &&
        text[word.size()] == QLatin1Char(':'))
        return text.mid(word.size() + 1);
    return std::nullopt;
}

QString AbsolutePath(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

std::optional<TDeviceName> TDeviceName::Parse(const QString& text) {
    const QString name = text.trimmed();
    if (name.isEmpty())
        return std::nullopt;

    TDeviceName result;
    bool isNumber = false;
    const int number = name.toInt(&isNumber);
    // Numbers win over paths, so a node called "3" in the current directory must be written "./3".
    // Zero and negative numbers are accepted here too; digits too large for an int fall through to
    // a path.
    if (isNumber) {
        result.Kind = dkListNumber;
        result.Number = number;
    } else if (const auto node = AfterWord(name, QLatin1String("ps2"))) {
        result.Kind = dkPS2;
        result.Path = node->isEmpty() ? QString() : AbsolutePath(*node);
    } else if (const auto state = AfterWord(name, QLatin1String("sim"))) {
        result.Kind = dkSim;
        // Kept as typed, unlike the node paths, so a relative state file stays relative.
        result.Path = *state;
    } else {
        result.Path = AbsolutePath(name);
    }
    return result;
}
