/*
 * Binds a tree of layers and key groups to one keyboard model and keeps the editing selection in
 * step with it. Binding sets the layer count and rebuilds the keys, carrying content over by
 * logical number. The selection is stored as a cell rectangle, while selectedKeys_ is derived from
 * it and the layer index; code that changes either input or replaces keys must therefore call
 * UpdateSelectedKeys. Links attached to the layout hear of changes through NotifyChange, and edits
 * made of several steps hold a TUpdateLock so that observers see the finished state.
 */
#include "model/KBLayout.h"

#include "model/KBLayoutLink.h"
#include "model/KBLayouts.h"
#include "model/Keyboard.h"
#include "model/Layers.h"
#include "model/LogMessage.h"
#include "support/Error.h"

#include <algorithm>

TKBLayout::TKBLayout(TKBLayouts* owner)
    : layers_(new TLayers(this)), keyGroups_(new TKeyGroups(this)), layouts_(owner) {
    // From here the list holds this layout in a unique_ptr; a layout built without a list has to
    // be deleted by its creator.
    if (layouts_)
        layouts_->Attach(this);
}

TKBLayout::~TKBLayout() {
    // Links may outlive the layout. Resetting their pointer directly keeps a link's own destructor
    // from calling RemoveLink on a destroyed object.
    while (!links_.empty()) {
        links_.back()->layout_ = nullptr;
        links_.pop_back();
    }
    // Emptied first, because the keys destroyed below still call ForgetKey, which does nothing
    // once destroying_ is set.
    selectedKeys_.Clear();
    // Destroyed here, while this is still a whole layout that keys can find.
    destroying_ = true;
    DestroyChildren();
    if (layouts_)
        layouts_->Detach(this);
}

// The downcast is unchecked, so IsLayoutRoot may return true for TKBLayout nodes only.
TKBLayout* TKBLayout::OfNode(const TMComponent* node) {
    for (; node; node = node->Owner()) {
        if (node->IsLayoutRoot())
            return static_cast<TKBLayout*>(const_cast<TMComponent*>(node));
    }
    return nullptr;
}

TKeyboard& TKBLayout::Keyboard() const {
    if (!keyboard_)
        throw EError(QStringLiteral("Keyboard is not assigned"));
    return *keyboard_;
}

// Binding the same model again returns at once; call UpdateKeyboard to pick up changes inside the
// model. A bound layout cannot be unbound, since null raises an error.
void TKBLayout::SetKeyboard(TKeyboard* keyboard) {
    if (keyboard == keyboard_)
        return;
    if (!keyboard)
        throw EError(QStringLiteral("Keyboard is not assigned"));
    const bool rebinding = keyboard_ != nullptr;
    // Set before the update, which reads the model back through Keyboard().
    keyboard_ = keyboard;
    try {
        UpdateKeyboard();
    } catch (...) {
        // A rebinding that fails half-way has changed the layout's content already: it must
        // show as modified and be asked about before it is closed.
        if (rebinding)
            Modify();
        throw;
    }
    Modify();
}

void TKBLayout::UpdateKeyboard() {
    const TKeyboard& keyboard = Keyboard();
    TUpdateLock lock(*this);
    try {
        layers_->SetCount(keyboard.Layers());
        for (int i = 0; i < layers_->Count(); ++i) {
            TLayer* layer = layers_->Items(i);
            RebuildKeys(*layer->Keys(), keyboard);
            layer->KeyLock()->SetCount(keyboard.KeyPos());
        }
    } catch (...) {
        // RebuildKeys drops the old keys even when it fails, so the selection is derived again
        // from whatever keys are left.
        UpdateSelectedKeys();
        throw;
    }
    // Before the lock ends, so that the observers see the new keys selected.
    UpdateSelectedKeys();
}

int TKBLayout::ColCount() const {
    return Keyboard().Width();
}

int TKBLayout::RowCount() const {
    return Keyboard().Height();
}

int TKBLayout::KeyboardID() const {
    return Keyboard().ID();
}

bool TKBLayout::HasReader() const {
    return Keyboard().HasReader();
}

// Content is matched by logical number, not by position. A new key without a match stays blank,
// and an old key whose number the model lacks loses its content.
void TKBLayout::RebuildKeys(TKeys& keys, const TKeyboard& keyboard) {
    // The new keys go after the old ones and take their content straight from them, which
    // saves copying every old key aside first; then the old keys go.
    const int oldCount = keys.Count();
    // Each deletion moves the remaining keys down, so index 0 is deleted oldCount times. With 3
    // old keys and 4 definitions the new keys sit at 3 to 6 and end at 0 to 3.
    auto destroyOld = [&] {
        for (int i = 0; i < oldCount; ++i)
            delete keys.Items(0);
    };
    try {
        for (const auto& def : keyboard.KeyDefs())
            keys.AddKey(def->Left(), def->Top(), def->LogicalNumber());
        for (int i = oldCount; i < keys.Count(); ++i) {
            TKey* key = keys.Items(i);
            for (int j = 0; j < oldCount; ++j) {
                if (keys.Items(j)->Number() == key->Number()) {
                    key->AssignData(*keys.Items(j));
                    break;
                }
            }
        }
    } catch (...) {
        destroyOld();
        throw;
    }
    destroyOld();
}

