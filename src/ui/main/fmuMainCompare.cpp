// "Compare with keyboard": the keyboard's layout read on the operation thread, and where the
// document differs from it marked in the grid and listed in the message window.

#include "manager/KeyboardLayoutScope.h"
#include "manager/KeyboardManager.h"
#include "manager/Operations.h"
#include "model/KBLayout.h"
#include "model/Layers.h"
#include "model/LayoutDiff.h"
#include "model/LogMessage.h"
#include "ui/main/fmuDoc.h"
#include "ui/main/fmuMain.h"
#include "ui/main/fmuMessageWindow.h"

#include <QLocale>

void TfmMain::CompareWithKeyboard() {
    TfmDoc& doc = RequireDocument();
    TKBLayout* read = manager_.CreateLayout();
    RunOperation(
        std::make_shared<TReadLayoutOperation>(manager_, *read),
        [this, read, layoutID = doc.Layout().ID(), device = CurrentDeviceText()] {
            if (TfmDoc* compared = FindDocument(layoutID))
                ShowDifferences(*compared, *read, device);
        },
        [read] { delete read; });
}

void TfmMain::ShowDifferences(TfmDoc& doc, const TKBLayout& keyboard, const QString& device) {
    const TKBLayout& layout = doc.Layout();
    // The keyboard holds an image: only what the image of its program holds is compared.
    const std::vector<TLayoutDifference> differences =
        CompareLayouts(layout, keyboard, KeyboardLayoutScope(manager_, keyboard.ProgramVersion()));
    messageWindow_->ClearMessages();
    QHash<QPoint, QString> notes;
    for (const TLayoutDifference& difference : differences) {
        const TKey* key = nullptr;
        if (difference.Col > 0 && difference.Layer >= 1 &&
            difference.Layer <= layout.Layers()->Count())
            key = layout.Layers()
                      ->Items(difference.Layer - 1)
                      ->FindKey(difference.Col, difference.Row);
        if (key) {
            QString& note = notes[QPoint(difference.Col, difference.Row)];
            if (!note.isEmpty())
                note += QLatin1Char('\n');
            note += difference.Text();
        }
        // A double click on a key's line selects the key.
        messages_.Write(difference.Text(), layout.ID(), key ? key->ID() : 0);
    }
    if (differences.empty())
        messages_.Write(tr("No differences"), layout.ID(), 0);
    doc.SetDifferences(notes);
    messageWindow_->show();
    messageWindow_->Flush();
    if (differences.empty()) {
        ReportResult(QT_TR_NOOP("Layout compared with %1: no differences"), {device});
    } else {
        const auto count = static_cast<int>(differences.size());
        ReportResult(QT_TR_NOOP("Layout compared with %1: %2 differences"),
                     {device, QString::number(count)}, {device, QLocale().toString(count)});
    }
}
