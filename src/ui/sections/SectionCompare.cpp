/*
 * Compares code actions, key locks and iButton keys by value. The list comparisons hand a per-item
 * comparison to one shared loop, and the per-item ones add the fields of their type to those of
 * the code action. TfmIButton::Write copies keys only when a difference is reported here, so an
 * edit to a field left out of these comparisons would be lost on OK.
 */
#include "ui/sections/SectionCompare.h"

#include "model/IButton.h"
#include "model/KeyLock.h"

namespace {

template <typename List, typename Same>
bool SameItems(const List& first, const List& second, Same same) {
    // Checked first because the loop indexes both lists by the first one's count. Items pair by
    // position: A, B against B, A is a difference.
    if (first.Count() != second.Count())
        return false;
    for (int i = 0; i < first.Count(); ++i) {
        if (!same(*first.Items(i), *second.Items(i)))
            return false;
    }
    return true;
}

} // namespace

bool SameCodeAction(const TCodeAction& first, const TCodeAction& second) {
    return first.Codes()->GetText() == second.Codes()->GetText() &&
           first.Codes()->GetBytes() == second.Codes()->GetBytes() &&
           first.Notes()->GetBytes() == second.Notes()->GetBytes();
}

bool SameKeyLock(const TKeyLock& first, const TKeyLock& second) {
    return SameItems(first, second, [](const TKeyPosition& a, const TKeyPosition& b) {
        return SameCodeAction(a, b) && a.PosType() == b.PosType() &&
               a.LockEnabled() == b.LockEnabled() && a.NcrEmulation() == b.NcrEmulation() &&
               a.NixdorfEmulation() == b.NixdorfEmulation();
    });
}

bool SameIButtonKey(const TIButtonKey& first, const TIButtonKey& second) {
    return SameCodeAction(first, second) && first.Number() == second.Number() &&
           first.Registered() == second.Registered() && first.CodeType() == second.CodeType();
}

bool SameIButtonKeys(const TIButtonKeys& first, const TIButtonKeys& second) {
    return SameItems(first, second, SameIButtonKey);
}
