/*
 * Holds a scan-code sequence and converts it between text, bytes and caption form. Text tokens and
 * byte runs are resolved to entries of the merged code table, and their copies enter the list
 * through AppendCopy, which enforces the length limit. The checks pair releases with earlier
 * presses by scan code and report what is left over to the log. Raw elements name no key, so
 * pairing passes over them.
 */
#include "model/ScanCodes.h"

#include "model/CodeTable.h"
#include "model/LogMessage.h"
#include "support/Error.h"

#include <algorithm>
#include <vector>

namespace {

using TOpenPresses = std::vector<const TScanCode*>;

// The first open press of the key that element releases, or end().
TOpenPresses::iterator FindPress(TOpenPresses& open, const TScanCode& element) {
    // Searches from the oldest press and compares the key's identity, not the bytes sent, which
    // may differ between press and release.
    return std::find_if(open.begin(), open.end(), [&element](const TScanCode* press) {
        return press->ScanCode() == element.ScanCode();
    });
}

// Pairs every release with the first open press of its key, raw codes aside. Calls
// unmatched for each release that has no open press; returns the presses left open.
template <class F> TOpenPresses MatchPresses(const TScanCodes& codes, F&& unmatched) {
    // Points into codes, so neither the callback nor the caller may change that list while using
    // the result. For "+A +B -A" the release removes A and B is returned as open.
    TOpenPresses open;
    for (int i = 0; i < codes.Count(); ++i) {
        const TScanCode* element = codes.Items(i);
        if (element->CodeType() == ctMake) {
            open.push_back(element);
        } else if (element->CodeType() == ctBreak) {
            const auto press = FindPress(open, *element);
            if (press != open.end())
                open.erase(press);
            else
                unmatched(*element);
        }
    }
    return open;
}

} // namespace

void TScanCodes::Assign(const TScanCodes& source) {
    if (&source == this)
        return;
    Clear();
    AppendCopies(source);
}

void TScanCodes::AppendCopies(const TScanCodes& source) {
    const int count = source.Count(); // fixed first: source may be this list
    // Room for all copies up front also means that no append moves the elements while source is
    // this same list.
    codes_.reserve(codes_.size() + size_t(count));
    for (int i = 0; i < count; ++i)
        AppendCopy(*source.Items(i));
}

void TScanCodes::AppendCopy(const TScanCode& source) {
    // Checked before the append, so a refused element leaves the list as it was.
    CheckLength(source.Code());
    codes_.push_back(source);
}

QString TScanCodes::GetText() const {
    QString text;
    text.reserve(Count() * 6); // a sign, a short key name and a space
    for (int i = 0; i < Count(); ++i) {
        if (i > 0)
            text += u' ';
        Items(i)->AppendText(text);
    }
    return text;
}

void TScanCodes::SetText(const QString& text) {
    // An exact comparison: equal text returns without a call to Modify, while one extra blank is
    // enough to parse again.
    if (text == GetText())
        return;
    // Parsed aside first, so that an invalid text leaves the list as it was.
    TScanCodes parsed;
    // The temporary list needs this list's limit, or it would apply the default one.
    parsed.SetMaxLength(maxLength_);
    parsed.ParseText(text);
    // Only the elements move over; owner and length limit stay those of this list.
    codes_ = std::move(parsed.codes_);
    Modify();
}

void TScanCodes::ValidateText(const QString& text) const {
    // Parsing into a scratch list makes validity a matter of exceptions: returning normally means
    // the text is valid and within the limit.
    TScanCodes scratch;
    scratch.SetMaxLength(maxLength_);
    scratch.ParseText(text);
}

void TScanCodes::ParseText(const QString& text) {
    // Empties the list before parsing, so a bad token raises with the earlier tokens already
    // stored. SetText avoids that by parsing into another list.
    Clear();
    for (const QStringView token : QStringView(text).tokenize(u' ', Qt::SkipEmptyParts))
        AddToken(token);
}

void TScanCodes::AddToken(QStringView token) {
    AppendCopy(FindToken(token));
}

const TScanCode& TScanCodes::FindToken(QStringView token) {
    TCodeType kind;
    if (token.startsWith(u'+'))
        kind = ctMake;
    else if (token.startsWith(u'-'))
        kind = ctBreak;
    else
        throw EError(QStringLiteral("Invalid code, \"%1\"").arg(token));
    return MergedCodeTable().FindByName(token.sliced(1), kind);
}

