/*
 * Stores keys as a flat list of make and break entries and finds them by name, scan code, bytes or
 * keyboard message. Name and scan code lookups walk the list; byte lookups use a hash from code to
 * list index. AddEntry and Merge both pass new entries through IndexEntry, which keeps the hash
 * and the largest code length in step with the list. The table shared by the whole process is an
 * atomic pointer, with a built-in merge as fallback.
 */
#include "model/CodeTable.h"

#include "support/Error.h"
#include "support/HexText.h"

#include <atomic>

TCodeTable::TCodeTable(QString name)
    : name_(std::move(name)), codes_(std::make_unique<TScanCodes>()),
      scratch_(std::make_unique<TScanCode>()) {
    codes_->SetMaxLength(0);
}

TCodeTable::~TCodeTable() = default;

void TCodeTable::AddEntry(const QString& name, const QByteArray& scanCode,
                          const QByteArray& makeCode, const QByteArray& breakCode) {
    for (const TCodeType kind : {ctMake, ctBreak}) {
        // The two entries of a key differ only in Code and CodeType, so either one also gives the
        // other's bytes.
        TScanCode entry;
        entry.SetText(name);
        entry.SetCode(kind == ctMake ? makeCode : breakCode);
        entry.SetCodeType(kind);
        entry.SetScanCode(scanCode);
        entry.SetMakeCode(makeCode);
        entry.SetBreakCode(breakCode);
        codes_->AppendCopy(entry);
        IndexEntry(codes_->Count() - 1);
    }
}

void TCodeTable::Merge(const TCodeTables& tables) {
    // List, hash and length are cleared together: the hash holds indexes into the list, and old
    // ones would lead to the wrong entries.
    codes_->Clear();
    firstByCode_.clear();
    maxCodeLength_ = 0;
    for (int t = 0; t < tables.Count(); ++t)
        codes_->AppendCopies(tables.Items(t)->Codes());
    // Runs in list order, so where two tables share a code the earlier table's entry is the one
    // FindByCode returns.
    for (int i = 0; i < codes_->Count(); ++i)
        IndexEntry(i);
}

void TCodeTable::IndexEntry(int index) {
    const QByteArray& code = codes_->Items(index)->Code();
    if (!firstByCode_.contains(code)) // the first entry wins
        firstByCode_.insert(code, index);
    maxCodeLength_ = std::max(maxCodeLength_, static_cast<int>(code.size()));
}

const TScanCode& TCodeTable::FindByName(QStringView name, TCodeType kind) const {
    for (int i = 0; i < codes_->Count(); ++i) {
        const TScanCode* entry = codes_->Items(i);
        // Names of other lengths never match: most entries are passed without comparing.
        if (entry->CodeType() == kind && entry->Text().size() == name.size() &&
            entry->Text().compare(name, Qt::CaseInsensitive) == 0)
            return *entry;
    }
    throw EError(QStringLiteral("Scancode \"%1\" not found").arg(name));
}

const TScanCode* TCodeTable::FindByScanCode(const QByteArray& scanCode, TCodeType kind) const {
    for (int i = 0; i < codes_->Count(); ++i) {
        const TScanCode* entry = codes_->Items(i);
        if (entry->CodeType() == kind && entry->ScanCode() == scanCode)
            return entry;
    }
    return nullptr;
}

const TScanCode* TCodeTable::FindByCode(QByteArrayView code) const {
    const auto it = firstByCode_.constFind(code.toByteArray());
    return it == firstByCode_.cend() ? nullptr : codes_->Items(it.value());
}

const TScanCode* TCodeTable::FindByMessage(const TKeyMessage& message, int flags) const {
    constexpr quint32 previousKeyDown = 1u << 30;
    constexpr quint32 extendedKey = 1u << 24;
    bool keyDown;
    switch (message.Message) {
    case 0x100: // key down
    case 0x104: // system key down
        keyDown = true;
        break;
    case 0x101: // key up
    case 0x105: // system key up
        keyDown = false;
        break;
    default:
        return nullptr;
    }
    if (keyDown ? !(flags & kmKeyDown) : !(flags & kmKeyUp))
        return nullptr;
    // A key down whose key was already down is an auto-repeat. The bit is tested for key downs
    // only, because a key up normally follows a pressed key and has it set too.
    if (keyDown && (message.Param & previousKeyDown) && !(flags & kmAutoRepeat))
        return nullptr;
    // Messages that merge several repeats are rejected even with kmAutoRepeat.
    if ((message.Param & 0xFFFF) != 1)
        return nullptr;
    // Param 0x011D0001 has repeat count 1, scan code 1D and the extended bit, which gives E0 1D.
    // Without the prefix it would be taken for the key with plain 1D.
    QByteArray scanCode(1, static_cast<char>((message.Param >> 16) & 0xFF));
    if (message.Param & extendedKey)
        scanCode.prepend('\xE0');
    const TCodeType kind = keyDown ? ctMake : ctBreak;
    if (const TScanCode* entry = FindByScanCode(scanCode, kind))
        return entry;
    // Overwrites the one scratch element although the method is const, so a caller that needs the
    // result for longer must copy it.
    scratch_->SetScanCode(scanCode);
    scratch_->SetCodeType(kind);
    scratch_->SetText(BytesToHex(scanCode));
    return scratch_.get();
}

TCodeTables::TCodeTables() = default;
TCodeTables::~TCodeTables() = default;

TCodeTable* TCodeTables::AddNamed(const QString& name) {
    // Each table has its own allocation, so the returned pointer stays valid when the vector
    // grows; Clear ends it.
    return tables_.emplace_back(std::make_unique<TCodeTable>(name)).get();
}

namespace {

// Does not own the table; null means the built-in one.
std::atomic<const TCodeTable*> installedMergedTable{nullptr};

const TCodeTable& BuiltInMergedTable() {
    // Built once, on first use; static initialisation is thread-safe.
    static const std::unique_ptr<const TCodeTable> merged = [] {
        // Needed only while merging: the merged table holds copies, so these tables may go at the
        // end of the block.
        TCodeTables tables;
        tables.LoadDefaults();
        auto table = std::make_unique<TCodeTable>();
        table->Merge(tables);
        return table;
    }();
    return *merged;
}

} // namespace

const TCodeTable& MergedCodeTable() {
    // Pairs with the release store in InstallMergedCodeTable: a thread that sees the pointer also
    // sees the table's finished contents.
    if (const TCodeTable* table = installedMergedTable.load(std::memory_order_acquire))
        return *table;
    return BuiltInMergedTable();
}

void InstallMergedCodeTable(const TCodeTable* table) {
    installedMergedTable.store(table, std::memory_order_release);
}
