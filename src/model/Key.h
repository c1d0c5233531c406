#pragma once

#include "model/CellRect.h"
#include "model/KeyPicture.h"
#include "model/MComponent.h"
#include "model/Notes.h"
#include "model/ScanCodes.h"

#include <QString>
#include <QtGlobal>

// What a key does. The key dialog lists the assignable types at value - 1.
enum TKeyType : quint8 {
    ktNone = 0,
    ktMacros = 1,
    ktGoUp = 2,
    ktGoDown = 3,
    ktGo1 = 4,
    ktGo2 = 5,
    ktGo3 = 6,
    ktGo4 = 7,
    ktTemp1 = 8,
    ktTemp2 = 9,
    ktTemp3 = 10,
    ktTemp4 = 11,
};

// "Button (3, 2)": how keys and single selected cells are named.
QString KeyCaption(int col, int row);

// One key of a layer: the codes sent on press and release, or a layer switch, with its
// sound, key cap picture and a free-form note. Only the key type setter and Clear mark the
// key modified; the other plain fields are assigned silently.
class TKey : public TMComponent {
public:
    explicit TKey(TMComponent* owner = nullptr);
    ~TKey() override;

    const QString& Text() const { return text_; }
    void SetText(const QString& text) { text_ = text; }
    int Col() const { return col_; }
    void SetCol(int col) { col_ = col; }
    int Row() const { return row_; }
    void SetRow(int row) { row_ = row; }
    // Logical number from the keyboard model: carries content across model changes.
    int Number() const { return number_; }
    void SetNumber(int number) { number_ = number; }
    bool Pressed() const { return pressed_; }
    void SetPressed(bool pressed) { pressed_ = pressed; }
    // Key of the same layer whose data a binary image stores for this one (scratch value
    // of the binary formats, valid right after they ran).
    TKey* MasterKey() const { return masterKey_; }
    void SetMasterKey(TKey* key) { masterKey_ = key; }
    TKeyType KeyType() const { return keyType_; }
    void SetKeyType(TKeyType keyType);
    bool RepeatKey() const { return repeatKey_; }
    void SetRepeatKey(bool repeat) { repeatKey_ = repeat; }
    int LayerNo() const { return layerNo_; }
    void SetLayerNo(int layerNo) { layerNo_ = layerNo; }
    quint16 Address() const { return address_; }
    void SetAddress(quint16 address) { address_ = address; }

    TNotes* Notes() const { return notes_; }
    TKeyPicture* Picture() const { return picture_; }
    TPressCodes* PressCodes() const { return pressCodes_; }
    TReleaseCodes* ReleaseCodes() const { return releaseCodes_; }
    // Assigning a part copies the source into the key's own object.
    void SetNotes(const TNotes& notes) { notes_->Assign(notes); }
    void SetPicture(const TKeyPicture& picture) { picture_->Assign(picture); }
    void SetPressCodes(const TScanCodes& codes) { pressCodes_->Assign(codes); }
    void SetReleaseCodes(const TScanCodes& codes) { releaseCodes_->Assign(codes); }

    bool Contains(const TCellRect& rect) const { return rect.Contains(col_, row_); }

    // Copies what the key sends and shows; not its position, number or scratch values.
    void AssignData(const TKey& source);
    void Assign(const TKey& source);

    // Keeps position, number and scratch values; empties everything else.
    void Clear() override;
    QString GetCaption() const override { return KeyCaption(col_, row_); }
    // Checks press codes followed by release codes as one sequence.
    bool Check(int& errorCount) override;

private:
    QString text_;
    int col_ = 0;
    int row_ = 0;
    TNotes* notes_;
    int number_ = 0;
    bool pressed_ = false;
    TKey* masterKey_ = nullptr;
    TKeyType keyType_ = ktNone;
    bool repeatKey_ = false;
    TKeyPicture* picture_;
    TPressCodes* pressCodes_;
    TReleaseCodes* releaseCodes_;
    int layerNo_ = 0;
    quint16 address_ = 0;
};
