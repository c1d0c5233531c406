/*
 * Converts melodies between note nodes, text of the form name;interval;volume and records of three
 * bytes. Both parsers fill a temporary list and assign it once the whole input is read. A note's
 * number is its index in one table of names.
 */
#include "model/Notes.h"

#include "model/AssignCopies.h"
#include "support/Error.h"

#include <QStringList>

namespace {

const QStringList& NoteNames() {
    // Built once, on first use, with 1 + 6 * 12 = 73 names. "P" is 0 and the rest follow as 1 + 12
    // * octave position + semitone, so "C_0" is 1, "C0" is 13 and "B4" is 72. Stored notes hold
    // these indexes, so the order must not change.
    static const QStringList names = [] {
        static const char* const semitones[] = {"C",   "Cis", "D",   "Dis", "E",   "F",
                                                "Fis", "G",   "Gis", "A",   "Ais", "B"};
        static const char* const octaves[] = {"_0", "0", "1", "2", "3", "4"};
        QStringList list{QStringLiteral("P")};
        for (const char* octave : octaves) {
            for (const char* semitone : semitones)
                list.append(QLatin1String(semitone) + QLatin1String(octave));
        }
        return list;
    }();
    return names;
}

[[noreturn]] void RaiseInvalidFormat() {
    throw EError(QStringLiteral("Invalid notes format"));
}

// Decimal text to its low 8 bits; a text that is no 32-bit integer is an error.
quint8 NoteNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw EError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    // "300" becomes 44 and "-1" becomes 255.
    return static_cast<quint8>(value & 0xFF);
}

// Takes the text up to the next ";" from rest.
QString TakeField(QString& rest) {
    // Nothing left means a field is missing: "C1;10" fails here when the volume is taken.
    if (rest.isEmpty())
        RaiseInvalidFormat();
    const qsizetype separator = rest.indexOf(QLatin1Char(';'));
    // The last field needs no separator; rest becomes empty, which ends the parser's loop.
    if (separator < 0)
        return std::exchange(rest, QString());
    QString field = rest.left(separator);
    rest.remove(0, separator + 1);
    return field;
}

} // namespace

QString NoteName(int index) {
    // A note can hold any byte, so numbers from 73 up get an empty name.
    if (index < 0 || index >= NoteNames().size())
        return {};
    return NoteNames().at(index);
}

std::optional<int> FindNote(const QString& name) {
    // The search is case-sensitive: "c1" is not found.
    const qsizetype index = NoteNames().indexOf(name);
    if (index < 0)
        return std::nullopt;
    return static_cast<int>(index);
}

void TNote::SetNote(quint8 note) {
    note_ = note;
    Modify();
}

void TNote::SetInterval(quint8 interval) {
    interval_ = interval;
    Modify();
}

void TNote::SetVolume(quint8 volume) {
    volume_ = volume;
    Modify();
}

QString TNote::GetText() const {
    return QStringLiteral("%1;%2;%3").arg(NoteName(note_)).arg(interval_).arg(volume_);
}

// Each setter announces its own change, even when the value was already 0.
void TNote::Clear() {
    TMComponent::Clear();
    SetNote(0);
    SetVolume(0);
    SetInterval(0);
}

void TNote::Assign(const TNote& source) {
    SetNote(source.note_);
    SetVolume(source.volume_);
    SetInterval(source.interval_);
}

TNotes::TNotes(TMComponent* owner, const QString& caption) : TMComponent(owner) {
    SetCaption(caption);
}

TNote* TNotes::Add() {
    // Tested before the note is created, because its constructor already adds it to the list.
    if (Count() >= MaxCount)
        throw EError(QStringLiteral("Maximum notes count is 256"));
    return new TNote(this);
}

void TNotes::Assign(const TNotes& source) {
    AssignCopies(*this, source);
}

QString TNotes::GetText() const {
    QStringList parts;
    for (int i = 0; i < Count(); ++i)
        parts.append(Items(i)->GetText());
    return parts.join(QLatin1Char(';'));
}

void TNotes::SetText(const QString& text) {
    // Equal text leaves the notes untouched and announces no change.
    if (text != GetText())
        ParseText(text);
}

void TNotes::ParseText(const QString& text) {
    TNotes parsed;
    QString rest = text;
    // A single leftover ";" also ends the melody, so "P;0;0;;" is one note.
    while (!rest.isEmpty() && rest != QLatin1String(";")) {
        const QString name = TakeField(rest);
        const QString interval = TakeField(rest);
        const QString volume = TakeField(rest);
        // An unknown name drops its whole note, and its two numbers are not even checked.
        if (const auto index = FindNote(name)) {
            TNote* note = parsed.Add();
            note->SetNote(static_cast<quint8>(*index));
            note->SetInterval(NoteNumber(interval));
            note->SetVolume(NoteNumber(volume));
        }
    }
    Assign(parsed); // built aside first: a failure never leaves half a melody
}

QByteArray TNotes::GetBytes() const {
    QByteArray bytes;
    bytes.reserve(Count() * 3);
    for (int i = 0; i < Count(); ++i) {
        const TNote* note = Items(i);
        // Note, interval, volume: SetBytes and NotesMatch read the same order.
        bytes.append(static_cast<char>(note->Note()));
        bytes.append(static_cast<char>(note->Interval()));
        bytes.append(static_cast<char>(note->Volume()));
    }
    return bytes;
}

void TNotes::SetBytes(const QByteArray& bytes) {
    // Whole records keep i + 2 in range below. An empty array passes and gives an empty melody.
    if (bytes.size() % 3 != 0)
        RaiseInvalidFormat();
    TNotes parsed;
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        TNote* note = parsed.Add();
        note->SetNote(static_cast<quint8>(bytes[i]));
        note->SetInterval(static_cast<quint8>(bytes[i + 1]));
        note->SetVolume(static_cast<quint8>(bytes[i + 2]));
    }
    Assign(parsed); // built aside first: a failure never leaves half a melody
}
