#pragma once

#include "model/CodeAction.h"

#include <QtGlobal>

// One action of the scroll wheel: a sound and the codes sent.
class TWheelItem : public TCodeAction {
public:
    explicit TWheelItem(TMComponent* owner = nullptr) : TCodeAction(owner) {}

    bool IsEmpty() const { return Notes()->IsEmpty() && Codes()->IsEmpty(); }
    void Clear() override;
    void Assign(const TWheelItem& source);
};

// The scroll wheel section of a layer with its four actions.
class TScrollWheel : public TMComponent {
public:
    explicit TScrollWheel(TMComponent* owner = nullptr);

    // Where the binary writers put this section's data; not copied.
    quint16 Address() const { return address_; }
    void SetAddress(quint16 address) { address_ = address; }
    TWheelItem* ScrollUp() const { return scrollUp_; }
    TWheelItem* ScrollDown() const { return scrollDown_; }
    TWheelItem* SingleClick() const { return singleClick_; }
    TWheelItem* DoubleClick() const { return doubleClick_; }

    bool IsEmpty() const;
    void Clear() override;
    void Assign(const TScrollWheel& source);

private:
    quint16 address_ = 0;
    TWheelItem* scrollUp_;
    TWheelItem* scrollDown_;
    TWheelItem* singleClick_;
    TWheelItem* doubleClick_;
};
