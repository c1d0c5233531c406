/*
 * Decides whether a save may go on, asking only when the format would drop something the layout
 * holds. The checks run from cheap to costly: the format's type and the setting first, then the
 * list of losses, and the prompt last. The one lasting effect is the setting that silences later
 * questions.
 */
#include "ui/main/BinarySaveQuestion.h"

#include "formats/FormatLosses.h"
#include "formats/LayoutFormat.h"
#include "formats/XmlLayout.h"
#include "support/AppSettings.h"
#include "ui/common/Prompt.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace {

// "3.0" from "Tastix image, program 3.0 (*.bin)".
QString ImageName(const TKBLayoutFormat& format) {
    // A filter text with no such version number gives "binary", so the message still reads as a
    // sentence.
    static const QRegularExpression version(QStringLiteral("program (\\d+\\.\\d+)"));
    const QRegularExpressionMatch match = version.match(format.GetFilter());
    return match.hasMatch() ? match.captured(1) : QStringLiteral("binary");
}

} // namespace

bool ConfirmBinarySave(const TKBLayoutFormat& format, const TKBLayout& layout,
                       TAppSettings& settings, IPrompt& prompt, QWidget* parent) {
    if (dynamic_cast<const TXmlLayout*>(&format) || !settings.AskBinarySave())
        return true;
    const std::vector<TFormatLoss> losses = FormatLosses(format, layout);
    if (losses.empty())
        return true;
    QStringList lines;
    for (const TFormatLoss& loss : losses)
        lines << QStringLiteral("\u2022 ") + loss.Text();
    bool dontAskAgain = false;
    // Both texts go into one arg call, which fills the places in a single pass: a "%1" inside a
    // loss text stays as it is.
    const auto answer = prompt.AskDontAskAgain(
        parent, TPromptKind::Warning,
        QCoreApplication::translate("BinarySaveQuestion", "Attention"),
        QCoreApplication::translate("BinarySaveQuestion",
                                    "The %1 image does not keep everything this layout "
                                    "holds:\n%2\nSave anyway?")
            .arg(ImageName(format), lines.join(QLatin1Char('\n'))),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No, dontAskAgain);
    if (answer != QMessageBox::Yes)
        return false;
    // Reached only after Yes. Ticking the box and answering No leaves the question on, or later
    // saves would go ahead unasked.
    if (dontAskAgain)
        settings.SetAskBinarySave(false);
    return true;
}
