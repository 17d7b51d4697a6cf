#include "core/base/notenames.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace NoteNames {
namespace {

const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// The order in which a typed name is matched: each sharp before its natural, so that
// "C#3" is not read as C followed by "#3".
const int kMatchOrder[12] = {1, 0, 3, 2, 4, 6, 5, 8, 7, 10, 9, 11};

constexpr long kLowestOctave = -2;
constexpr long kHighestOctave = 8;

// strtol's reading of a whole decimal number: leading blanks and a sign allowed, at
// least one digit, nothing after it, within the range of a long.
bool readWholeNumber(const char* text, long* value)
{
    char* end = nullptr;
    errno = 0;
    const long result = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE)
        return false;
    *value = result;
    return true;
}

} // namespace

std::string getNote(unsigned char note)
{
    const int octave = note / 12 - 2;
    return kNames[note % 12] + std::to_string(octave);
}

bool convertStringToNote(const std::string& text, unsigned char* note)
{
    if (note == nullptr || text.find('\0') != std::string::npos)
        return false;
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    for (int index : kMatchOrder) {
        const std::size_t length = std::strlen(kNames[index]);
        if (upper.compare(0, length, kNames[index]) != 0)
            continue;
        long octave = 0;
        if (!readWholeNumber(upper.c_str() + length, &octave))
            return false;
        if (octave < kLowestOctave || octave > kHighestOctave)
            return false;
        *note = static_cast<unsigned char>(12 * octave + index + 24);
        return true;
    }
    return false;
}

} // namespace NoteNames
