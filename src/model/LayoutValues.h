#pragma once

#include "model/CellRect.h"
#include "model/Key.h"
#include "model/PictureStream.h"
#include "model/ScanCode.h"
#include "support/FontValue.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class TCodeAction;
class TIButton;
class TKeyLock;
class TMSR;
class TScrollWheel;

// The parts of a layout as plain values, each holding every field its model node holds, so
// that a layout given back its values is the layout it was. Equal values compare equal; a
// value is built from its node (`Of`), checked against one without building (`Matches`),
// and given back to one (`AssignTo`).

// Equal values shared or not, or both none.
template <class TValue>
bool SameValue(const std::shared_ptr<const TValue>& first,
               const std::shared_ptr<const TValue>& second) {
    return first == second || (first && second && *first == *second);
}

// A scan-code sequence, element by element as the model holds it.
struct TCodesValue {
    struct TCode {
        QString Text;
        QByteArray Code;
        QByteArray ScanCode;
        QByteArray MakeCode;
        QByteArray BreakCode;
        TCodeType Type = ctMake;
        bool operator==(const TCode&) const = default;
    };
    int MaxLength = 0;
    std::vector<TCode> Codes;

    static TCodesValue Of(const TScanCodes& codes);
    bool Matches(const TScanCodes& codes) const;
    void AssignTo(TScanCodes& codes) const;
    bool operator==(const TCodesValue&) const = default;
};

// A melody as its bytes: three a note, which is all a note holds.
bool NotesMatch(const QByteArray& bytes, const TNotes& notes);

// What a key cap shows.
struct TPictureValue {
    QString Text;
    TFontValue Font;
    TPicture Picture;
    quint8 TextOrientation = 0;
    quint32 BackgroundColor = 0;

    static TPictureValue Of(const TKeyPicture& picture);
    bool Matches(const TKeyPicture& picture) const;
    void AssignTo(TKeyPicture& picture) const;
    bool operator==(const TPictureValue&) const = default;
};

// A key. Its picture and codes are shared with the value of an earlier state while they do
// not change, so that a changed caption costs the caption.
struct TKeyValue {
    QString Text;
    int Col = 0;
    int Row = 0;
    int Number = 0;
    TKeyType KeyType = ktNone;
    bool RepeatKey = false;
    QByteArray Notes;
    std::shared_ptr<const TPictureValue> Picture;
    std::shared_ptr<const TCodesValue> PressCodes;
    std::shared_ptr<const TCodesValue> ReleaseCodes;

    // The parts of `previous` that the key still has are shared.
    static TKeyValue Of(const TKey& key, const TKeyValue* previous);
    bool Matches(const TKey& key) const;
    // Position and number included.
    void AssignTo(TKey& key) const;
    bool operator==(const TKeyValue& other) const;
};

// The sound and codes of a key lock position, an iButton key or a wheel action.
struct TActionValue {
    QByteArray Notes;
    TCodesValue Codes;

    static TActionValue Of(const TCodeAction& action);
    void AssignTo(TCodeAction& action) const;
    bool operator==(const TActionValue&) const = default;
};

struct TMSRValue {
    struct TTrack {
        bool Enabled = true;
        TCodesValue Prefix;
        TCodesValue Suffix;
        bool operator==(const TTrack&) const = default;
    };
    QByteArray Notes;
    std::vector<TTrack> Tracks;
    bool SendEnter = false;
    bool LockOnErr = false;
    bool LightIndication = true;

    static TMSRValue Of(const TMSR& msr);
    void AssignTo(TMSR& msr) const;
    bool operator==(const TMSRValue&) const = default;
};

struct TKeyLockValue {
    struct TPosition {
        TActionValue Action;
        quint8 PosType = 0;
        bool LockEnabled = false;
        bool NcrEmulation = false;
        bool NixdorfEmulation = false;
        bool operator==(const TPosition&) const = default;
    };
    std::vector<TPosition> Positions;

    static TKeyLockValue Of(const TKeyLock& keyLock);
    void AssignTo(TKeyLock& keyLock) const;
    bool operator==(const TKeyLockValue&) const = default;
};

struct TIButtonValue {
    struct TKey {
        TActionValue Action;
        QByteArray Number;
        bool Registered = true;
        quint8 CodeType = 0;
        bool operator==(const TKey&) const = default;
    };
    QByteArray Notes;
    bool SendCode = true;
    TCodesValue Prefix;
    TCodesValue Suffix;
    TKey DefKey;
    std::vector<TKey> RegKeys;

    static TIButtonValue Of(const TIButton& iButton);
    void AssignTo(TIButton& iButton) const;
    bool operator==(const TIButtonValue&) const = default;
};

struct TScrollWheelValue {
    TActionValue ScrollUp;
    TActionValue ScrollDown;
    TActionValue SingleClick;
    TActionValue DoubleClick;

    static TScrollWheelValue Of(const TScrollWheel& wheel);
    void AssignTo(TScrollWheel& wheel) const;
    bool operator==(const TScrollWheelValue&) const = default;
};
