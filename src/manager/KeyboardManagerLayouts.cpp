/*
 * Creates, opens, saves, pastes and test-fills layouts. Opening lets the file's content overrule
 * the chosen format, while conversion to and from text goes through the XML format. Pasting parses
 * the text into a temporary layout, then copies keys layer by layer between the two layouts'
 * selections. Opening, pasting and test-filling each hold a TUpdateLock on the layout they change.
 */
#include "manager/KeyboardManager.h"

#include "formats/LayoutFileKind.h"
#include "model/KBLayout.h"
#include "model/Layers.h"
#include "support/Error.h"
#include "support/LogFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace {

// Deletes a layout that only lives for one call, also when the call fails.
class TTemporaryLayout {
public:
    explicit TTemporaryLayout(TKBLayout* layout) : layout_(layout) {}
    // After Release the pointer is null and this delete does nothing.
    ~TTemporaryLayout() { delete layout_; }
    TTemporaryLayout(const TTemporaryLayout&) = delete;
    TTemporaryLayout& operator=(const TTemporaryLayout&) = delete;

    TKBLayout& operator*() const { return *layout_; }
    // Keeps the layout: from now on its owner alone decides when it goes.
    TKBLayout* Release() { return std::exchange(layout_, nullptr); }

private:
    TKBLayout* layout_;
};

// "+[ -[ " then "+d -d " for every decimal digit d of the number, then "+] -]".
QString TestKeyCodes(int number) {
    // Number 12 gives "+[ -[ +1 -1 +2 -2 +] -]".
    QString text = QStringLiteral("+[ -[ ");
    for (const QChar digit : QString::number(number))
        text += QStringLiteral("+%1 -%1 ").arg(digit);
    return text + QStringLiteral("+] -]");
}

// Fills the model's key matrix row by row in definition order, numbering the keys from 1.
void RenumberKeyDefs(TKeyboard& keyboard) {
    int col = 1;
    int row = 1;
    int number = 0;
    for (const auto& def : keyboard.KeyDefs()) {
        def->SetLeft(col);
        def->SetTop(row);
        def->SetLogicalNumber(++number);
        // Columns run from 1 to Width inclusive: with a width of 3, key 3 lands in column 3 and
        // key 4 starts row 2.
        if (keyboard.Width() < col + 1) {
            ++row;
            col = 1;
        } else {
            ++col;
        }
    }
}

} // namespace

TKBLayout* TKeyboardManager::CreateLayout() {
    log_.Debug(QStringLiteral("TKeyboardManager.CreateLayout"));
    // Fetched before the layout is added, so a failure here leaves nothing to undo.
    TKeyboard& keyboard = GetDefaultKeyboard();
    // A layout that cannot be bound does not stay in Layouts.
    TTemporaryLayout layout(layouts_->Add());
    (*layout).SetKeyboard(&keyboard);
    return layout.Release();
}

// Returns the index of the format that really read the file, which can differ from the one passed
// in.
int TKeyboardManager::OpenLayout(TKBLayout& layout, int index, const QString& fileName) {
    TKBLayoutFormat& named = CheckFormatIndex(index, *openFormats_);
    // The last entry of openFormats_ serves as the binary fallback, so the order of that list
    // matters.
    TKBLayoutFormat& used =
        ReadingFormat(fileName, named, *openFormats_->Items(openFormats_->Count() - 1));
    TUpdateLock lock(layout);
    SetFileName(fileName);
    used.LoadFromFile(layout, fileName);
    for (int i = 0; i < openFormats_->Count(); ++i) {
        if (openFormats_->Items(i) == &used)
            return i;
    }
    // Reached when the format used is not itself in openFormats_.
    return index;
}

TKBLayoutFormat& TKeyboardManager::ReadingFormat(const QString& fileName, TKBLayoutFormat& named,
                                                 TKBLayoutFormat& binary) const {
    if (LayoutFileKind::FileIsXml(fileName))
        return *xmlFormat_;
    // A file that is not XML cannot be read by the XML format, so that choice gives way to the
    // binary one; other choices stand.
    return &named == xmlFormat_ ? binary : named;
}