QByteArray TScanCodes::GetBytes() const {
    QByteArray bytes;
    for (int i = 0; i < Count(); ++i)
        bytes += Items(i)->Code();
    return bytes;
}

void TScanCodes::AddBytes(const QByteArray& bytes) {
    // TakeCode eats a working copy from the front. It removes at least one byte on each success,
    // so the loop ends.
    QByteArray rest = bytes;
    TScanCode spare;
    while (TakeCode(spare, rest))
        AppendCopy(spare);
}

bool TScanCodes::TakeCode(TScanCode& element, QByteArray& rest) {
    if (rest.isEmpty())
        return false;
    const TCodeTable& table = MergedCodeTable();
    // Bounded by the bytes left as well, since first(length) must not reach past them.
    const qsizetype longest = std::min<qsizetype>(rest.size(), table.MaxCodeLength());
    // Shortest match first: codes are decoded greedily from the left.
    for (qsizetype length = 1; length <= longest; ++length) {
        // With table entries 12 and 12 34, the bytes 12 34 would yield the first entry, and 34
        // would be decoded on its own.
        if (const TScanCode* entry = table.FindByCode(rest.first(length))) {
            element = *entry;
            rest.remove(0, length);
            return true;
        }
    }
    // No later starting point is tried: known codes further on also go into this one raw element.
    element.SetRaw(rest);
    rest.clear();
    return true;
}

void TScanCodes::AddWord(quint16 word) {
    // High byte first, with zero bytes dropped: 0xE012 gives E0 12, 0x0012 gives 12, and 0 adds
    // nothing.
    QByteArray bytes;
    if (const auto high = static_cast<char>(word >> 8))
        bytes.append(high);
    if (const auto low = static_cast<char>(word & 0xFF))
        bytes.append(low);
    AddBytes(bytes);
}

void TScanCodes::AddRaw(const QByteArray& bytes) {
    TScanCode element;
    element.SetRaw(bytes);
    AppendCopy(element);
}

void TScanCodes::AppendReleases() {
    // Fixed before the loop, which appends to the same list. "+LShift +A" becomes "+LShift +A
    // -LShift -A".
    const int presses = Count();
    for (int i = 0; i < presses; ++i) {
        const TScanCode& press = *Items(i);
        if (press.CodeType() != ctMake)
            continue;
        // Taken by value: the changes below must not touch the press.
        TScanCode release = press;
        release.SetCodeType(ctBreak);
        // Raises if the press has code bytes but no release bytes.
        release.SetCode(press.BreakCode());
        AppendCopy(release);
    }
}

void TScanCodes::TypeText(const QString& text) {
    Clear();
    const TCodeTable& table = MergedCodeTable();
    // Each character serves as a key name, so "a b" gives "+A -A +SPACE -SPACE +B -B".
    for (const char32_t character : text.toUpper().toUcs4()) {
        const QString name =
            character == U' ' ? QStringLiteral("SPACE") : QString::fromUcs4(&character, 1);
        const TScanCode& press = table.FindByName(name, ctMake);
        const TScanCode& release = table.FindByName(name, ctBreak);
        AppendCopy(press);
        AppendCopy(release);
    }
}

bool TScanCodes::IsBalanced() const {
    TOpenPresses open;
    for (int i = 0; i < Count(); ++i) {
        const TScanCode* element = Items(i);
        if (element->CodeType() == ctMake) {
            // Stricter than MatchPresses, which pairs up "+A +A -A -A" without complaint.
            if (FindPress(open, *element) != open.end())
                return false; // pressed twice without a release
            open.push_back(element);
        } else if (element->CodeType() == ctBreak) {
            const auto press = FindPress(open, *element);
            if (press == open.end())
                return false;
            open.erase(press);
        }
    }
    return open.empty();
}

QString TScanCodes::GetDisplayText() const {
    const QString text = GetText();
    if (text.isEmpty() || !IsBalanced())
        return text;
    // The open presses act as a stack here: "+LShift +A -A -LShift +B -B" becomes "LShift+A B",
    // while "+A +B -A -B" falls back to the text form.
    TOpenPresses open;
    QString display;
    const TScanCode* next = nullptr;
    for (int i = 0; i < Count(); ++i) {
        const TScanCode* element = Items(i);
        if (i + 1 < Count())
            next = Items(i + 1);
        switch (element->CodeType()) {
        case ctRaw:
            // IsBalanced skips raw elements, so they are turned away here.
            return text;
        case ctMake:
            open.push_back(element);
            display += element->Text();
            if (next && next->CodeType() == ctMake)
                display += u'+';
            break;
        case ctBreak:
            if (!open.empty()) {
                if (element->Text() != open.back()->Text())
                    return text; // released out of nesting order
                open.pop_back();
                if (open.empty())
                    display += u' '; // one chord ends; the next starts after a blank
            }
            break;
        }
    }
    // The last chord also added a blank.
    while (display.endsWith(u' '))
        display.chop(1);
    return display;
}

