/*
 * Translates finished English findings for display by recognising their wording. ShownFinding
 * tries each known sentence pattern in turn, takes the varying parts from the first that matches
 * and puts them into the translated sentence. The first part is the element's path, which
 * ShownPath splits and PathPart translates piece by piece. Text that no pattern knows is shown as
 * it came, so a sentence reworded where it is produced must be reworded here too, or it stays in
 * English.
 */
#include "ui/common/ShownFinding.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The tables hold only the source texts, marked for this same context; looking them up at each
// call means a change of language takes effect at once.
QString Translate(const char* source) {
    return QCoreApplication::translate("Findings", source);
}

// The parts of an element's path, as the layout's elements caption themselves.
constexpr const char* PathWords[] = {
    QT_TRANSLATE_NOOP("Findings", "Keylock"),
    QT_TRANSLATE_NOOP("Findings", "Scroll wheel"),
    QT_TRANSLATE_NOOP("Findings", "Picture"),
    QT_TRANSLATE_NOOP("Findings", "Press scancodes"),
    QT_TRANSLATE_NOOP("Findings", "Release scancodes"),
    QT_TRANSLATE_NOOP("Findings", "IButton reader"),
    QT_TRANSLATE_NOOP("Findings", "Prefix"),
    QT_TRANSLATE_NOOP("Findings", "Suffix"),
    QT_TRANSLATE_NOOP("Findings", "Magnetic stripe reader"),
    QT_TRANSLATE_NOOP("Findings", "Sound"),
};

struct TNumbered {
    const char* Source;
    QRegularExpression Matcher;
};

QString PathPart(const QString& part) {
    for (const char* word : PathWords) {
        if (part == QLatin1String(word))
            return Translate(word);
    }
    // The patterns are compiled once, on first use. They are anchored at both ends, so "Layer 2"
    // matches and gives 2, while "Layer 2a" falls through and is shown unchanged.
    static const TNumbered numbered[] = {
        {QT_TRANSLATE_NOOP("Findings", "Layer %1"),
         QRegularExpression(QStringLiteral("^Layer (\\d+)$"))},
        {QT_TRANSLATE_NOOP("Findings", "Position %1"),
         QRegularExpression(QStringLiteral("^Position (\\d+)$"))},
        {QT_TRANSLATE_NOOP("Findings", "Track %1"),
         QRegularExpression(QStringLiteral("^Track (\\d+)$"))},
    };
    for (const TNumbered& pattern : numbered) {
        const QRegularExpressionMatch match = pattern.Matcher.match(part);
        if (match.hasMatch())
            return Translate(pattern.Source).arg(match.captured(1));
    }
    static const QRegularExpression button(QStringLiteral("^Button \\((\\d+), (\\d+)\\)$"));
    const QRegularExpressionMatch match = button.match(part);
    // This text is looked up in the "Messages" context, unlike the others. Both numbers go into
    // one arg() call, which fills the two places together.
    if (match.hasMatch())
        return QCoreApplication::translate("Messages", "Button (%1, %2)")
            .arg(match.captured(1), match.captured(2));
    return part;
}

// "Layer 1. Button (2, 3)" becomes the parts "Layer 1" and "Button (2, 3)", which are translated
// separately and joined again with the same separator.
QString ShownPath(const QString& path) {
    QStringList parts = path.split(QStringLiteral(". "));
    for (QString& part : parts)
        part = PathPart(part.trimmed());
    return parts.join(QStringLiteral(". "));
}

// What follows the path, with the parts that vary; %1 is always the path.
struct TFinding {
    const char* Source;
    QRegularExpression Matcher;
};

} // namespace

QString ShownFinding(const QString& message) {
    static const TFinding findings[] = {
        {QT_TRANSLATE_NOOP("Findings", "%1.  Scancode %2: No release scancode defined"),
         QRegularExpression(
             QStringLiteral("^(.+?)\\.  Scancode (.+): No release scancode defined$"))},
        {QT_TRANSLATE_NOOP("Findings",
                           "%1.  Scancode %2: Release scancode is before press scancode"),
         QRegularExpression(QStringLiteral(
             "^(.+?)\\.  Scancode (.+): Release scancode is before press scancode$"))},
        {QT_TRANSLATE_NOOP("Findings",
                           "%1: position count %2 differs from the keyboard model's %3"),
         QRegularExpression(QStringLiteral(
             "^(.+): position count (\\d+) differs from the keyboard model's (\\d+)$"))},
        {QT_TRANSLATE_NOOP("Findings", "%1. String %2 Replaced for %3"),
         QRegularExpression(QStringLiteral("^(.+?)\\. String (.*) Replaced for (.*)$"))},
        {QT_TRANSLATE_NOOP("Findings", "%1. String %2 found"),
         QRegularExpression(QStringLiteral("^(.+?)\\. String (.*) found$"))},
    };
    // The order matters: a message with "Replaced for" that also ends in "found" fits both String
    // patterns, and the replacement comes first and wins.
    for (const TFinding& finding : findings) {
        const QRegularExpressionMatch match = finding.Matcher.match(message);
        if (!match.hasMatch())
            continue;
        // In one pass, so that a found text holding "%2" stays as it is.
        const QString translated = Translate(finding.Source);
        QString shown;
        for (qsizetype at = 0; at < translated.size(); ++at) {
            // A place is a percent sign and a single digit. A percent sign at the very end, or
            // before anything but a digit, gives -1 and is copied as plain text.
            const int number = translated[at] == QLatin1Char('%') && at + 1 < translated.size()
                                   ? translated[at + 1].digitValue()
                                   : -1;
            // A number with no captured part behind it is left in the text. Only part 1 is a path;
            // the others are data and are not translated.
            if (number >= 1 && number <= match.lastCapturedIndex()) {
                shown += number == 1 ? ShownPath(match.captured(1)) : match.captured(number);
                // Steps onto the digit; the loop's own step then moves past it.
                ++at;
                continue;
            }
            shown += translated[at];
        }
        return shown;
    }
    return message;
}
