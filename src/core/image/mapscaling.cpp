/*
 * Implements how a map scales sound parameters, which sounds a map holds, and the curve lists for
 * the map page's envelope graphs. A map byte becomes a signed value, then a percentage 0..200, and
 * scaled multiplies a sound byte by it. scaledTime, scaledAttack, scaledSustain and
 * scaledAmountPeak then bring that product into each graph's range. pageCurves combines these with
 * uses to give one scaled curve per sound the map uses.
 */
#include "core/image/mapscaling.h"

#include "core/image/ziduz2000.h"

#include <cstdio>

namespace MapScaling {
namespace {

// Largest time a scaled non-hold value may reach, one below the hold time 63.
constexpr int kLongestScaledTime = 62;
constexpr int kLongestSustain = 255;

} // namespace

int16_t scaled(int v, int p)
{
    // Example: v 63 at 150 % gives 9450/100 = 94; a negative v truncates toward zero, −128·150/100
    // = −192.
    return static_cast<int16_t>(int32_t(v) * int32_t(p) / 100);
}

EnvelopeBytes envelopeBytes(Envelope which)
{
    if (which == Envelope::Vca)
        return {MapByte::AmpAttack, MapByte::AmpDecay, MapByte::AmpSustain, MapByte::AmpRelease,
                MapByte::Amp2ndRelease};
    return {MapByte::FiltAttack, MapByte::FiltDecay, MapByte::FiltSustain, MapByte::FiltRelease,
            MapByte::Filt2ndRelease};
}

bool belongs(const Ziduz2000& image, unsigned sound, unsigned map)
{
    if (sound >= Ziduz2000::kSounds || map >= kMaps)
        return false;
    const unsigned first = firstSoundOfHalf(map);
    // A sound of the other half has no entry for this map.
    if (sound < first || sound >= first + kMapsPerHalf)
        return false;
    // The transpose entry for the map's slot marks membership; 88 means the sound is not in the
    // map.
    return image.m_sound_ast[sound][SoundRecord::kTransposeMap1 + slotInHalf(map)] != SoundRecord::kNotInMap;
}

bool uses(const Ziduz2000& image, unsigned sound, unsigned map)
{
    // Bit kHasSample of sample_status decides whether the slot holds a sample.
    return belongs(image, sound, map) && (image.m_sound_ast[sound].sample_status & SoundRecord::kHasSample) != 0;
}

std::vector<KeyRanges::SoundHighKey> keyboardRanges(const Ziduz2000& image, unsigned map)
{
    std::vector<KeyRanges::SoundHighKey> list;
    if (map >= kMaps)
        return list;
    const unsigned first = firstSoundOfHalf(map);
    for (unsigned s = first; s < first + kMapsPerHalf; ++s)
        if (belongs(image, s, map))
            list.push_back({image.m_sound_ast[s][SoundRecord::kHiKeyMap1 + slotInHalf(map)], static_cast<uint8_t>(s)});
    KeyRanges::sortByHighKey(list);
    return list;
}

uint8_t percentage(int8_t v)
{
    // Example: 127 gives 200, −127 gives 0, 64 gives 100 + 6400/127 = 150; −1 truncates to 100,
    // the same as 0.
    if (v >= 0)
        return static_cast<uint8_t>(100 + (int(v) * 100) / 127);
    return static_cast<uint8_t>(100 - (-int(v) * 100) / 127);
}

std::string percentageText(int8_t v)
{
    // Eight characters fit the longest text, "200%", with its terminator.
    char text[8];
    std::snprintf(text, sizeof text, "%d%%", int(percentage(v)));
    return text;
}

uint8_t scaledTime(uint8_t v, uint8_t p)
{
    if (v == kHoldTime)
        return kHoldTime;
    const int16_t t = scaled(v, p);
    // Example: v 50 at 150 % gives 75, cut to 62; v 1 at 50 % gives 0, raised to 1, so a non-hold
    // time never reaches 0 or 63.
    if (t >= kLongestScaledTime)
        return kLongestScaledTime;
    return t == 0 ? 1 : static_cast<uint8_t>(t);
}

uint8_t scaledAttack(uint8_t v, uint8_t p)
{
    if (v == 0)
        return 0;
    const int16_t t = scaled(v, p);
    // Unlike scaledTime, a result of 0 is kept, and 63 or more becomes 62.
    return t >= kHoldTime ? kLongestScaledTime : static_cast<uint8_t>(t);
}

uint8_t scaledSustain(uint8_t v, uint8_t p)
{
    if (v == 0)
        return 0;
    const int16_t t = scaled(v, p);
    // Example: v 200 at 200 % gives 400, cut to 255.
    return t > kLongestSustain ? kLongestSustain : static_cast<uint8_t>(t);
}

int16_t scaledAmountPeak(uint8_t amount, uint8_t p)
{
    // Example: amount 128 at 100 % gives 0; 255 at 200 % gives 764, cut to 255; 0 gives −256,
    // raised to −255.
    const int16_t a = static_cast<int16_t>(2 * scaled(amount, p) - 256);
    if (a >= 256)
        return 255;
    return a < -255 ? -255 : a;
}

bool reversed(const MapRecord& map)
{
    return (map[MapByte::Flags] & MapRecord::kReverseFlag) != 0;
}

void setReversed(MapRecord& map, bool on)
{
    // Only bit 3 changes, so other flag bits in byte 20 survive either way.
    if (on)
        map[MapByte::Flags] = static_cast<unsigned char>(map[MapByte::Flags] | MapRecord::kReverseFlag);
    else
        map[MapByte::Flags] = static_cast<unsigned char>(map[MapByte::Flags] & ~MapRecord::kReverseFlag);
}

// Every field takes part, offsets and each colour component included, so curves at different
// positions differ.
bool EnvelopeCurve::operator==(const EnvelopeCurve& o) const
{
    return attack == o.attack && decay == o.decay && sustain == o.sustain && release == o.release &&
           secondRelease == o.secondRelease && peak == o.peak && colour.red == o.colour.red &&
           colour.green == o.colour.green && colour.blue == o.colour.blue && xOffset == o.xOffset &&
           yOffset == o.yOffset;
}

EnvelopeCurve ownEnvelope(const SoundRecord& sound, Envelope which)
{
    const EnvelopeBytes at = envelopeBytes(which);
    EnvelopeCurve curve;
    // Bytes are read as stored, with no scaling, and the peak keeps its default of kFullPeak.
    curve.attack = sound[at.attack];
    curve.decay = sound[at.decay];
    curve.sustain = sound[at.sustain];
    curve.release = sound[at.release];
    curve.secondRelease = sound[at.secondRelease];
    return curve;
}

EnvelopeCurve scaledEnvelope(const SoundRecord& sound, const MapRecord& map, Envelope which)
{
    const EnvelopeBytes at = envelopeBytes(which);
    EnvelopeCurve curve;
    // The same byte position indexes the sound's value and the map's percentage for it.
    curve.attack = scaledAttack(sound[at.attack], percentageOf(map, at.attack));
    curve.decay = scaledTime(sound[at.decay], percentageOf(map, at.decay));
    curve.sustain = scaledSustain(sound[at.sustain], percentageOf(map, at.sustain));
    curve.release = scaledTime(sound[at.release], percentageOf(map, at.release));
    curve.secondRelease = scaledTime(sound[at.secondRelease], percentageOf(map, at.secondRelease));
    return curve;
}

int16_t vcaPeak(const SoundRecord& sound, unsigned map)
{
    // The mix entry 0..255 is returned as a signed height without scaling.
    return sound[SoundRecord::kRelativeMixMap1 + slotInHalf(map)];
}

std::vector<EnvelopeCurve> pageCurves(const Ziduz2000& image, unsigned map, Envelope which, bool amountView)
{
    std::vector<EnvelopeCurve> curves;
    if (map >= kMaps)
        return curves;
    const MapRecord& record = image.m_map_ast[map];
    const unsigned first = firstSoundOfHalf(map);
    for (unsigned s = first; s < first + kMapsPerHalf; ++s) {
        if (!uses(image, s, map))
            continue;
        const SoundRecord& sound = image.m_sound_ast[s];
        EnvelopeCurve curve = scaledEnvelope(sound, record, which);
        // Outside the amount view a VCF curve keeps the default full peak.
        if (which == Envelope::Vca)
            curve.peak = vcaPeak(sound, map);
        else if (amountView)
            curve.peak = scaledAmountPeak(sound.filt_env_amount, percentageOf(record, MapByte::EnvAmount));
        curve.colour = SoundPalette::colour(s);
        // The x offset counts only the curves kept, so skipped sounds leave no gaps.
        curve.xOffset = static_cast<uint8_t>(curves.size());
        curves.push_back(curve);
    }
    // A second pass is needed because the count is known only after the loop.
    for (EnvelopeCurve& curve : curves)
        curve.yOffset = static_cast<uint8_t>(curves.size());
    return curves;
}

} // namespace MapScaling
