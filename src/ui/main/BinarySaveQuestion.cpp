#include "ui/main/BinarySaveQuestion.h"

#include "formats/LayoutFormat.h"
#include "formats/XmlLayout.h"
#include "model/KBLayout.h"
#include "model/Key.h"
#include "model/KeyPicture.h"
#include "model/Keys.h"
#include "model/Layers.h"
#include "support/AppSettings.h"
#include "ui/common/Prompt.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

namespace {

// "3.0" from "Tastix layout (program 3.0) (*.bin)".
QString ImageName(const TKBLayoutFormat& format) {
    static const QRegularExpression version(QStringLiteral("program (\\d+\\.\\d+)"));
    const QRegularExpressionMatch match = version.match(format.GetFilter());
    return match.hasMatch() ? match.captured(1) : QStringLiteral("binary");
}

} // namespace

int KeysWithPicturesOrNotes(const TKBLayout& layout) {
    QSet<QPair<int, int>> positions;
    for (int layer = 0; layer < layout.Layers()->Count(); ++layer) {
        const TKeys& keys = *layout.Layers()->Items(layer)->Keys();
        for (int i = 0; i < keys.Count(); ++i) {
            const TKey& key = *keys.Items(i);
            const TKeyPicture& picture = *key.Picture();
            if (picture.HasPicture() || !picture.Text().isEmpty() || !key.Text().isEmpty())
                positions.insert({key.Col(), key.Row()});
        }
    }
    return static_cast<int>(positions.size());
}

bool ConfirmBinarySave(const TKBLayoutFormat& format, const TKBLayout& layout,
                       TAppSettings& settings, IPrompt& prompt, QWidget* parent) {
    if (dynamic_cast<const TXmlLayout*>(&format) || !settings.AskBinarySave())
        return true;
    const int keys = KeysWithPicturesOrNotes(layout);
    if (keys == 0)
        return true;
    bool dontAskAgain = false;
    const auto answer = prompt.AskDontAskAgain(
        parent, TPromptKind::Warning,
        QCoreApplication::translate("BinarySaveQuestion", "Attention"),
        // English picks its own number; a translation has its plural forms for every count.
        (keys == 1 ? QCoreApplication::translate(
                         "BinarySaveQuestion",
                         "The %1 image keeps no pictures or notes; %n key has them. Save anyway?",
                         nullptr, keys)
                   : QCoreApplication::translate(
                         "BinarySaveQuestion",
                         "The %1 image keeps no pictures or notes; %n keys have them. Save anyway?",
                         nullptr, keys))
            .arg(ImageName(format)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No, dontAskAgain);
    if (answer != QMessageBox::Yes)
        return false;
    if (dontAskAgain)
        settings.SetAskBinarySave(false);
    return true;
}
