#pragma once
#include "core/base/keyranges.h"
#include "core/base/soundpalette.h"
#include "core/image/paramrecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Ziduz2000;

// How a map scales the sounds that play in it. A map record byte holds 128 + v, v a
// signed scaling value; its percentage scales the sound record byte at the same place
// (bytes 0..19) or velocity_start_point (byte 21). The sound records are never changed by
// a map: scaled values exist only on the screen.
//
// All arithmetic is integer: products at 32-bit width, divisions truncating toward zero,
// intermediate results kept as signed 16-bit values, as the instrument computes them.
namespace MapScaling {

constexpr unsigned kMaps = 16;
constexpr unsigned kMapsPerHalf = 8;
constexpr unsigned char kUnity = 128; // a stored 128 is 100 %

// Map record bytes by what they scale (the sound record's own byte positions).
namespace MapByte {
constexpr std::size_t AmpRelease = offsetof(SoundRecord, amp_release_rate);
constexpr std::size_t Amp2ndRelease = offsetof(SoundRecord, amp_2nd_release_rate);
constexpr std::size_t AmpDecay = offsetof(SoundRecord, amp_decay_rate);
constexpr std::size_t AmpSustain = offsetof(SoundRecord, amp_sustain_level);
constexpr std::size_t AmpAttack = offsetof(SoundRecord, amp_attack_rate);
constexpr std::size_t AmpPeakVelocity = offsetof(SoundRecord, amp_peak_vel_sensitivity);
constexpr std::size_t FiltRelease = offsetof(SoundRecord, filt_release_rate);
constexpr std::size_t Filt2ndRelease = offsetof(SoundRecord, filt_2nd_release_rate);
constexpr std::size_t FiltDecay = offsetof(SoundRecord, filt_decay_rate);
constexpr std::size_t FiltSustain = offsetof(SoundRecord, filt_sustain_level);
constexpr std::size_t FiltAttack = offsetof(SoundRecord, filt_attack_rate);
constexpr std::size_t FiltPeakVelocity = offsetof(SoundRecord, filt_peak_vel_sensitivity);
constexpr std::size_t Resonance = offsetof(SoundRecord, filt_resonance);
constexpr std::size_t Cutoff = offsetof(SoundRecord, filt_cutoff);
constexpr std::size_t EnvAmount = offsetof(SoundRecord, filt_env_amount);
constexpr std::size_t KeyTracking = offsetof(SoundRecord, filt_key_tracking);
constexpr std::size_t AttackVelocity = offsetof(SoundRecord, attack_vel_sensitivity);
constexpr std::size_t ReleaseVelocity = offsetof(SoundRecord, release_vel_sensitivity);
constexpr std::size_t Flags = MapRecord::kFlagsByte;
constexpr std::size_t VelocityStartPoint = MapRecord::kVelocityStartPointByte;
} // namespace MapByte

// ---- The map's half ------------------------------------------------------------------

// Maps 0..7 use sounds 0..7, maps 8..15 sounds 8..15.
inline unsigned firstSoundOfHalf(unsigned map) { return map < kMapsPerHalf ? 0 : kMapsPerHalf; }
// Which of a sound's eight per-map entries serves the map: map "1" and "9" entry 0.
inline unsigned slotInHalf(unsigned map) { return map % kMapsPerHalf; }
inline bool sameHalf(unsigned mapA, unsigned mapB) { return (mapA < kMapsPerHalf) == (mapB < kMapsPerHalf); }

// The sound lies in the map's half and its transpose entry for the map is not 88.
bool belongs(const Ziduz2000& image, unsigned sound, unsigned map);
// It belongs and its slot holds a sample.
bool uses(const Ziduz2000& image, unsigned sound, unsigned map);

// The map keyboard's list: every sound that belongs to the map (sample or not) with its
// high key for the map, sorted by high key, for KeyRanges::walk.
std::vector<KeyRanges::SoundHighKey> keyboardRanges(const Ziduz2000& image, unsigned map);

// ---- Percentages -----------------------------------------------------------------------

// The signed scaling value of a stored byte: stored − 128 as a signed 8-bit value.
inline int8_t scalingValue(unsigned char stored) { return static_cast<int8_t>(int(stored) - kUnity); }
// The stored byte a slider value −127..127 stands for.
inline unsigned char storedByte(int sliderValue) { return static_cast<unsigned char>(sliderValue + kUnity); }
// 0..200: 100 + v·100/127 for v ≥ 0, 100 − |v|·100/127 below.
uint8_t percentage(int8_t v);
// The percentage as the value fields show it, "%d%%".
std::string percentageText(int8_t v);
inline uint8_t percentageOf(const MapRecord& map, std::size_t byte) { return percentage(scalingValue(map[byte])); }

// ---- Graph values: the scaled envelope on the sound's own scale -------------------------

// A time of 63 holds: no decay, an endless release.
constexpr uint8_t kHoldTime = 63;

// v·p/100 at 32-bit width, truncated toward zero, kept as a signed 16-bit value.
int16_t scaled(int v, int p);

// Release, second release and decay: 63 stays 63; otherwise v·p/100 within 1..62.
uint8_t scaledTime(uint8_t v, uint8_t p);
// Attack: 0 stays 0; otherwise v·p/100, 63 or more becoming 62 (a small product gives 0).
uint8_t scaledAttack(uint8_t v, uint8_t p);
// The map page's sustain: 0 stays 0; otherwise v·p/100, at most 255.
uint8_t scaledSustain(uint8_t v, uint8_t p);
// The VCF curve's height in the amount view: 2·(v·p/100) − 256 within −255..255 (the
// amount is scaled with its offset of 128).
int16_t scaledAmountPeak(uint8_t amount, uint8_t p);
constexpr int16_t kFullPeak = 255;

// The reverse flag: bit 3 of byte 20; the other bits of that byte are left alone.
bool reversed(const MapRecord& map);
void setReversed(MapRecord& map, bool on);

// ---- Curves ----------------------------------------------------------------------------

enum class Envelope { Vca, Vcf };

// The bytes of one envelope in graph order; the same positions in the sound and the map.
struct EnvelopeBytes {
    std::size_t attack, decay, sustain, release, secondRelease;
};
EnvelopeBytes envelopeBytes(Envelope which);

// One curve for an envelope graph: times on 0..63, sustain on 0..255, signed peak.
struct EnvelopeCurve {
    uint8_t attack = 0;
    uint8_t decay = 0;
    uint8_t sustain = 0;
    uint8_t release = 0;
    uint8_t secondRelease = 0;
    int16_t peak = kFullPeak;
    SoundColour colour{0, 0, 0};
    uint8_t xOffset = 0;
    uint8_t yOffset = 0;

    bool operator==(const EnvelopeCurve& other) const;
};

// The sound's own envelope, unscaled (peak 255, colour and offsets left at their defaults).
EnvelopeCurve ownEnvelope(const SoundRecord& sound, Envelope which);
// The envelope as the map scales it for the graphs (peak 255, colour and offsets left).
EnvelopeCurve scaledEnvelope(const SoundRecord& sound, const MapRecord& map, Envelope which);
// The height of a VCA curve: the sound's mix entry for the map, unscaled.
int16_t vcaPeak(const SoundRecord& sound, unsigned map);

// The curves of the map page's VCA or VCF graph: one per sound the map uses, in sound
// order, in the sound's colour, x offsets 0, 1, 2 … and every y offset the number of
// curves. The VCF graph's curves are full height unless `amountView`.
std::vector<EnvelopeCurve> pageCurves(const Ziduz2000& image, unsigned map, Envelope which, bool amountView);

} // namespace MapScaling
