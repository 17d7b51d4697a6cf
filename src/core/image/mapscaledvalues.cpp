/*
 * Turns one sound's parameters, scaled by one map's percentages, into the nineteen field texts and
 * the two curve pairs of the scaled values view. compute looks up both records and runs each
 * velocity and filter byte through its rule. scaledGroup fills the five texts of each envelope
 * while building its scaled curve, and ownCurve adds the sound's unscaled curve after it. The
 * rules rest on MapScaling's integer scaled, scaledTime and scaledAttack.
 */
#include "core/image/mapscaledvalues.h"

#include "core/image/ziduz2000.h"

#include <algorithm>

namespace MapScaledValues {
namespace {

using namespace MapScaling;

// Bounds of a shown signed value: limited applies both, while filterValue and the tracking and
// sustain rules apply only the upper one.
constexpr int kLargestShown = 127;
constexpr int kSmallestShown = -127;
constexpr SoundColour kOwnCurveColour{255, 255, 255};
// The row offsets set the scaled curve (2) apart from the sound's own (1) in the same graph.
constexpr uint8_t kScaledCurveRow = 2;
constexpr uint8_t kOwnCurveRow = 1;

int limited(int x)
{
    return std::clamp(x, kSmallestShown, kLargestShown);
}

// A two-byte filter value (first byte high) in the instrument's units: ((w − offset)/step),
// scaled, halved, at most 127; no lower limit.
int filterValue(uint8_t high, uint8_t low, uint8_t p, int offset, int step)
{
    // Example: bytes 0x7F, 0xFF give w = 32767, then (32767 − 127)/128 = 255, scaled at 100 %
    // stays 255, halved 127; a high byte of 0x80 or more makes w negative.
    const int16_t w = static_cast<int16_t>((high << 8) | low);
    // The division truncates toward zero; for resonance, bytes 0x00, 0x3F give (63 − 63)/64 = 0.
    int16_t c = static_cast<int16_t>((int32_t(w) - offset) / step);
    c = scaled(c, p);
    c = static_cast<int16_t>(c / 2);
    return std::min<int>(c, kLargestShown);
}

std::string number(int value)
{
    return std::to_string(value);
}

struct EnvelopeFields {
    Field_te attack, decay, sustain, release, secondRelease;
};

// The five texts of one envelope group and its scaled curve.
EnvelopeCurve scaledGroup(const SoundRecord& sound, const MapRecord& map, Envelope which, const EnvelopeFields& at,
                          Values& values)
{
    const EnvelopeCurve own = ownEnvelope(sound, which);
    const EnvelopeBytes byte = envelopeBytes(which);
    // Each sound byte is scaled by the map byte at the same position, taken from envelopeBytes.
    const Shown attack = attackRule(own.attack, percentageOf(map, byte.attack));
    const Shown decay = timeRule(own.decay, percentageOf(map, byte.decay));
    const Shown sustain = sustainRule(own.sustain, percentageOf(map, byte.sustain));
    const Shown release = timeRule(own.release, percentageOf(map, byte.release));
    const Shown second = timeRule(own.secondRelease, percentageOf(map, byte.secondRelease));
    values.texts[at.attack] = attack.text;
    values.texts[at.decay] = decay.text;
    values.texts[at.sustain] = sustain.text;
    values.texts[at.release] = release.text;
    values.texts[at.secondRelease] = second.text;

    // The curve starts at full peak and black; compute sets the scaled curve's peak and colour
    // afterwards.
    EnvelopeCurve curve;
    curve.attack = attack.graph;
    curve.decay = decay.graph;
    curve.sustain = sustain.graph;
    curve.release = release.graph;
    curve.secondRelease = second.graph;
    curve.yOffset = kScaledCurveRow;
    return curve;
}

EnvelopeCurve ownCurve(const SoundRecord& sound, Envelope which, int16_t peak)
{
    EnvelopeCurve curve = ownEnvelope(sound, which);
    curve.peak = peak;
    curve.colour = kOwnCurveColour;
    curve.yOffset = kOwnCurveRow;
    return curve;
}

} // namespace

Shown timeRule(uint8_t v, uint8_t p)
{
    const uint8_t t = scaledTime(v, p);
    // The hold time shows as INF but is still drawn at 63, which scaledTime leaves unchanged.
    return {v == kHoldTime ? "INF" : number(t), t};
}

Shown sustainRule(uint8_t v, uint8_t p)
{
    if (v == 0)
        return {"OFF", 0};
    // Example: v 200 at 150 % gives 300, halved 150, limited to 127, drawn as 254; v 255 at 100 %
    // also draws 254.
    const int x = std::min<int>(scaled(v, p) / 2, kLargestShown);
    return {number(x), static_cast<uint8_t>(2 * x)};
}

Shown attackRule(uint8_t v, uint8_t p)
{
    const uint8_t t = scaledAttack(v, p);
    // A nonzero attack whose product truncates to 0 also shows INST., e.g. v 1 at 50 % gives
    // 50/100 = 0.
    return {t == 0 ? "INST." : number(t), t};
}

int offsetRule(uint8_t v, uint8_t p)
{
    // The stored byte carries the 128 offset, so it is removed before scaling; v 0 at 200 % gives
    // −256, limited to −127.
    return limited(scaled(int(v) - 128, p));
}

int cutoffRule(uint8_t high, uint8_t low, uint8_t p)
{
    return filterValue(high, low, p, 127, 128);
}

int resonanceRule(uint8_t high, uint8_t low, uint8_t p)
{
    return filterValue(high, low, p, 63, 64);
}

int amountRule(uint8_t v, uint8_t p)
{
    // Here the offset is scaled along with the value and removed afterwards: v 128 at 50 % gives
    // 64 − 128 = −64.
    return limited(scaled(v, p) - 128);
}

int trackingRule(uint8_t v, uint8_t p)
{
    return std::min<int>(scaled(v, p) / 2, kLargestShown);
}

Values compute(const Ziduz2000& image, unsigned sound, unsigned map, bool amountView)
{
    Values values;
    // For an out-of-range sound or map, every text stays empty and both curve lists stay empty.
    if (sound >= Ziduz2000::kSounds || map >= kMaps)
        return values;
    const SoundRecord& s = image.m_sound_ast[sound];
    const MapRecord& m = image.m_map_ast[map];

    values.texts[VELOCITY_ATTACK] = number(offsetRule(s.attack_vel_sensitivity, percentageOf(m, MapByte::AttackVelocity)));
    values.texts[VELOCITY_RELEASE] =
        number(offsetRule(s.release_vel_sensitivity, percentageOf(m, MapByte::ReleaseVelocity)));
    values.texts[VELOCITY_VCA_PEAK] =
        number(offsetRule(s.amp_peak_vel_sensitivity, percentageOf(m, MapByte::AmpPeakVelocity)));
    values.texts[VELOCITY_VCF_PEAK] =
        number(offsetRule(s.filt_peak_vel_sensitivity, percentageOf(m, MapByte::FiltPeakVelocity)));
    values.texts[VELOCITY_SAMPLE_START] =
        number(offsetRule(s.velocity_start_point, percentageOf(m, MapByte::VelocityStartPoint)));
    values.texts[FILTER_CUTOFF] =
        number(cutoffRule(s.filt_cutoff[0], s.filt_cutoff[1], percentageOf(m, MapByte::Cutoff)));
    values.texts[FILTER_RESONANCE] =
        number(resonanceRule(s.filt_resonance[0], s.filt_resonance[1], percentageOf(m, MapByte::Resonance)));
    const uint8_t amountPercent = percentageOf(m, MapByte::EnvAmount);
    values.texts[FILTER_ENV_AMOUNT] = number(amountRule(s.filt_env_amount, amountPercent));
    values.texts[FILTER_KEY_TRACKING] = number(trackingRule(s.filt_key_tracking, percentageOf(m, MapByte::KeyTracking)));

    EnvelopeCurve vca = scaledGroup(s, m, Envelope::Vca,
                                    {VCA_ATTACK, VCA_DECAY, VCA_SUSTAIN, VCA_RELEASE, VCA_2ND_RELEASE}, values);
    // The VCA height is the sound's unscaled mix entry for this map's slot.
    vca.peak = vcaPeak(s, map);
    vca.colour = SoundPalette::colour(sound);
    // Each list holds the scaled curve first and the own curve second.
    values.vca = {vca, ownCurve(s, Envelope::Vca, kFullPeak)};

    EnvelopeCurve vcf = scaledGroup(s, m, Envelope::Vcf,
                                    {VCF_ATTACK, VCF_DECAY, VCF_SUSTAIN, VCF_RELEASE, VCF_2ND_RELEASE}, values);
    // The envelope amount percentage read above serves both its text and this height.
    vcf.peak = amountView ? scaledAmountPeak(s.filt_env_amount, amountPercent) : kFullPeak;
    vcf.colour = SoundPalette::colour(sound);
    // The own amount with its offset of 128 doubled: 128 draws flat at 0, 255 at 254, 0 at −256.
    const int16_t ownPeak = amountView ? static_cast<int16_t>(2 * s.filt_env_amount - 256) : kFullPeak;
    values.vcf = {vcf, ownCurve(s, Envelope::Vcf, ownPeak)};
    return values;
}

} // namespace MapScaledValues
