#pragma once

#include <QMutex>
#include <QString>
#include <memory>
#include <vector>

// One line of the message window: a check or find result naming one element of one
// layout, or a log line (both identifiers 0).
class TLayoutMessage {
public:
    TLayoutMessage(int layoutID, int itemID, const QString& text);

    // Process-wide message number, from 1.
    int ID() const { return id_; }
    const QString& Text() const { return text_; }
    int ItemID() const { return itemID_; }
    int LayoutID() const { return layoutID_; }

private:
    int id_;
    QString text_;
    int itemID_;
    int layoutID_;
};

// The message window's list. Log lines arrive from the device worker while the GUI reads,
// so every access is made between Lock and Unlock (or under a TLock).
class TLayoutMessages {
public:
    class TLock {
    public:
        explicit TLock(TLayoutMessages& messages) : messages_(messages) { messages_.Lock(); }
        ~TLock() { messages_.Unlock(); }
        TLock(const TLock&) = delete;
        TLock& operator=(const TLock&) = delete;

    private:
        TLayoutMessages& messages_;
    };

    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }

    TLayoutMessage* Add(int layoutID, int itemID, const QString& text);
    int Count() const { return static_cast<int>(items_.size()); }
    TLayoutMessage* Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }
    bool IsValidIndex(int index) const { return 0 <= index && index < Count(); }
    // Does nothing for an index outside the list.
    void Delete(int index);
    void Clear() { items_.clear(); }

private:
    QMutex mutex_;
    std::vector<std::unique_ptr<TLayoutMessage>> items_;
};
