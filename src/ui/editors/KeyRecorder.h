#pragma once

#include "model/CodeTable.h"

#include <QString>

class TScanCodes;

// Recording modes of the scan-code editor: which keyboard messages become codes.
enum TRecordMode {
    rmPress = 1,   // key down: press codes
    rmRelease = 2, // key up: release codes
    rmBoth = 3,
};

// Turns keyboard messages of the PC keyboard into codes appended to a list, through the code
// table's FindByMessage. Tab is left to move the focus, a release of Enter is taken only
// after a recorded press of Enter (so the key that opened the editor adds nothing), and after
// a failed append the next release is dropped with the press it belongs to.
class TKeyRecorder {
public:
    enum class TResult {
        Ignored,  // not a message the mode takes (auto-repeat, the other direction)
        Recorded, // appended to the list
        Tab,      // the Tab key: not recorded, it moves the focus
        Dropped,  // a lone Enter release or the release after a failure
        Unknown,  // a key no code table knows: nothing recorded
        Failed,   // the append failed; Error says why
    };
    struct TOutcome {
        TResult Result = TResult::Ignored;
        QString Error;
    };

    explicit TKeyRecorder(const TCodeTable& table) : table_(table) {}

    TOutcome Record(const TKeyMessage& message, int mode, TScanCodes& codes);
    bool Failed() const { return failed_; }

private:
    static bool EnterPressOpen(const TScanCodes& codes);

    const TCodeTable& table_;
    bool failed_ = false;
};
