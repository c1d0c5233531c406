/*
 * Reads pass the selected keys and a small per-key reader to CommonValue, and writes pass a
 * per-key change to WriteAll. Without a layout, reads work on an empty key list and writes do
 * nothing. Texts that must be parsed are tried on a temporary object first, so a bad text fails
 * before the layout is locked.
 */
#include "ui/editors/KeyEditor.h"

#include "model/KBLayout.h"
#include "model/KeyList.h"
#include "ui/editors/CommonValue.h"

namespace {

// Stands in for the selection when there is no layout, so Keys() never returns null and the
// getters can dereference it unchecked.
const TKeyList NoKeys;

} // namespace

const TKeyList* TKeyEditor::Keys() const {
    return layout_ ? &layout_->SelectedKeys() : &NoKeys;
}

template <typename Write> void TKeyEditor::WriteAll(Write write) {
    if (!layout_)
        return;
    // The lock is bound to this scope, so it is released after the loop even when a write throws.
    TUpdateLock lock(*layout_);
    for (TKey* key : layout_->SelectedKeys())
        write(*key);
}

TKeyType TKeyEditor::KeyType() const {
    // The fallback is itself a real key type: a mixed or empty selection reads the same as one
    // made up of macro keys.
    return CommonValue(
        *Keys(), [](const TKey& key) { return key.KeyType(); }, ktMacros);
}

QString TKeyEditor::Text() const {
    return CommonValue(
        *Keys(), [](const TKey& key) { return key.Text(); }, QString());
}

QString TKeyEditor::NotesText() const {
    return CommonValue(
        *Keys(), [](const TKey& key) { return key.Notes()->GetText(); }, QString());
}

QString TKeyEditor::PressCodesText() const {
    return CommonValue(
        *Keys(), [](const TKey& key) { return key.PressCodes()->GetText(); }, QString());
}

QString TKeyEditor::ReleaseCodesText() const {
    return CommonValue(
        *Keys(), [](const TKey& key) { return key.ReleaseCodes()->GetText(); }, QString());
}

bool TKeyEditor::RepeatKey() const {
    return CommonValue(
        *Keys(), [](const TKey& key) { return key.RepeatKey(); }, false);
}

void TKeyEditor::SetKeyType(TKeyType keyType) {
    WriteAll([keyType](TKey& key) { key.SetKeyType(keyType); });
}

void TKeyEditor::SetNotesText(const QString& text) {
    TNotes{}.ParseText(text); // fails before any key changes
    WriteAll([&text](TKey& key) {
        // A key that already has this text is skipped, so it is not marked modified.
        if (key.Notes()->GetText() == text)
            return;
        key.Notes()->ParseText(text);
        key.Notes()->Modify(); // emptying a melody marks nothing by itself
    });
}

void TKeyEditor::SetPressCodesText(const QString& text) {
    // Checked once before the loop, because a failure halfway through would leave the earlier keys
    // changed.
    TScanCodes{}.ValidateText(text);
    WriteAll([&text](TKey& key) { key.PressCodes()->SetText(text); });
}

void TKeyEditor::SetReleaseCodesText(const QString& text) {
    TScanCodes{}.ValidateText(text);
    WriteAll([&text](TKey& key) { key.ReleaseCodes()->SetText(text); });
}

void TKeyEditor::SetRepeatKey(bool repeat) {
    WriteAll([repeat](TKey& key) {
        // Only keys whose flag differs are written and marked; in a mixed selection the others
        // stay untouched.
        if (key.RepeatKey() == repeat)
            return;
        key.SetRepeatKey(repeat);
        key.Modify();
    });
}

void TKeyEditor::SetText(const QString& text) {
    WriteAll([&text](TKey& key) {
        if (key.Text() == text)
            return;
        key.SetText(text);
        key.Modify();
    });
}
