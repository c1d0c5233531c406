#pragma once

#include "model/MComponent.h"
#include "model/ScanCode.h"

#include <vector>

// A scan-code sequence: what a key, a reader track, a key lock position, a wheel action or
// an iButton sends. Text form "+LShift +A -A -LShift", byte form the concatenated codes.
// Names and bytes are looked up in the merged code table (model/CodeTable.h).
class TScanCodes : public TMComponent {
public:
    static constexpr int DefaultMaxLength = 255;

    explicit TScanCodes(TMComponent* owner = nullptr) : TMComponent(owner) {}

    // Largest total byte length of the codes; 0 means no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int maxLength) { maxLength_ = maxLength; }

    // The elements are values held by the list, not child nodes: a pointer to one is valid
    // until the list changes.
    int Count() const { return static_cast<int>(codes_.size()); }
    TScanCode* Items(int index) { return &codes_.at(static_cast<size_t>(index)); }
    const TScanCode* Items(int index) const { return &codes_.at(static_cast<size_t>(index)); }
    bool IsEmpty() const { return codes_.empty(); }
    void Assign(const TScanCodes& source);
    void AppendCopies(const TScanCodes& source);
    // Appends a copy of one element; nothing is appended when its bytes would pass the
    // length limit.
    void AppendCopy(const TScanCode& source);
    void Reserve(int count) { codes_.reserve(static_cast<size_t>(count)); }

    QString GetText() const;
    // Replaces the elements by the parsed text; an invalid text leaves the list unchanged.
    void SetText(const QString& text);
    void ValidateText(const QString& text) const;
    void ParseText(const QString& text);
    void AddToken(QStringView token);

    QByteArray GetBytes() const;
    void AddBytes(const QByteArray& bytes);
    // Decodes the shortest known code at the start of rest into element, or all of rest as
    // raw bytes when no code starts there. Returns false when rest is empty.
    static bool TakeCode(TScanCode& element, QByteArray& rest);
    // The table entry a text token ("+A", "-LShift") names; fails for any other token.
    static const TScanCode& FindToken(QStringView token);
    void AddWord(quint16 word);
    void AddRaw(const QByteArray& bytes);
    // Appends the release of every press, in press order: old files stored presses only.
    void AppendReleases();

    // Types the characters of text as key presses and releases (no shift codes).
    void TypeText(const QString& text);

    bool IsBalanced() const;
    // Compact form for key captions ("LShift+A"), or the text form when it has none.
    QString GetDisplayText() const;

    const TScanCode* FindByScanCode(const QByteArray& scanCode) const;
    const TScanCode* FindByCode(const QByteArray& code) const;

    void CheckLength(const QByteArray& newCode) const;
    bool CheckReleased(int& errorCount) const;
    bool CheckReleaseOrder(int& errorCount) const;
    bool CheckSequence(int& errorCount) const;

    // The element named in messages: the list's owner, or the list itself without one.
    int OwnerID() const;

    void Find(const QString& text, int& count) override;
    void Replace(const QString& oldText, const QString& newText, int& count) override;
    void Clear() override;

private:
    void WriteMessage(const QString& text) const;
    QString CheckMessagePrefix() const;

    int maxLength_ = DefaultMaxLength;
    std::vector<TScanCode> codes_;
};

// Lifts a sequence's length limit while a reader fills it: a file or an image holds what an
// earlier writer wrote, and the limit guards what goes to a keyboard, not what is read.
class TUnlimitedLength {
public:
    explicit TUnlimitedLength(TScanCodes& codes) : codes_(codes), maxLength_(codes.MaxLength()) {
        codes_.SetMaxLength(0);
    }
    ~TUnlimitedLength() { codes_.SetMaxLength(maxLength_); }
    TUnlimitedLength(const TUnlimitedLength&) = delete;
    TUnlimitedLength& operator=(const TUnlimitedLength&) = delete;

private:
    TScanCodes& codes_;
    int maxLength_;
};

// A key's press codes: checked for releases that come before their press.
class TPressCodes : public TScanCodes {
public:
    using TScanCodes::TScanCodes;
    bool Check(int& errorCount) override { return CheckReleaseOrder(errorCount); }
};

// A key's release codes: checked for presses that are never released.
class TReleaseCodes : public TScanCodes {
public:
    using TScanCodes::TScanCodes;
    bool Check(int& errorCount) override { return CheckReleased(errorCount); }
};
