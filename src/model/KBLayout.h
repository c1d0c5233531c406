#pragma once

#include "model/CellRect.h"
#include "model/KeyGroups.h"
#include "model/KeyList.h"
#include "model/MComponent.h"

#include <QString>
#include <QtGlobal>
#include <vector>

class TKBLayoutLink;
class TKBLayouts;
class TKey;
class TKeyboard;
class TKeyPicture;
class TKeys;
class TLayer;
class TLayers;

// The root of a layout tree: layers and key groups built for one keyboard model, plus the
// editing state that the grid and the commands share (selection, current layer, file name)
// and the observers called on every change.
class TKBLayout : public TMComponent {
public:
    static constexpr quint16 DefaultVersion = 0x020A;

    explicit TKBLayout(TKBLayouts* owner = nullptr);
    ~TKBLayout() override;

    // The layout at or above node, or none.
    static TKBLayout* OfNode(const TMComponent* node);

    // Keyboard model. Keyboard() and the values read through it raise EError
    // "Keyboard is not assigned" while none is bound.
    TKeyboard& Keyboard() const;
    bool HasKeyboard() const { return keyboard_ != nullptr; }
    // Binds the layout to a model: adjusts the layer count and rebuilds every layer's keys,
    // keeping key content by logical number.
    void SetKeyboard(TKeyboard* keyboard);
    void UpdateKeyboard();
    int ColCount() const;
    int RowCount() const;
    int KeyboardID() const;
    bool HasReader() const;
    // Recreates keys from the model's key definitions, keeping the content of the old key
    // with the same logical number.
    static void RebuildKeys(TKeys& keys, const TKeyboard& keyboard);

    TLayers* Layers() const { return layers_; }
    void SetLayers(const TLayers& layers);
    TKeyGroups* KeyGroups() const { return keyGroups_; }
    void SetKeyGroups(const TKeyGroups& groups);

    int LayerIndex() const { return layerIndex_; }
    // Notifies the observers even inside an update; marks nothing modified.
    void SetLayerIndex(int index);
    // Raises EError when the layer index lies outside the layers.
    TLayer* CurrentLayer() const;

    const TCellRect& Selection() const { return selection_; }
    // Notifies the observers on a real change; marks nothing modified.
    void SetSelection(const TCellRect& selection);
    // Keys of the current layer inside the selection.
    const TKeyList& SelectedKeys() const { return selectedKeys_; }
    void SelectAll();
    void SelectKey(const TKey& key);
    // Selects the key with that identifier; anything else is ignored.
    void SelectByID(int id);
    bool HasMultiSelection() const;
    QString SelectionText() const;
    // Picture of the selected key on the first layer, or of its group's top-left key.
    TKeyPicture* SelectedPicture() const;
    // Clears the keys inside the selection on every layer.
    void ClearSelectedKeys();

    const QString& FileName() const { return fileName_; }
    void MarkSaved(const QString& fileName);
    // A layout never saved counts as modified.
    bool IsModified() const { return fileName_.isEmpty() || Modified(); }

    // Key slots per layer in the binary images.
    int KeyCount() const { return keyCount_; }
    void SetKeyCount(int keyCount) { keyCount_ = keyCount; }
    // Keyboard program version the binary image is built for (major in the high byte).
    quint16 ProgramVersion() const { return programVersion_; }
    void SetProgramVersion(quint16 version) { programVersion_ = version; }
    // Layout data version word.
    quint16 Version() const { return version_; }
    void SetVersion(quint16 version) { version_ = version; }

    bool IsValid();
    int FindText(const QString& text);
    int ReplaceText(const QString& oldText, const QString& newText);
    bool KeyExists(int col, int row) const;

    void AddLink(TKBLayoutLink* link);
    void RemoveLink(TKBLayoutLink* link);
    int LinkCount() const { return static_cast<int>(links_.size()); }

    TKeyGroup* FindGroup(int col, int row) const { return keyGroups_->FindGroup(col, row); }
    bool SelectionIntersectsGroup() const;
    // Raises EError "Groups intersection" when a group meets the selection.
    void CheckGroupIntersection() const;
    void GroupSelection();
    void UngroupSelection();
    // Empties the codes of every key that is not a macro.
    void ClearNonMacroCodes();
    // Points every grouped key at the group's top-left key of its layer, when that key is
    // assigned; the binary formats then store such keys as references.
    void UpdateMasterKeys();

    // Deep copy of the model binding, file name, selection, layers and groups.
    void Assign(const TKBLayout& source);

    bool IsLayoutRoot() const override { return true; }
    // Also names every key lock whose position count differs from the model's: a keyboard
    // gets the model's count, dropping positions beyond it.
    bool Check(int& errorCount) override;
    void NotifyChange() override;
    // Destroys the layers and the groups; binding, file name and selection stay.
    void Clear() override;

    // Called by a key being destroyed, so that the selection never refers to it.
    void ForgetKey(const TKey* key);
    // Selects the keys inside the selection again, after keys were replaced.
    void UpdateSelectedKeys();
    bool CheckKeyLockCounts(int& errorCount) const;

private:
    std::vector<TKBLayoutLink*> links_;
    TLayers* layers_;
    QString fileName_;
    int keyCount_ = 0;
    TCellRect selection_;
    TKeyGroups* keyGroups_;
    TKeyList selectedKeys_;
    TKeyboard* keyboard_ = nullptr;
    quint16 programVersion_ = 0;
    int layerIndex_ = 0;
    quint16 version_ = DefaultVersion;
    TKBLayouts* layouts_;
    bool destroying_ = false;
};
