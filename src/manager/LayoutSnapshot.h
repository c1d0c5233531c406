#pragma once

#include <QByteArray>
#include <QSet>
#include <memory>
#include <vector>

class TKBLayout;
class TKeyboard;
class TKeyboardManager;
class TScanCodes;

// One state of a layout, kept to go back to: the XML layout text cut into pieces at keys and
// picture data, each piece shared with the snapshot taken before it when its bytes did not
// change, so that a long history of a large layout costs little more than its changes. The
// key positions of the layout's model go with it, since the test layout rewrites them, and
// so do the codes that keys other than macros keep (the XML reader drops those).
class TLayoutSnapshot {
public:
    TLayoutSnapshot() = default;

    // The layout as it is now; pieces equal to those of `previous` share its bytes.
    static TLayoutSnapshot Take(TKeyboardManager& manager, TKBLayout& layout,
                                const TLayoutSnapshot* previous = nullptr);

    bool IsEmpty() const { return pieces_.empty(); }
    // The whole XML layout text.
    QByteArray Text() const;
    // Equal layouts apart from the selection, which the first piece carries.
    bool SameContent(const TLayoutSnapshot& other) const;

    // Gives the layout this state (its model, key positions, keys, sections, groups and
    // selection) inside one update. File name, key count and program version stay.
    void Restore(TKeyboardManager& manager, TKBLayout& layout) const;

    // Memory held by snapshots, each shared buffer counted once.
    class TFootprint {
    public:
        void Add(const TLayoutSnapshot& snapshot);
        qint64 Bytes() const { return bytes_; }

    private:
        bool First(const void* data);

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
    struct TKeptCodes {
        int Layer;
        int Col;
        int Row;
        std::shared_ptr<const TScanCodes> Press;
        std::shared_ptr<const TScanCodes> Release;
    };
    using TKeptCodesList = std::vector<TKeptCodes>;

    static std::shared_ptr<const TPlaces> PlacesOf(const TKeyboard& keyboard,
                                                   const TLayoutSnapshot* previous);
    void RestorePlaces() const;
    static std::shared_ptr<const TKeptCodesList> KeptCodesOf(const TKBLayout& layout);
    void RestoreKeptCodes(TKBLayout& layout) const;

    std::vector<QByteArray> pieces_;
    TKeyboard* keyboard_ = nullptr;
    std::shared_ptr<const TPlaces> places_;
    std::shared_ptr<const TKeptCodesList> keptCodes_; // none when no such key holds codes
};
