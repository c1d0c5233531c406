#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The lines of the key test window's "Scancodes" page and what of them is card data: digits of
// a card number, the hexadecimal digits of an iButton ID and every key a reader sends between
// its prefix and suffix. A hidden key's press and release lines show as "+*" and "-*" with
// starred bytes. No widget: the window shows what Shown gives.
class TKeyTestLines {
public:
    // A reader's (or iButton reader's) prefix and suffix as code texts, "+LShift +5 -5 -LShift".
    struct TMarks {
        QStringList Prefix;
        QStringList Suffix;
    };

    // token: the code's text ("+A", "-<1>"); line: the whole line; bytes: how many scan code
    // bytes it shows.
    void Add(const QString& token, const QString& line, int bytes);
    void Clear();
    bool IsEmpty() const { return keys_.isEmpty(); }
    void SetMarks(QList<TMarks> marks);

    QStringList Shown(bool showCardData) const;
    // Whether each line is card data.
    QList<bool> Hidden() const;

private:
    struct TKey {
        QString Token;
        QString Line;
        int Bytes = 0;
    };

    // Hides the presses of `presses` (indexes into keys_) that CardDataMask hides in a range of
    // their length, and the release of each.
    void HidePresses(const QList<qsizetype>& presses, QList<bool>& hidden) const;
    void HideNumbers(QList<bool>& hidden) const;
    void HideBetweenMarks(QList<bool>& hidden) const;
    // Where `tokens` occur in keys_ at or after `from`; -1 when they do not.
    qsizetype Find(const QStringList& tokens, qsizetype from) const;

    QList<TKey> keys_;
    QList<TMarks> marks_;
};
