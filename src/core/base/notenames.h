#pragma once
#include <string>

// Note numbers as names such as C3 or F#-1, the one form every page, dialog and the wave
// generator shows and takes. Sharps only; the octave is the note divided by 12 and
// rounded down, minus 2, so note 0 is C-2, 60 is C3, 131 is B8 and 255 is D#19.
namespace NoteNames {

// Lowest and highest note that can be typed (C-2 and B8).
constexpr unsigned char kLowestTypedNote = 0;
constexpr unsigned char kHighestTypedNote = 131;

// The name of any note number 0..255.
std::string getNote(unsigned char note);

// Reads a typed name, letters in either case: a note name, then a whole decimal octave
// -2..8 (blanks and a sign may stand before its digits, nothing after them). True with
// the note 0..131 written to `note`; false for anything else, and `note` is untouched.
bool convertStringToNote(const std::string& text, unsigned char* note);

} // namespace NoteNames
