/*
 * Looks sound colours up in a fixed table of sixteen entries.
 */
#include "core/base/soundpalette.h"

namespace SoundPalette {
namespace {

constexpr SoundColour kColours[kSounds] = {
    {255, 0, 0},     {255, 255, 0},   {0, 255, 0},     {155, 155, 255}, {0, 255, 255},   {255, 128, 0},
    {128, 128, 0},   {128, 128, 128}, {0, 0, 255},     {255, 0, 255},   {245, 162, 137}, {216, 167, 206},
    {183, 211, 171}, {236, 175, 147}, {255, 232, 179}, {235, 248, 250},
};

} // namespace

SoundColour colour(unsigned sound)
{
    // An index of 16 or more clamps to the last entry, so colour(200) equals colour(15).
    return kColours[sound < kSounds ? sound : kSounds - 1];
}

} // namespace SoundPalette
