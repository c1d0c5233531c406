/*
 * Models iButton keys, the list of registered ones, and the reader section that combines them with
 * a prefix, a suffix and a default key. Numbers are compared in SetNumber, which searches the
 * owning list through FindRegistered; hexadecimal input and Assign both pass through it. The
 * reader creates its parts once in its constructor, so Assign copies content into the existing
 * objects.
 */
#include "model/IButton.h"

#include "model/AssignCopies.h"
#include "support/HexText.h"
#include "support/ParserError.h"

void TIButtonKey::SetNumber(const QByteArray& number) {
    if (number == number_)
        return;
    // Only keys of the registered list must differ; the reader's default key is not in it.
    if (const auto* list = dynamic_cast<const TIButtonKeys*>(Owner())) {
        // Two freshly added keys may both hold the empty number, because the check runs only when
        // a number changes.
        const TIButtonKey* found = list->FindRegistered(number);
        if (found && found != this)
            throw EParserError(
                QStringLiteral("IButton key with code %1 already exists!").arg(found->NumberHex()));
    }
    number_ = number;
}

QString TIButtonKey::NumberHex() const {
    return BytesToHex(number_);
}

void TIButtonKey::SetNumberHex(const QString& text) {
    SetNumber(HexToBytes(text));
}

QString TIButtonKey::KeyName() const {
    return registered_ ? NumberHex() : QStringLiteral("Unregistered");
}

void TIButtonKey::DeleteKey() {
    // Only keys of the registered list may go: the reader owns its default key for good.
    if (!registered_ || !dynamic_cast<const TIButtonKeys*>(Owner()))
        throw EError(QStringLiteral("Registered IButton key cannot be deleted"));
    delete this;
}

// A registered key never counts as empty, even with no number and no codes.
bool TIButtonKey::IsEmpty() const {
    return number_.isEmpty() && !registered_ && Codes()->IsEmpty();
}

// Empties the number directly, so no duplicate check can throw, and drops the registered mark, so
// FindRegistered passes over the key from then on.
void TIButtonKey::Clear() {
    number_.clear();
    registered_ = false;
    Notes()->Clear();
    Codes()->Clear();
}

void TIButtonKey::Assign(const TIButtonKey& source) {
    Notes()->Assign(*source.Notes());
    Codes()->Assign(*source.Codes());
    SetNumber(source.number_);
    codeType_ = source.codeType_;
    registered_ = source.registered_;
}

TIButtonKey* TIButtonKeys::FindRegistered(const QByteArray& number) const {
    for (int i = 0; i < Count(); ++i) {
        TIButtonKey* key = Items(i);
        if (key->Registered() && key->Number() == number)
            return key;
    }
    return nullptr;
}

void TIButtonKeys::Assign(const TIButtonKeys& source) {
    AssignCopies(*this, source);
}

TIButton::TIButton(TMComponent* owner)
    : TMComponent(owner), notes_(new TNotes(this)), prefix_(new TScanCodes(this)),
      suffix_(new TScanCodes(this)), defKey_(new TIButtonKey(this)),
      regKeys_(new TIButtonKeys(this)) {
    SetCaption(QStringLiteral("IButton reader"));
    // Keys start out registered; without this reset a new reader's IsEmpty and IsDefault would
    // both be false.
    defKey_->SetRegistered(false);
}

bool TIButton::IsEmpty() const {
    return notes_->IsEmpty() && prefix_->IsEmpty() && suffix_->IsEmpty() && defKey_->IsEmpty() &&
           regKeys_->IsEmpty();
}

bool TIButton::IsDefault() const {
    return IsEmpty() && sendCode_ && defKey_->CodeType() == ctNone && defKey_->Notes()->IsEmpty();
}

bool TIButton::Check(int& errorCount) {
    return prefix_->CheckSequence(errorCount) && suffix_->CheckSequence(errorCount);
}

void TIButton::Clear() {
    TMComponent::Clear(); // sound, prefix, suffix, default key, registered keys
    // A cleared reader is thus empty but not default, since a new one starts with this flag true.
    sendCode_ = false;
}

void TIButton::Assign(const TIButton& source) {
    if (&source == this)
        return;
    notes_->Assign(*source.notes_);
    defKey_->Assign(*source.defKey_);
    prefix_->Assign(*source.prefix_);
    suffix_->Assign(*source.suffix_);
    regKeys_->Assign(*source.regKeys_);
    sendCode_ = source.sendCode_;
}
