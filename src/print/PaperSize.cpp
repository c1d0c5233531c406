/*
 * Turns paper names and sizes into QPageSize values. PaperByName() folds the text, tries the
 * standard sizes first and WIDTHxHEIGHT second, and raises EError when neither fits;
 * DefaultPaper() needs only the system locale's territory.
 */
#include "print/PaperSize.h"

#include "support/Error.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSizeF>

namespace {

constexpr double SmallestPaperMm = 10;
constexpr double LargestPaperMm = 5000;

// Makes spacing and case irrelevant: "JIS B5" becomes "jisb5" and "100 x 150 mm" becomes
// "100x150mm", which the pattern below accepts.
QString Folded(const QString& text) {
    return text.simplified().remove(QLatin1Char(' ')).toLower();
}

} // namespace

QPageSize PaperByName(const QString& name) {
    const QString wanted = Folded(name);
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto pageId = static_cast<QPageSize::PageSizeId>(id);
        // Custom has no dimensions of its own, so its name must not match.
        if (pageId == QPageSize::Custom)
            continue;
        if (Folded(QPageSize::name(pageId)) == wanted || Folded(QPageSize::key(pageId)) == wanted)
            return QPageSize(pageId);
    }

    static const QRegularExpression custom(
        QStringLiteral(R"(^(\d+(?:\.\d+)?)x(\d+(?:\.\d+)?)(?:mm)?$)"));
    const QRegularExpressionMatch match = custom.match(wanted);
    if (match.hasMatch()) {
        const double width = match.captured(1).toDouble();
        const double height = match.captured(2).toDouble();
        const auto inRange = [](double mm) {
            return mm >= SmallestPaperMm && mm <= LargestPaperMm;
        };
        // Both limits are included: 10x5000 passes, while 5x100 falls through to the error.
        // ExactMatch keeps a size close to a standard one as typed.
        if (inRange(width) && inRange(height))
            return QPageSize(QSizeF(width, height), QPageSize::Millimeter, name.simplified(),
                             QPageSize::ExactMatch);
    }
    throw EError(QStringLiteral("Unknown paper size \"%1\": use a name such as A4, A3, Letter or "
                                "Legal, or WIDTHxHEIGHT in millimetres (%2 to %3)")
                     .arg(name)
                     .arg(SmallestPaperMm)
                     .arg(LargestPaperMm));
}

QPageSize DefaultPaper() {
    const QLocale::Territory territory = QLocale::system().territory();
    const bool letter = territory == QLocale::UnitedStates || territory == QLocale::Canada;
    return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}
