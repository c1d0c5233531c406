/*
 * Creates a key with its parts and copies, clears and checks its content. AssignData carries the
 * content alone, which lets a layout rebuild its keys for another model; Assign adds position and
 * number. A dying key finds its layout through the chain of owners and has itself removed from the
 * selection.
 */
#include "model/Key.h"

#include "model/KBLayout.h"

#include <memory>

QString KeyCaption(int col, int row) {
    return QStringLiteral("Button (%1, %2)").arg(col).arg(row);
}

TKey::TKey(TMComponent* owner)
    : TMComponent(owner), notes_(new TNotes(this, QStringLiteral("Sound"))),
      picture_(new TKeyPicture(this)), pressCodes_(new TPressCodes(this)),
      releaseCodes_(new TReleaseCodes(this)) {
    picture_->SetCaption(QStringLiteral("Picture"));
    pressCodes_->SetCaption(QStringLiteral("Press scancodes"));
    releaseCodes_->SetCaption(QStringLiteral("Release scancodes"));
}

TKey::~TKey() {
    // The layout's selection refers to keys it does not own.
    if (TKBLayout* layout = TKBLayout::OfNode(this))
        layout->ForgetKey(this);
}

void TKey::SetKeyType(TKeyType keyType) {
    keyType_ = keyType;
    Modify();
}

void TKey::AssignData(const TKey& source) {
    if (&source == this)
        return;
    text_ = source.text_;
    notes_->Assign(*source.notes_);
    SetKeyType(source.keyType_);
    picture_->Assign(*source.picture_);
    repeatKey_ = source.repeatKey_;
    pressCodes_->Assign(*source.pressCodes_);
    releaseCodes_->Assign(*source.releaseCodes_);
}

void TKey::Assign(const TKey& source) {
    row_ = source.row_;
    col_ = source.col_;
    number_ = source.number_;
    AssignData(source);
}

void TKey::Clear() {
    text_.clear();
    pressed_ = false;
    repeatKey_ = false;
    SetKeyType(ktNone);
    TMComponent::Clear();
    Modify();
}

// The joined sequence is a temporary child of the key; the unique_ptr removes it on every way out,
// exceptions included.
bool TKey::Check(int& errorCount) {
    // Owned by the key so that the messages name the key.
    const std::unique_ptr<TScanCodes> sequence(new TScanCodes(this));
    // The length limit once for the whole sequence rather than once per appended code.
    sequence->CheckLength(pressCodes_->GetBytes() + releaseCodes_->GetBytes());
    // Lifts the limit for the appends, as the total was checked just above: 10 press and 6 release
    // bytes count as 16.
    sequence->SetMaxLength(0);
    sequence->AppendCopies(*pressCodes_);
    sequence->AppendCopies(*releaseCodes_);
    return sequence->CheckSequence(errorCount);
}