void TKBLayout::SetLayers(const TLayers& layers) {
    TUpdateLock lock(*this);
    layers_->Assign(layers);
    UpdateSelectedKeys();
}

void TKBLayout::SetKeyGroups(const TKeyGroups& groups) {
    keyGroups_->Assign(groups);
}

// The index is not range-checked: outside the layers nothing is selected and CurrentLayer raises
// an error.
void TKBLayout::SetLayerIndex(int index) {
    if (index == layerIndex_)
        return;
    layerIndex_ = index;
    UpdateSelectedKeys();
    NotifyChange();
}

TLayer* TKBLayout::CurrentLayer() const {
    if (layerIndex_ < 0 || layerIndex_ >= layers_->Count())
        throw EError(QStringLiteral("List index out of bounds (%1)").arg(layerIndex_));
    return layers_->Items(layerIndex_);
}

void TKBLayout::SetSelection(const TCellRect& selection) {
    if (selection == selection_)
        return;
    selection_ = selection;
    UpdateSelectedKeys();
    Changed();
}

void TKBLayout::UpdateSelectedKeys() {
    selectedKeys_.Clear();
    // A layout not bound yet, or a layer index out of range, selects nothing.
    if (layerIndex_ < 0 || layerIndex_ >= layers_->Count())
        return;
    const TKeys* keys = layers_->Items(layerIndex_)->Keys();
    for (int i = 0; i < keys->Count(); ++i) {
        if (keys->Items(i)->Contains(selection_))
            selectedKeys_.Add(keys->Items(i));
    }
}

void TKBLayout::ForgetKey(const TKey* key) {
    if (!destroying_)
        selectedKeys_.Remove(key);
}

// Cells count from 1 and both corners are inclusive, so a model 20 wide and 6 high gives
// (1,1)-(20,6).
void TKBLayout::SelectAll() {
    SetSelection({1, 1, ColCount(), RowCount()});
}

void TKBLayout::SelectKey(const TKey& key) {
    SetSelection({key.Col(), key.Row(), key.Col(), key.Row()});
}

// The layer index stays as it is: for a key of another layer, the key at the same cell of the
// current layer becomes selected.
void TKBLayout::SelectByID(int id) {
    if (const TKey* key = dynamic_cast<TKey*>(FindByID(id)))
        SelectKey(*key);
}

bool TKBLayout::HasMultiSelection() const {
    return selection_.Left != selection_.Right || selection_.Top != selection_.Bottom;
}

QString TKBLayout::SelectionText() const {
    if (!HasMultiSelection())
        return KeyCaption(selection_.Left, selection_.Top);
    return QStringLiteral("Buttons (%1,%2)-(%3,%4)")
        .arg(selection_.Left)
        .arg(selection_.Top)
        .arg(selection_.Right)
        .arg(selection_.Bottom);
}

// Works from the top-left cell of the selection, whatever the current layer. With a group starting
// at (2,1), selecting its cell (3,2) yields the picture of the key at (2,1).
TKeyPicture* TKBLayout::SelectedPicture() const {
    if (layers_->Count() == 0)
        return nullptr;
    const TLayer* layer = layers_->Items(0);
    const TKey* key = layer->FindKey(selection_.Left, selection_.Top);
    if (!key)
        return nullptr;
    if (const TKeyGroup* group = FindGroup(key->Col(), key->Row()))
        key = layer->KeyByPos(group->Left(), group->Top());
    return key->Picture();
}

// Tests the rectangle on each layer, because selectedKeys_ covers the current layer alone.
void TKBLayout::ClearSelectedKeys() {
    TUpdateLock lock(*this);
    for (int i = 0; i < layers_->Count(); ++i) {
        const TKeys* keys = layers_->Items(i)->Keys();
        for (int k = 0; k < keys->Count(); ++k) {
            if (keys->Items(k)->Contains(selection_))
                keys->Items(k)->Clear();
        }
    }
}

// An empty file name leaves the layout counting as modified, whatever the flag says.
void TKBLayout::MarkSaved(const QString& fileName) {
    ClearModified();
    fileName_ = fileName;
}

bool TKBLayout::IsValid() {
    int errorCount = 0;
    return Check(errorCount);
}

bool TKBLayout::Check(int& errorCount) {
    // Run before the tree check and kept in a variable, so that a failure in one check does not
    // suppress the messages of the other.
    const bool countsValid = CheckKeyLockCounts(errorCount);
    return TMComponent::Check(errorCount) && countsValid;
}

