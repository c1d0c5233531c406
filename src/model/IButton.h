#pragma once

#include "model/CodeAction.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

enum TIButtonKeyType : quint8 {
    ctNone = 0, // send the key's codes
    ctGo1 = 1,  // switch to layer 1 .. 4
    ctGo2 = 2,
    ctGo3 = 3,
    ctGo4 = 4,
};

// An iButton key: its identification bytes and what it does. The reader's default key
// (Registered false) acts for every key that is not in the list.
class TIButtonKey : public TCodeAction {
public:
    explicit TIButtonKey(TMComponent* owner = nullptr) : TCodeAction(owner) {}

    const QByteArray& Number() const { return number_; }
    // Raises EParserError when another registered key of the same list has the number.
    void SetNumber(const QByteArray& number);
    // Upper-case hexadecimal digits without separators.
    QString NumberHex() const;
    void SetNumberHex(const QString& text);
    bool Registered() const { return registered_; }
    void SetRegistered(bool registered) { registered_ = registered; }
    TIButtonKeyType CodeType() const { return codeType_; }
    void SetCodeType(TIButtonKeyType codeType) { codeType_ = codeType; }

    // The number, or "Unregistered" for the default key.
    QString KeyName() const;
    // Destroys this key; the caller must not use it afterwards.
    void DeleteKey();
    // The sound is not considered.
    bool IsEmpty() const;
    // Keeps the code type.
    void Clear() override;
    void Assign(const TIButtonKey& source);

private:
    QByteArray number_;
    bool registered_ = true;
    TIButtonKeyType codeType_ = ctNone;
};

class TIButtonKeys : public TMComponent {
public:
    explicit TIButtonKeys(TMComponent* owner = nullptr) : TMComponent(owner) {}

    TIButtonKey* Items(int index) const {
        return static_cast<TIButtonKey*>(TMComponent::Items(index));
    }
    TIButtonKey* Add() { return new TIButtonKey(this); }
    // The first registered key with exactly these bytes, or none.
    TIButtonKey* FindRegistered(const QByteArray& number) const;
    bool IsEmpty() const { return Count() == 0; }
    void Clear() override { DestroyChildren(); }
    void Assign(const TIButtonKeys& source);
};

// The iButton (touch memory) reader section of a layer.
class TIButton : public TMComponent {
public:
    explicit TIButton(TMComponent* owner = nullptr);

    TNotes* Notes() const { return notes_; }
    // True: send the key's data between prefix and suffix; false: act on the matching
    // registered key, or on the default key for an unknown one.
    bool SendCode() const { return sendCode_; }
    void SetSendCode(bool sendCode) { sendCode_ = sendCode; }
    TScanCodes* Prefix() const { return prefix_; }
    TScanCodes* Suffix() const { return suffix_; }
    TIButtonKey* DefKey() const { return defKey_; }
    TIButtonKeys* RegKeys() const { return regKeys_; }
    // Where the binary writers put this section's data; not copied.
    quint16 Address() const { return address_; }
    void SetAddress(quint16 address) { address_ = address; }

    // SendCode is not considered.
    bool IsEmpty() const;
    // Every field as in a new section: empty, sending the key data, and a default key that
    // sends its codes without a sound.
    bool IsDefault() const;
    // The suffix is checked only when the prefix passes; the keys are not checked.
    bool Check(int& errorCount) override;
    void Clear() override;
    void Assign(const TIButton& source);

private:
    TNotes* notes_;
    bool sendCode_ = true;
    TScanCodes* prefix_;
    TScanCodes* suffix_;
    TIButtonKey* defKey_;
    TIButtonKeys* regKeys_;
    quint16 address_ = 0;
};
