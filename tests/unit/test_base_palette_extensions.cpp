// Small shared rules: the sound colour palette and the file-name-part extension test.
#include "core/base/soundpalette.h"
#include "core/files/fileextension.h"

#include <gtest/gtest.h>
#include <tuple>

TEST(SoundPalette, EachSoundHasItsFixedColour)
{
    const int expected[16][3] = {
        {255, 0, 0},     {255, 255, 0},   {0, 255, 0},     {155, 155, 255}, {0, 255, 255},   {255, 128, 0},
        {128, 128, 0},   {128, 128, 128}, {0, 0, 255},     {255, 0, 255},   {245, 162, 137}, {216, 167, 206},
        {183, 211, 171}, {236, 175, 147}, {255, 232, 179}, {235, 248, 250},
    };
    // Sounds are indexed from 0 here but named from 1 in the failure message.
    for (unsigned sound = 0; sound < 16; ++sound) {
        const SoundColour c = SoundPalette::colour(sound);
        EXPECT_EQ(std::make_tuple(int(c.red), int(c.green), int(c.blue)),
                  std::make_tuple(expected[sound][0], expected[sound][1], expected[sound][2]))
            << "sound " << sound + 1;
    }
    // An index past the sixteen entries gets the last entry's colour, as 200 shows.
    const SoundColour beyond = SoundPalette::colour(200);
    EXPECT_EQ(std::make_tuple(int(beyond.red), int(beyond.green), int(beyond.blue)), std::make_tuple(235, 248, 250));
}

struct ExtensionCase {
    const char* path;
    const char* extension;
    FileExtension::Match_te rule;
    const char* expected;
};

class FileExtensionRule : public ::testing::TestWithParam<ExtensionCase>
{
};

TEST_P(FileExtensionRule, LooksAtTheFileNamePartOnly)
{
    const ExtensionCase& c = GetParam();
    // with returns the path unchanged when the file-name part already satisfies the rule.
    // Otherwise it returns the path with the extension appended.
    EXPECT_EQ(FileExtension::with(c.path, c.extension, c.rule), c.expected);
}

// Matches the end of the file-name part in any case. song.WAV is kept, while song.wav.old and
// a.wav/song gain .wav, and in /x/.wav the name is .wav itself and matches.
constexpr auto kEnds = FileExtension::Match_te::EndsWithAnyCase;
// Accepts the extension anywhere in the file-name part, with exact case. x.p2m.old is kept, while
// x.P2M and maps.p2m/x gain .p2m, and an empty path becomes just .p2s.
constexpr auto kContains = FileExtension::Match_te::ContainsCaseSensitive;

INSTANTIATE_TEST_SUITE_P(
    Cases, FileExtensionRule,
    ::testing::Values(ExtensionCase{"song", ".wav", kEnds, "song.wav"},
                      ExtensionCase{"song.wav", ".wav", kEnds, "song.wav"},
                      ExtensionCase{"song.WAV", ".wav", kEnds, "song.WAV"},
                      ExtensionCase{"song.wav.old", ".wav", kEnds, "song.wav.old.wav"},
                      ExtensionCase{"a.wav/song", ".wav", kEnds, "a.wav/song.wav"},
                      ExtensionCase{"/x/.wav", ".wav", kEnds, "/x/.wav"},
                      ExtensionCase{"x", ".p2m", kContains, "x.p2m"},
                      ExtensionCase{"x.p2m", ".p2m", kContains, "x.p2m"},
                      ExtensionCase{"x.p2m.old", ".p2m", kContains, "x.p2m.old"},
                      ExtensionCase{"x.P2M", ".p2m", kContains, "x.P2M.p2m"},
                      ExtensionCase{"maps.p2m/x", ".p2m", kContains, "maps.p2m/x.p2m"},
                      ExtensionCase{"", ".p2s", kContains, ".p2s"}));
