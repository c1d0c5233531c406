#pragma once

#include "model/MComponent.h"
#include "model/Notes.h"
#include "model/ScanCodes.h"

// Base of the sections that play a sound and send codes (key lock positions, iButton keys,
// wheel actions). Children in the order Notes, Codes; the check looks at the codes only.
class TCodeAction : public TMComponent {
public:
    TNotes* Notes() const { return notes_; }
    TScanCodes* Codes() const { return codes_; }

    bool Check(int& errorCount) override { return codes_->CheckSequence(errorCount); }

protected:
    explicit TCodeAction(TMComponent* owner)
        : TMComponent(owner), notes_(new TNotes(this)), codes_(new TScanCodes(this)) {}

private:
    TNotes* notes_;
    TScanCodes* codes_;
};
