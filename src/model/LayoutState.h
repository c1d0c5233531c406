#pragma once

#include "model/CellRect.h"
#include "model/LayoutValues.h"

#include <QSet>
#include <memory>
#include <vector>

class TKBLayout;
class TKeyboard;
class TLayer;

// One state of a layout, kept to go back to: its model binding, the positions of the model's
// keys (the test layout rewrites them), every key and section of every layer as values, the
// key groups and the selection. Each key, each part of a key, each section and each layer is
// shared with the state taken before while it is unchanged, so that a long history of a large
// layout costs little more than its changes.
class TLayoutState {
public:
    TLayoutState() = default;

    // The layout as it is now; what equals `previous` is shared with it.
    static TLayoutState Take(const TKBLayout& layout, const TLayoutState* previous = nullptr);

    bool IsEmpty() const { return keyboard_ == nullptr; }
    const TCellRect& Selection() const { return selection_; }
    // Equal layouts apart from the selection and the model's key positions: those belong to
    // the model, which every layout of it shares.
    bool SameContent(const TLayoutState& other) const;
    // Both states have the same model with its keys in other positions.
    bool MovedPlaces(const TLayoutState& other) const;
    // Takes the model's key positions as they are now: another layout of the same model may
    // have moved them.
    void RenewPlaces();

    // Gives the layout this state inside one update: its model, layers, keys, sections, groups
    // and selection; the model's key positions too when `withPlaces`. File name, key count,
    // versions and current layer stay (the layer only while it exists).
    void Restore(TKBLayout& layout, bool withPlaces) const;

    // Memory held by states, each shared value counted once.
    class TFootprint {
    public:
        void Add(const TLayoutState& state);
        qint64 Bytes() const { return bytes_; }

    private:
        bool First(const void* data);
        void AddCodes(const TCodesValue& codes);
        void AddBytes(const QByteArray& bytes);
        void AddText(const QString& text);

        QSet<const void*> seen_;
        qint64 bytes_ = 0;
    };

private:
    struct TPlace {
        int Left;
        int Top;
        int Number;
        bool operator==(const TPlace&) const = default;
    };
    using TPlaces = std::vector<TPlace>;
    struct TLayerValue {
        std::vector<std::shared_ptr<const TKeyValue>> Keys;
        std::shared_ptr<const TMSRValue> MSR;
        std::shared_ptr<const TKeyLockValue> KeyLock;
        std::shared_ptr<const TIButtonValue> IButton;
        std::shared_ptr<const TScrollWheelValue> ScrollWheel;
        bool operator==(const TLayerValue& other) const;
    };
    using TGroups = std::vector<TCellRect>;

    static std::shared_ptr<const TPlaces> PlacesOf(const TKeyboard& keyboard,
                                                   const std::shared_ptr<const TPlaces>& previous);
    static std::shared_ptr<const TLayerValue>
    LayerOf(const TLayer& layer, const std::shared_ptr<const TLayerValue>& previous);
    void RestorePlaces() const;
    static void RestoreLayer(const TLayerValue& value, TLayer& layer);

    TKeyboard* keyboard_ = nullptr;
    std::shared_ptr<const TPlaces> places_;
    std::vector<std::shared_ptr<const TLayerValue>> layers_;
    std::shared_ptr<const TGroups> groups_;
    TCellRect selection_;
};
