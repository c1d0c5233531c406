/*
 * Collects the lines of a key test and stars out those that hold card data when they are shown.
 * Add stores the keys untouched, and Hidden works out the flags anew from all of them on every
 * call, so a line shown earlier can become starred once later keys complete a number. Two passes
 * share one list of flags, one looking for card numbers in the typed text and one for data between
 * a reader's marks. Both only set flags, so their order does not matter.
 */
#include "ui/device/KeyTestLines.h"

#include "support/CardDataMask.h"

namespace {

// Names without the sign of the token. These keys type nothing themselves, so neither pass counts
// them as data.
const QStringList Modifiers = {
    QStringLiteral("LShift"), QStringLiteral("RShift"), QStringLiteral("LCtrl"),
    QStringLiteral("RCtrl"),  QStringLiteral("LAlt"),   QStringLiteral("RAlt"),
    QStringLiteral("CAPS"),
};

bool IsPress(const QString& token) {
    return token.startsWith(u'+');
}

QString KeyName(const QString& token) {
    return token.mid(1);
}

// The character a key types as far as card numbers go: its digit or letter, the digit of a
// keypad key ("<5>"); a null character for any other key.
QChar Typed(const QString& token) {
    QString name = KeyName(token);
    if (name.size() == 3 && name.startsWith(u'<') && name.endsWith(u'>'))
        name = name.mid(1, 1);
    // The limit of 128 leaves ASCII digits and letters, so letters of other alphabets act as
    // separators.
    if (name.size() == 1 && name.at(0).isLetterOrNumber() && name.at(0).unicode() < 128)
        return name.at(0);
    return {};
}

// "+5" with 2 bytes becomes "+* (** **)": the sign and the byte count stay, the key does not.
QString HiddenLine(const QString& token, int bytes) {
    return QStringLiteral("%1* (%2)").arg(
        token.left(1), QStringList(bytes, QStringLiteral("**")).join(QLatin1Char(' ')));
}

} // namespace

void TKeyTestLines::Add(const QString& token, const QString& line, int bytes) {
    keys_.append({token, line, bytes});
}

void TKeyTestLines::Clear() {
    keys_.clear();
}

void TKeyTestLines::SetMarks(QList<TMarks> marks) {
    marks_ = std::move(marks);
}

QStringList TKeyTestLines::Shown(bool showCardData) const {
    const QList<bool> hidden = showCardData ? QList<bool>(keys_.size(), false) : Hidden();
    QStringList lines;
    lines.reserve(keys_.size());
    for (qsizetype i = 0; i < keys_.size(); ++i)
        lines << (hidden[i] ? HiddenLine(keys_[i].Token, keys_[i].Bytes) : keys_[i].Line);
    return lines;
}

QList<bool> TKeyTestLines::Hidden() const {
    QList<bool> hidden(keys_.size(), false);
    HideNumbers(hidden);
    HideBetweenMarks(hidden);
    return hidden;
}

void TKeyTestLines::HideNumbers(QList<bool>& hidden) const {
    // The typed text: one character per press, modifiers and releases left out, any other
    // key a separator.
    QString typed;
    QList<qsizetype> presses;
    for (qsizetype i = 0; i < keys_.size(); ++i) {
        const QString& token = keys_[i].Token;
        if (!IsPress(token) || Modifiers.contains(KeyName(token)))
            continue;
        const QChar c = Typed(token);
        // Every press adds exactly one character to typed and one index to presses, which lets a
        // range in the text be used directly on presses. "+LShift +4 -4 +1" gives "41" and the
        // indexes 1 and 3.
        typed += c.isNull() ? QChar(u' ') : c;
        presses << i;
    }
    for (const CardDataMask::TRange& range : CardDataMask::CardNumbers(typed))
        HidePresses(presses.mid(range.Start, range.Length), hidden);
}

void TKeyTestLines::HideBetweenMarks(QList<bool>& hidden) const {
    for (const TMarks& marks : marks_) {
        // An empty prefix is found at any position without moving forward, so the loop below would
        // never end.
        if (marks.Prefix.isEmpty())
            continue;
        for (qsizetype at = Find(marks.Prefix, 0); at >= 0;) {
            const qsizetype start = at + marks.Prefix.size();
            // Without a suffix the data runs to the reader's next message.
            qsizetype end = marks.Suffix.isEmpty() ? -1 : Find(marks.Suffix, start);
            const qsizetype next = Find(marks.Prefix, start);
            if (end < 0)
                end = next >= 0 ? next : keys_.size();
            QList<qsizetype> presses;
            for (qsizetype i = start; i < end; ++i)
                if (IsPress(keys_[i].Token) && !Modifiers.contains(KeyName(keys_[i].Token)))
                    presses << i;
            HidePresses(presses, hidden);
            // Goes on from the next prefix at or after the end of this data; a prefix inside the
            // data starts no range of its own.
            at = next >= end ? next : Find(marks.Prefix, end);
        }
    }
}

void TKeyTestLines::HidePresses(const QList<qsizetype>& presses, QList<bool>& hidden) const {
    for (qsizetype n = 0; n < presses.size(); ++n) {
        if (!CardDataMask::IsHidden(n, presses.size()))
            continue;
        const qsizetype press = presses[n];
        hidden[press] = true;
        // Its release is the next one of the same key.
        const QString release = u'-' + KeyName(keys_[press].Token);
        // Stops at the first release, as later ones belong to later presses. A key still held has
        // none, and just its press is hidden.
        for (qsizetype i = press + 1; i < keys_.size(); ++i)
            if (keys_[i].Token == release) {
                hidden[i] = true;
                break;
            }
    }
}

qsizetype TKeyTestLines::Find(const QStringList& tokens, qsizetype from) const {
    for (qsizetype i = from; i + tokens.size() <= keys_.size(); ++i) {
        qsizetype n = 0;
        while (n < tokens.size() && keys_[i + n].Token == tokens[n])
            ++n;
        if (n == tokens.size())
            return i;
    }
    return -1;
}