void TKeyboardManager::SaveLayout(TKBLayout& layout, int index, const QString& fileName) {
    SetFileName(fileName);
    CheckFormatIndex(index, *saveFormats_).SaveToFile(layout, fileName);
}

void TKeyboardManager::SetFileName(const QString& fileName) {
    lastDir_ = QFileInfo(fileName).absolutePath() + QLatin1Char('/');
    fileName_ = fileName;
}

QByteArray TKeyboardManager::LayoutToText(TKBLayout& layout) {
    return xmlFormat_->SaveToText(layout);
}

void TKeyboardManager::LayoutFromText(TKBLayout& layout, const QByteArray& text) {
    xmlFormat_->LoadFromText(layout, text);
}

void TKeyboardManager::Paste(TKBLayout& layout, const QByteArray& text) {
    TTemporaryLayout source(CreateLayout());
    // Parsed before the target is touched: text that fails to load leaves the target as it was.
    LayoutFromText(*source, text);
    TUpdateLock lock(layout);
    PasteLayout(*source, layout);
    layout.Modify();
}

void TKeyboardManager::PasteLayout(const TKBLayout& source, TKBLayout& target) {
    const TCellRect& from = source.Selection();
    const TCellRect& to = target.Selection();
    TCellRect rect = to;
    // The pasted area is the smaller of the two selections, with inclusive bounds: source columns
    // 2 to 4 pasted at 5 to 9 cover 5 to 7.
    rect.Right = std::min(to.Right, to.Left + (from.Right - from.Left));
    rect.Bottom = std::min(to.Bottom, to.Top + (from.Bottom - from.Top));
    // Must precede the loop, as CopyKeys takes its target cells from this selection.
    target.SetSelection(rect);
    for (int i = 0; i < source.Layers()->Count(); ++i)
        CopyKeys(source, target, i);
}

void TKeyboardManager::CopyKeys(const TKBLayout& source, TKBLayout& target, int layerIndex) {
    const TCellRect& from = source.Selection();
    const TCellRect& to = target.Selection();
    const TLayer* sourceLayer = source.Layers()->Items(layerIndex);
    // A source layer the target lacks gives null here, and the first cell then throws.
    const TLayer* targetLayer =
        layerIndex < target.Layers()->Count() ? target.Layers()->Items(layerIndex) : nullptr;
    for (int x = to.Left; x <= to.Right; ++x) {
        for (int y = to.Top; y <= to.Bottom; ++y) {
            TKey* targetKey = targetLayer ? targetLayer->FindKey(x, y) : nullptr;
            // The same offset from each selection's corner: with source Left 2 and target Left 5,
            // target column 6 reads source column 3.
            const TKey* sourceKey =
                sourceLayer->FindKey(x + from.Left - to.Left, y + from.Top - to.Top);
            if (!targetKey || !sourceKey)
                throw EError(QStringLiteral("Button not found"));
            targetKey->AssignData(*sourceKey);
        }
    }
}

void TKeyboardManager::FillTestLayout(TKBLayout& layout) {
    TUpdateLock lock(layout);
    RenumberKeyDefs(layout.Keyboard());
    layout.UpdateKeyboard();
    for (int i = 0; i < layout.Layers()->Count(); ++i) {
        const TLayer* layer = layout.Layers()->Items(i);
        const TKeys* keys = layer->Keys();
        for (int j = 0; j < keys->Count(); ++j) {
            TKey* key = keys->Items(j);
            key->SetKeyType(ktMacros);
            // Numbering restarts on each layer, so keys at the same index carry the same codes on
            // all layers.
            key->PressCodes()->SetText(TestKeyCodes(j + 1));
        }
        const TScrollWheel* wheel = layer->ScrollWheel();
        wheel->ScrollUp()->Codes()->TypeText(QStringLiteral("[Scrollup]"));
        wheel->ScrollDown()->Codes()->TypeText(QStringLiteral("[Scrolldown]"));
        wheel->SingleClick()->Codes()->TypeText(QStringLiteral("[Singleclick]"));
        wheel->DoubleClick()->Codes()->TypeText(QStringLiteral("[Doubleclick]"));
    }
}

void TKeyboardManager::NotifyLayouts() {
    for (int i = 0; i < layouts_->Count(); ++i)
        layouts_->Items(i)->NotifyChange();
}
