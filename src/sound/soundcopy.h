#pragma once

struct SoundRecord;
class Ziduz2000;

// Copying one sound of the image onto another, or its analogue parameters onto all
// sixteen. A destination keeps its place in the maps of its half (transpose, high key and
// mix bytes 48..71) and bytes 73..75 whatever is copied. Nothing here sends or refreshes.
namespace SoundCopy {

// The analogue parameter set: bytes 0..19 (envelopes, filter, velocity) and 45
// (velocity_start_point).
void copyParameters(const SoundRecord& source, SoundRecord& destination);

// The analogue parameters of `source` onto every sound, itself included, then the nibble
// pairs re-encoded.
void copyParametersToAll(Ziduz2000& image, unsigned char source);

// Everything of the sound that belongs to it alone onto `destination`: the analogue
// parameters, the addresses and points, sample_status, root key, tune table and rate,
// the sample words (as many as the source has, never more than a slot holds; the
// destination's words beyond them stay) and the name; then the memory is laid out anew.
// A copy onto itself moves no words and keeps the name.
void copySound(Ziduz2000& image, unsigned char source, unsigned char destination);

} // namespace SoundCopy
