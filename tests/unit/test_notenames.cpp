/*
 * Checks NoteNames::getNote for all 256 byte values, naming with sharps only and octave note / 12
 * − 2, and convertStringToNote, which reads those names back only up to B8 (131), accepts a few
 * spellings, and leaves the output untouched when it refuses. Worked values: 11 is B-2, 127 is G8,
 * 255 is D#19.
 */
#include "core/base/notenames.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// note is an int so 0 to 255 can be listed and compared with the unsigned char result.
struct NamedNote {
    int note;
    const char* name;
};

// Floor division: the notes just below each C belong to the octave below.
const NamedNote kNamedNotes[] = {
    {0, "C-2"},  {1, "C#-2"}, {11, "B-2"}, {12, "C-1"}, {13, "C#-1"}, {23, "B-1"},  {24, "C0"},
    {35, "B0"},  {36, "C1"},  {60, "C3"},  {61, "C#3"}, {72, "C4"},   {127, "G8"},  {131, "B8"},
    {132, "C9"}, {143, "B9"}, {144, "C10"}, {252, "C19"}, {255, "D#19"},
};

} // namespace

TEST(NoteNames, FormatsWithTheOctaveRoundedDown)
{
    // 255 traces as 255 % 12 = 3, giving D#, and 255 / 12 − 2 = 19, giving D#19.
    for (const auto& c : kNamedNotes)
        EXPECT_EQ(NoteNames::getNote(static_cast<unsigned char>(c.note)), c.name) << "note " << c.note;
}

TEST(NoteNames, EveryNoteHasANameOfSharpsOnly)
{
    const char* const names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    for (int note = 0; note <= 255; ++note) {
        // With note ≥ 0 the division rounds down, so 13 gives "C#" and 1 − 2 = −1, "C#-1".
        const std::string expected = std::string(names[note % 12]) + std::to_string(note / 12 - 2);
        EXPECT_EQ(NoteNames::getNote(static_cast<unsigned char>(note)), expected);
    }
}

TEST(NoteNames, ParsingIsTheInverseOfFormattingUpToB8)
{
    for (int note = 0; note <= 131; ++note) {
        // 0xEE is outside 0 to 131, so a parse that wrote nothing would fail every comparison.
        unsigned char parsed = 0xEE;
        ASSERT_TRUE(NoteNames::convertStringToNote(NoteNames::getNote(static_cast<unsigned char>(note)), &parsed))
            << NoteNames::getNote(static_cast<unsigned char>(note));
        EXPECT_EQ(parsed, note);
    }
}

TEST(NoteNames, NotesAboveB8AreShownButRejected)
{
    for (int note = 132; note <= 255; ++note) {
        // A rejected text must leave 7 in place.
        unsigned char parsed = 7;
        EXPECT_FALSE(NoteNames::convertStringToNote(NoteNames::getNote(static_cast<unsigned char>(note)), &parsed))
            << NoteNames::getNote(static_cast<unsigned char>(note));
        EXPECT_EQ(parsed, 7) << "a rejected text leaves the note alone";
    }
}

TEST(NoteNames, ReadsEitherCaseLeadingZerosSignsAndBlanksBeforeTheOctave)
{
    // Lower case, a leading zero, a plus sign and a blank before the octave are all accepted.
    const NamedNote typed[] = {
        {61, "c#3"}, {61, "C#3"}, {12, "C-1"}, {13, "C#-1"}, {0, "C-2"},  {131, "B8"},
        {60, "C03"}, {60, "C+3"}, {60, "C 3"}, {70, "a#3"},  {23, "b-1"}, {66, "F#3"},
    };
    for (const auto& c : typed) {
        unsigned char parsed = 0;
        ASSERT_TRUE(NoteNames::convertStringToNote(c.name, &parsed)) << c.name;
        EXPECT_EQ(parsed, c.note) << c.name;
    }
}

TEST(NoteNames, RejectsWhatIsNotANoteName)
{
    // Refused: blanks before or after, no octave, flats and E#, trailing text, octaves below −2 or
    // from 9 up, H, a blank after the minus, a double minus and an overlong number.
    const char* const rejected[] = {
        "",    " C3", "C3 ", "C",  "C#",  "Cx",   "C#B", "Db4", "E#4", "C3x", "C3.5", "C-3", "B-3",
        "C9",  "H3",  "X",   "C- 3", "C--1", "C99999999999999999999999",
    };
    for (const char* text : rejected) {
        unsigned char parsed = 99;
        EXPECT_FALSE(NoteNames::convertStringToNote(text, &parsed)) << "'" << text << "'";
        EXPECT_EQ(parsed, 99) << text;
    }
    unsigned char parsed = 99;
    // The length argument keeps the NUL, so the string is three characters and must be refused.
    EXPECT_FALSE(NoteNames::convertStringToNote(std::string("C3\0", 3), &parsed)) << "embedded NUL";
    // A null output pointer makes the call fail instead of writing.
    EXPECT_FALSE(NoteNames::convertStringToNote("C3", nullptr));
}
