#pragma once

#include <QString>
#include <vector>

class TKBLayout;
class TKBLayoutFormat;

// One kind of setting that a format does not keep, and how many places of a layout hold it.
struct TFormatLoss {
    enum TKind {
        lkCodesOfNonMacroKeys,
        lkPictures,
        lkKeyNotes,
        lkUnassignedKeyData,
        lkGroupedKeyData,
        lkReaderWithoutModelReader,
        lkTracksModelLacks,
        lkKeyLockPositionsBeyondModel,
        lkCodesOfSwitchingPositions,
        lkIButtonSection,
        lkIButtonKeysInSendMode,
        lkIButtonDefaultKeyInSendMode,
        lkIButtonSendingInSearchMode,
        lkIButtonDefaultKeyNumber,
        lkScrollWheelSection,
    };

    TKind Kind;
    int Count; // keys, tracks, positions or sections

    // One line, "2 keys lose their picture or caption", in the user's language when a
    // translation is installed.
    QString Text() const;

    bool operator==(const TFormatLoss&) const = default;
};

// What writing the layout in the format and reading it back would lose, one entry per kind
// that occurs, in the order of the kinds. Empty when the format keeps everything the layout
// holds.
std::vector<TFormatLoss> FormatLosses(const TKBLayoutFormat& format, const TKBLayout& layout);