bool TKBLayout::CheckKeyLockCounts(int& errorCount) const {
    // Without a model there is nothing to compare with, and Keyboard() would throw, hence the
    // direct use of the pointer.
    if (!keyboard_)
        return true;
    bool valid = true;
    for (int i = 0; i < layers_->Count(); ++i) {
        const TKeyLock& keyLock = *layers_->Items(i)->KeyLock();
        if (keyLock.Count() == keyboard_->KeyPos())
            continue;
        ++errorCount;
        valid = false;
        TLogMessage::Instance().Write(
            QStringLiteral("%1: position count %2 differs from the keyboard model's %3")
                .arg(keyLock.GetPath())
                .arg(keyLock.Count())
                .arg(keyboard_->KeyPos()),
            ID(), keyLock.ID());
    }
    return valid;
}

int TKBLayout::FindText(const QString& text) {
    int count = 0;
    Find(text, count);
    return count;
}

int TKBLayout::ReplaceText(const QString& oldText, const QString& newText) {
    TUpdateLock lock(*this);
    int count = 0;
    Replace(oldText, newText, count);
    return count;
}

// UpdateKeyboard builds all layers from the same key definitions, so the first one is enough to
// ask.
bool TKBLayout::KeyExists(int col, int row) const {
    return layers_->Count() > 0 && layers_->Items(0)->FindKey(col, row) != nullptr;
}

void TKBLayout::AddLink(TKBLayoutLink* link) {
    links_.push_back(link);
}

void TKBLayout::RemoveLink(TKBLayoutLink* link) {
    std::erase(links_, link);
}

void TKBLayout::NotifyChange() {
    TMComponent::NotifyChange();
    // An observer may detach links, its own or others, while being called.
    const std::vector<TKBLayoutLink*> links = links_;
    // A link in the copy may have been destroyed meanwhile, so its pointer is looked up in the
    // current list before it is used. Links added during the pass are not called in it.
    for (TKBLayoutLink* link : links) {
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            link->DoChange();
    }
}

bool TKBLayout::SelectionIntersectsGroup() const {
    for (int i = 0; i < keyGroups_->Count(); ++i) {
        if (keyGroups_->Items(i)->Intersects(selection_))
            return true;
    }
    return false;
}

void TKBLayout::CheckGroupIntersection() const {
    if (SelectionIntersectsGroup())
        throw EError(QStringLiteral("Groups intersection"));
}

void TKBLayout::GroupSelection() {
    // Checked before adding, so that no cell gets a second group here.
    CheckGroupIntersection();
    keyGroups_->Add()->SetRect(selection_);
    Modify();
}

void TKBLayout::UngroupSelection() {
    bool removed = false;
    // Runs backwards because deleting a group shifts the ones after it. Touching a single cell of
    // a group is enough to remove it whole.
    for (int i = keyGroups_->Count() - 1; i >= 0; --i) {
        if (keyGroups_->Items(i)->Intersects(selection_)) {
            delete keyGroups_->Items(i);
            removed = true;
        }
    }
    if (removed)
        Modify();
}

void TKBLayout::ClearNonMacroCodes() {
    TUpdateLock lock(*this);
    for (int i = 0; i < layers_->Count(); ++i) {
        const TKeys* keys = layers_->Items(i)->Keys();
        for (int k = 0; k < keys->Count(); ++k) {
            TKey* key = keys->Items(k);
            if (key->KeyType() != ktMacros) {
                key->PressCodes()->Clear();
                key->ReleaseCodes()->Clear();
            }
        }
    }
}

void TKBLayout::UpdateMasterKeys() {
    for (int i = 0; i < layers_->Count(); ++i) {
        const TLayer* layer = layers_->Items(i);
        const TKeys* keys = layer->Keys();
        for (int k = 0; k < keys->Count(); ++k) {
            TKey* key = keys->Items(k);
            // Reset first, so that no reference from an earlier run survives a changed group. For
            // a group (2,1)-(3,2) the other three keys then refer to the key at (2,1), which
            // itself keeps null; if that key's type is ktNone, none of them refers to it.
            key->SetMasterKey(nullptr);
            const TKeyGroup* group = FindGroup(key->Col(), key->Row());
            if (!group)
                continue;
            TKey* master = layer->FindKey(group->Left(), group->Top());
            if (master && master != key && master->KeyType() != ktNone)
                key->SetMasterKey(master);
        }
    }
}

void TKBLayout::Assign(const TKBLayout& source) {
    if (&source == this)
        return;
    TUpdateLock lock(*this);
    // Raises an error when the source has no model, before any content here is replaced. It must
    // precede the layer copy, since binding rebuilds the keys.
    SetKeyboard(&source.Keyboard());
    fileName_ = source.fileName_;
    selection_ = source.selection_;
    layers_->Assign(*source.layers_);
    keyGroups_->Assign(*source.keyGroups_);
    // Uses the copied rectangle with this layout's own layer index, which is not copied.
    UpdateSelectedKeys();
}

// The binding stays, so SetKeyboard with the same model would return early; UpdateKeyboard is what
// brings the layers back.
void TKBLayout::Clear() {
    TUpdateLock lock(*this);
    layers_->Clear();
    keyGroups_->Clear();
    UpdateSelectedKeys();
}
