/*
 * Each message is looked up in the code table, passed through the checks for Tab and releases,
 * then appended to the caller's list. The only state kept between calls is whether the last append
 * failed.
 */
#include "ui/editors/KeyRecorder.h"

#include "model/ScanCodes.h"
#include "support/Error.h"

namespace {

bool NameIs(const TScanCode& code, const char* name) {
    return code.Text().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

// Searches from the end, so the latest Enter that is not a raw code decides. After Enter down, A
// down, A up the result is true; once Enter up follows, it is false.
bool TKeyRecorder::EnterPressOpen(const TScanCodes& codes) {
    for (int i = codes.Count() - 1; i >= 0; --i) {
        const TScanCode& code = *codes.Items(i);
        if (code.CodeType() != ctRaw && NameIs(code, "ENTER"))
            return code.CodeType() == ctMake;
    }
    return false;
}

TKeyRecorder::TOutcome TKeyRecorder::Record(const TKeyMessage& message, int mode,
                                            TScanCodes& codes) {
    const TScanCode* code = table_.FindByMessage(message, mode);
    if (!code)
        return {};
    if (!table_.FindByScanCode(code->ScanCode(), code->CodeType()))
        return {TResult::Unknown, {}};
    if (NameIs(*code, "TAB"))
        return {TResult::Tab, {}};
    const bool release = code->CodeType() == ctBreak;
    if (release && NameIs(*code, "ENTER") && !EnterPressOpen(codes))
        return {TResult::Dropped, {}};
    if (release && failed_) {
        failed_ = false;
        return {TResult::Dropped, {}};
    }
    // Reaching this point clears an earlier failure, so a new press is tried again.
    failed_ = false;
    try {
        codes.AppendCopy(*code);
    } catch (const EError& error) {
        failed_ = true;
        return {TResult::Failed, error.Message()};
    }
    return {TResult::Recorded, {}};
}
