#pragma once
#include "core/image/mapscaling.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Ziduz2000;

// One sound as it plays in one map: its 19 envelope, filter and velocity values after the
// map's scaling, as texts in the instrument's units, and the curves that set its own VCA
// and VCF envelopes beside the scaled ones. Integer arithmetic as in MapScaling.
namespace MapScaledValues {

// The value fields, in the order the scaled values dialog lays them out.
enum Field_te : unsigned {
    VELOCITY_ATTACK,
    VELOCITY_RELEASE,
    VELOCITY_VCA_PEAK,
    VELOCITY_VCF_PEAK,
    VELOCITY_SAMPLE_START,
    FILTER_CUTOFF,
    FILTER_RESONANCE,
    FILTER_ENV_AMOUNT,
    FILTER_KEY_TRACKING,
    VCA_ATTACK,
    VCA_DECAY,
    VCA_SUSTAIN,
    VCA_RELEASE,
    VCA_2ND_RELEASE,
    VCF_ATTACK,
    VCF_DECAY,
    VCF_SUSTAIN,
    VCF_RELEASE,
    VCF_2ND_RELEASE,
    FIELDS
};

// A value shown in a field and, for the envelope values, the value its curve is drawn with.
struct Shown {
    std::string text;
    uint8_t graph = 0;
};

// Times: "INF" for 63, else the scaled time.
Shown timeRule(uint8_t v, uint8_t p);
// Sustain: "OFF" for 0, else x = (v·p/100)/2 up to 127, drawn as 2x.
Shown sustainRule(uint8_t v, uint8_t p);
// Attack: "INST." when the scaled attack is 0, else that number.
Shown attackRule(uint8_t v, uint8_t p);
// Velocity values: (v − 128)·p/100 within −127..127.
int offsetRule(uint8_t v, uint8_t p);
// Cutoff from its two bytes (first high): ((w − 127)/128)·p/100/2, at most 127.
int cutoffRule(uint8_t high, uint8_t low, uint8_t p);
// Resonance likewise with 63 and 64.
int resonanceRule(uint8_t high, uint8_t low, uint8_t p);
// Envelope amount: v·p/100 − 128 within −127..127.
int amountRule(uint8_t v, uint8_t p);
// Keyboard tracking: (v·p/100)/2, at most 127.
int trackingRule(uint8_t v, uint8_t p);

struct Values {
    std::array<std::string, FIELDS> texts;
    // Each graph: the scaled curve (palette colour, y offset 2), then the sound's own
    // (white, y offset 1).
    std::vector<MapScaling::EnvelopeCurve> vca;
    std::vector<MapScaling::EnvelopeCurve> vcf;
};

// Sound 0..15 in map 0..15. In the VCF amount view the VCF curves stand at the height of
// the scaled and of the own envelope amount. Empty values for numbers out of range.
Values compute(const Ziduz2000& image, unsigned sound, unsigned map, bool amountView);

} // namespace MapScaledValues
