/*
 * Checks the melody list TNotes and its TNote entries: the index-to-name table, the semicolon text
 * form, the three-byte binary form, the size limit and the modified flag. Data goes in through
 * ParseText, SetText or SetBytes and is read back as text or bytes, so parsing and formatting are
 * tested against each other. Calls expected to fail run inside ErrorOf, whose result is compared
 * with the error message.
 */
#include "model/Notes.h"

#include "ErrorOf.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Joins without a trailing separator, so 2 gives "A2;1;2;A2;1;2" and the parser gets exactly count
// triples.
QString RepeatedNotes(int count) {
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts.append(QStringLiteral("A2;1;2"));
    return parts.join(QLatin1Char(';'));
}

} // namespace

TEST(Notes, NameTableCoversSeventyThreeNames) {
    // After P at 0 come twelve names per octave, starting at 1: C1 is 1 + 2 * 12 = 25, and B4 is
    // 61 + 11 = 72, the last one. An index outside 0 to 72 gives an empty name, not an error.
    const struct {
        int index;
        const char* name;
    } cases[] = {{0, "P"},   {1, "C_0"},   {2, "Cis_0"}, {12, "B_0"}, {13, "C0"},
                 {25, "C1"}, {47, "Ais2"}, {72, "B4"},   {73, ""},    {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(NoteName(c.index), QLatin1String(c.name)) << c.index;

    for (int i = 0; i < TNote::NoteCount; ++i)
        EXPECT_EQ(FindNote(NoteName(i)), i) << i;
    EXPECT_FALSE(FindNote(QStringLiteral("c1")).has_value()) << "names are case sensitive";
    // The empty name that NoteName gives for a bad index must not map back to an index.
    EXPECT_FALSE(FindNote(QString()).has_value());
}

TEST(Notes, ParseTextCases) {
    const struct {
        const char* text;
        const char* expected; // text form after parsing
    } cases[] = {
        {"P;50;0", "P;50;0"},
        {"C1;10;5;D1;20;5", "C1;10;5;D1;20;5"},
        {"C1;10;5;", "C1;10;5"},
        {"C1;10;5;;", "C1;10;5"},
        {"X9;10;5;D1;10;5", "D1;10;5"},
        {"X9;ab;cd;D1;1;2", "D1;1;2"}, // numbers of unknown notes are not converted
        {"C1;300;5", "C1;44;5"},       // low 8 bits
        {"C1;-1;256", "C1;255;0"},
        {"", ""},
        {";", ""},
    };
    // One or two trailing semicolons are tolerated, and a triple with an unknown name is dropped
    // whole while later ones are kept. Numbers wrap to a byte: 300 - 256 = 44, and -1 becomes 255.
    for (const auto& c : cases) {
        TNotes notes;
        notes.ParseText(QString::fromLatin1(c.text));
        EXPECT_EQ(notes.GetText(), QLatin1String(c.expected)) << c.text;
    }
}

TEST(Notes, ParseErrorsKeepTheMelody) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"C1;10", "Invalid notes format"},
        {"C1", "Invalid notes format"},
        {"C1;10;5;;;", "Invalid notes format"},
        {"C1;x;5", "'x' is not a valid integer value"},
        {"C1;10;99999999999", "'99999999999' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        TNotes notes;
        // A known melody goes in first, so a failing SetText that cleared or half replaced the
        // list would show below.
        notes.ParseText(QStringLiteral("E2;7;8"));
        EXPECT_EQ(ErrorOf([&] { notes.SetText(QString::fromLatin1(c.text)); }),
                  QLatin1String(c.message))
            << c.text;
        EXPECT_EQ(notes.GetText(), QLatin1String("E2;7;8")) << c.text;
    }
}

TEST(Notes, AtMost256Notes) {
    TNotes notes;
    notes.ParseText(RepeatedNotes(256));
    EXPECT_EQ(notes.Count(), 256);
    EXPECT_EQ(ErrorOf([&] { notes.Add(); }), QLatin1String("Maximum notes count is 256"));
    EXPECT_EQ(ErrorOf([&] { notes.ParseText(RepeatedNotes(257)); }),
              QLatin1String("Maximum notes count is 256"));
    EXPECT_EQ(notes.Count(), 256);
    // 771 bytes divide evenly into 257 triples, so it is the count limit that fails here and not
    // the length check.
    EXPECT_EQ(ErrorOf([&] { notes.SetBytes(QByteArray(257 * 3, 1)); }),
              QLatin1String("Maximum notes count is 256"));
}

TEST(Notes, ByteFormIsNoteIntervalVolume) {
    TNotes notes;
    notes.ParseText(QStringLiteral("C1;10;5;P;200;0"));
    // C1 is index 25, or 0x19, followed by 10 as 0A and 5 as 05; the 200 of the second note
    // becomes C8.
    EXPECT_EQ(notes.GetBytes(), QByteArray::fromHex("190A05 00C800"));

    TNotes copy;
    copy.SetBytes(notes.GetBytes());
    EXPECT_EQ(copy.GetText(), notes.GetText());
    // Two bytes are not a whole triple, so the call fails and both notes stay. An empty array, in
    // contrast, is valid and empties the list.
    EXPECT_EQ(ErrorOf([&] { copy.SetBytes(QByteArray::fromHex("190A")); }),
              QLatin1String("Invalid notes format"));
    EXPECT_EQ(copy.Count(), 2);
    copy.SetBytes({});
    EXPECT_TRUE(copy.IsEmpty());
}

TEST(Notes, ChangesMarkTheOwnerButClearDoesNot) {
    TMComponent owner;
    auto* notes = new TNotes(&owner, QStringLiteral("Sound"));
    EXPECT_EQ(notes->GetPath(), QLatin1String("Sound"));
    notes->SetText(QStringLiteral("C1;10;5"));
    EXPECT_TRUE(owner.Modified());

    owner.ClearModified();
    notes->SetText(QStringLiteral("C1;10;5"));
    EXPECT_FALSE(owner.Modified()) << "the same text is not parsed again";
    // Unlike SetText and Assign, Clear leaves the owner's flag down, so callers cannot rely on it
    // to record the change.
    notes->Clear();
    EXPECT_TRUE(notes->IsEmpty());
    EXPECT_FALSE(owner.Modified());

    TNotes source;
    source.ParseText(QStringLiteral("D1;1;2;E1;3;4"));
    notes->Assign(source);
    EXPECT_EQ(notes->GetText(), source.GetText());
    EXPECT_TRUE(owner.Modified());
}

TEST(Notes, NoteClearAndAssign) {
    TNotes notes;
    notes.ParseText(QStringLiteral("B4;9;3"));
    TNote* note = notes.Items(0);
    TNote copy;
    copy.Assign(*note);
    EXPECT_EQ(copy.GetText(), QLatin1String("B4;9;3"));
    // Lowered first, so the flag seen below can come only from Clear.
    note->ClearModified();
    note->Clear();
    EXPECT_EQ(note->GetText(), QLatin1String("P;0;0"));
    EXPECT_TRUE(note->Modified()) << "a note clears through its setters";
}
