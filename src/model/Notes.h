#pragma once

#include "model/MComponent.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// Name of a note index ("P" for the pause, "C_0" to "B4"), empty above the last note.
QString NoteName(int index);
// Index whose name equals name exactly (case matters), if any.
std::optional<int> FindNote(const QString& name);

// One note of a melody. Every setter marks the note modified.
class TNote : public TMComponent {
public:
    static constexpr int NoteCount = 73;

    explicit TNote(TMComponent* owner = nullptr) : TMComponent(owner) {}

    quint8 Note() const { return note_; }
    void SetNote(quint8 note);
    // Duration, passed to the keyboard as is.
    quint8 Interval() const { return interval_; }
    void SetInterval(quint8 interval);
    quint8 Volume() const { return volume_; }
    void SetVolume(quint8 volume);

    // "name;duration;volume"
    QString GetText() const;
    void Clear() override;
    void Assign(const TNote& source);

private:
    quint8 note_ = 0;
    quint8 interval_ = 0;
    quint8 volume_ = 0;
};

// A melody of up to 256 notes. Text form "C1;10;5;D1;20;5", byte form three bytes per
// note (note, duration, volume).
class TNotes : public TMComponent {
public:
    static constexpr int MaxCount = 256;

    explicit TNotes(TMComponent* owner = nullptr, const QString& caption = {});

    TNote* Items(int index) const { return static_cast<TNote*>(TMComponent::Items(index)); }
    TNote* Add();
    bool IsEmpty() const { return Count() == 0; }
    // Destroys all notes without marking anything modified.
    void Clear() override { DestroyChildren(); }
    void Assign(const TNotes& source);

    QString GetText() const;
    // Parses text unless it equals the current text.
    void SetText(const QString& text);
    // Replaces the notes by the parsed text. Unknown note names are skipped with their two
    // numbers; an invalid text leaves the notes unchanged.
    void ParseText(const QString& text);

    QByteArray GetBytes() const;
    // Replaces the notes by the triples of bytes; an invalid length leaves them unchanged.
    void SetBytes(const QByteArray& bytes);
};
