#pragma once

#include "model/ScanCodes.h"

#include <QHash>
#include <memory>
#include <vector>

// A keyboard message of the PC keyboard: the message number (key down 0x100 / 0x104, key
// up 0x101 / 0x105) and its parameter (bits 0-15 repeat count, 16-23 scan code, 24
// extended key, 30 previous key state).
struct TKeyMessage {
    quint32 Message = 0;
    quint32 Param = 0;
};

// Which keyboard messages FindByMessage accepts.
enum TKeyMessageFlag {
    kmKeyDown = 1,
    kmKeyUp = 2,
    kmAutoRepeat = 4,
};

class TCodeTables;

// A named group of keys. Every key occupies two consecutive entries, its make entry then its
// break entry, both carrying the key's name, scan code, make and break bytes.
class TCodeTable {
public:
    explicit TCodeTable(QString name = {});
    ~TCodeTable();

    TCodeTable(const TCodeTable&) = delete;
    TCodeTable& operator=(const TCodeTable&) = delete;

    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    const TScanCodes& Codes() const { return *codes_; }
    // Largest byte length of any entry's code.
    int MaxCodeLength() const { return maxCodeLength_; }

    void AddEntry(const QString& name, const QByteArray& scanCode, const QByteArray& makeCode,
                  const QByteArray& breakCode);
    // Replaces the entries by copies of every table's entries, table by table.
    void Merge(const TCodeTables& tables);

    // The first entry of that kind whose name matches ignoring case; fails when none does.
    const TScanCode& FindByName(QStringView name, TCodeType kind) const;
    const TScanCode* FindByScanCode(const QByteArray& scanCode, TCodeType kind) const;
    // The first entry whose bytes are exactly code.
    const TScanCode* FindByCode(QByteArrayView code) const;
    // The entry a key message stands for, or nullptr when flags (TKeyMessageFlag) reject the
    // message. A key no table knows gives an element with only its scan code, kind and name;
    // that element is shared and valid until the next such call (GUI thread only).
    const TScanCode* FindByMessage(const TKeyMessage& message, int flags) const;

private:
    void IndexEntry(int index);

    QString name_;
    std::unique_ptr<TScanCodes> codes_;
    std::unique_ptr<TScanCode> scratch_;
    int maxCodeLength_ = 0;
    QHash<QByteArray, int> firstByCode_; // decoding of bytes is the hot path
};

// An owning list of code tables.
class TCodeTables {
public:
    TCodeTables();
    ~TCodeTables();

    TCodeTables(const TCodeTables&) = delete;
    TCodeTables& operator=(const TCodeTables&) = delete;

    int Count() const { return static_cast<int>(tables_.size()); }
    TCodeTable* Items(int index) const { return tables_.at(static_cast<size_t>(index)).get(); }
    TCodeTable* Add() { return AddNamed({}); }
    TCodeTable* AddNamed(const QString& name);
    void Clear() { tables_.clear(); }
    // The built-in tables, used when the code tables file cannot be read.
    void LoadDefaults();

private:
    std::vector<std::unique_ptr<TCodeTable>> tables_;
};

// The merged table that every name and byte lookup of the model uses. Until another table
// is installed it is the merge of the built-in tables. Safe to call from any thread.
const TCodeTable& MergedCodeTable();
// Makes table the merged table (nullptr: back to the built-in one). The caller keeps table
// alive and unchanged while it is installed, and installs it before any other thread reads.
void InstallMergedCodeTable(const TCodeTable* table);