const TScanCode* TScanCodes::FindByScanCode(const QByteArray& scanCode) const {
    // The first match wins, be it a press or a release.
    for (int i = 0; i < Count(); ++i) {
        if (Items(i)->ScanCode() == scanCode)
            return Items(i);
    }
    return nullptr;
}

const TScanCode* TScanCodes::FindByCode(const QByteArray& code) const {
    for (int i = 0; i < Count(); ++i) {
        if (Items(i)->Code() == code)
            return Items(i);
    }
    return nullptr;
}

void TScanCodes::CheckLength(const QByteArray& newCode) const {
    // Leaving early also spares unlimited lists the sum over all elements, which otherwise runs
    // for each append.
    if (maxLength_ == 0)
        return;
    // The element being changed still counts with its current bytes.
    qsizetype length = 0;
    for (const TScanCode& code : codes_)
        length += code.Code().size();
    // Reaching the limit exactly is allowed: with 253 of 255 bytes used, a two-byte code passes
    // and a three-byte one raises.
    if (maxLength_ < length + newCode.size())
        throw EError(QStringLiteral("Scancodes length must be less than %1 bytes").arg(maxLength_));
}

bool TScanCodes::CheckReleased(int& errorCount) const {
    // Releases without a press are ignored here; CheckReleaseOrder reports those. errorCount is
    // added to, never reset.
    const TOpenPresses open = MatchPresses(*this, [](const TScanCode&) {});
    for (const TScanCode* press : open) {
        ++errorCount;
        WriteMessage(QStringLiteral("%1 Scancode %2: No release scancode defined")
                         .arg(CheckMessagePrefix(), press->GetText()));
    }
    return open.empty();
}

bool TScanCodes::CheckReleaseOrder(int& errorCount) const {
    bool result = true;
    // The presses left open are not used. "-A +A" counts one error, for the release.
    MatchPresses(*this, [&](const TScanCode& release) {
        ++errorCount;
        WriteMessage(QStringLiteral("%1 Scancode %2: Release scancode is before press scancode")
                         .arg(CheckMessagePrefix(), release.GetText()));
        result = false;
    });
    return result;
}

bool TScanCodes::CheckSequence(int& errorCount) const {
    // Stops at the first kind of error, so "-A +A" reports just the missing release.
    if (!CheckReleased(errorCount))
        return false;
    return CheckReleaseOrder(errorCount);
}

int TScanCodes::OwnerID() const {
    return Owner() ? Owner()->ID() : ID();
}

void TScanCodes::Find(const QString& text, int& count) {
    if (text.isEmpty() || !GetText().contains(text, Qt::CaseInsensitive))
        return;
    // Counts the list once, however often the text occurs in it.
    ++count;
    WriteMessage(QStringLiteral("%1. String %2 found").arg(GetPath(), text));
}

void TScanCodes::Replace(const QString& oldText, const QString& newText, int& count) {
    if (oldText.isEmpty())
        return;
    const QString text = GetText();
    if (!text.contains(oldText, Qt::CaseInsensitive))
        return;
    // Works on the text form, so oldText may span signs and blanks, as in "+A -A". The copy keeps
    // text for the comparison below.
    const QString replaced = QString(text).replace(oldText, newText, Qt::CaseInsensitive);
    if (replaced == text)
        return;
    // Comes before the count and the message, so a replacement that does not parse raises without
    // being counted or logged.
    SetText(replaced);
    ++count;
    WriteMessage(QStringLiteral("%1. String %2 Replaced for %3").arg(GetPath(), oldText, newText));
}

void TScanCodes::Clear() {
    codes_.clear();
    Modify();
}

void TScanCodes::WriteMessage(const QString& text) const {
    TLogMessage::Instance().Write(text, LayoutID(), OwnerID());
}

QString TScanCodes::CheckMessagePrefix() const {
    const QString path = GetPath();
    return path.isEmpty() ? path : path + QStringLiteral(". ");
}
