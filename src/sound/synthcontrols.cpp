/*
 * Maps each of the 18 analogue-page controls onto a sound record through one table row per
 * control, giving its record byte, a display rule, its slider range with a starting value, and the
 * envelope graph it changes. store turns a slider value into record bytes, sliderValue turns those
 * bytes back into a slider value, and text formats them for display; all three look up the same
 * row and branch on its rule. Cutoff and resonance are held as a two-byte word, high byte first,
 * at the row's byte and the next one. No state is kept, so the functions may be called in any
 * order.
 */
#include "sound/synthcontrols.h"

#include "core/image/paramrecords.h"

#include <cstddef>
#include <cstdio>

namespace SynthControls {
namespace {

enum class Rule {
    Attack,  // "INST." for 0
    Rate,    // "INF" for 63
    Sustain, // "OFF" for 0, else halved
    Signed,  // stored as value + 128, shown "%+d"
    Halved,  // keyboard tracking
    Cutoff,  // 16-bit word 128 * v + 127
    Resonance // 16-bit word 64 * v + 63
};

struct Entry {
    std::size_t byte; // the byte, or the high byte of a word
    Rule rule;
    Range range;
    Graph graph;
};

constexpr Range kAttack{0, 62, 0};
constexpr Range kDecay{1, 63, 63};
constexpr Range kSustain{0, 255, 255};
constexpr Range kRelease{1, 63, 1};
constexpr Range kSigned{-127, 127, 0};

// Rows follow the order of the Control enum, so kEntries[control] is that control's row, and
// control must be below kControls. Cutoff takes bytes 14–15 and resonance bytes 12–13.
constexpr Entry kEntries[kControls] = {
    {4, Rule::Attack, kAttack, Graph::VCA},          {2, Rule::Rate, kDecay, Graph::VCA},
    {3, Rule::Sustain, kSustain, Graph::VCA},        {0, Rule::Rate, kRelease, Graph::VCA},
    {1, Rule::Rate, kRelease, Graph::VCA},           {10, Rule::Attack, kAttack, Graph::VCF},
    {8, Rule::Rate, kDecay, Graph::VCF},             {9, Rule::Sustain, kSustain, Graph::VCF},
    {6, Rule::Rate, kRelease, Graph::VCF},           {7, Rule::Rate, kRelease, Graph::VCF},
    {14, Rule::Cutoff, {0, 255, 255}, Graph::None},  {12, Rule::Resonance, {0, 255, 0}, Graph::None},
    {16, Rule::Signed, kSigned, Graph::VCF},         {17, Rule::Halved, {0, 255, 127}, Graph::None},
    {18, Rule::Signed, kSigned, Graph::None},        {19, Rule::Signed, kSigned, Graph::None},
    {5, Rule::Signed, kSigned, Graph::None},         {11, Rule::Signed, kSigned, Graph::None},
};

// Signed controls store value + 128: −127 becomes byte 1, 0 becomes byte 128, and +127 becomes
// byte 255.
constexpr int kSignedZero = 128;

// The two word controls: w = step * v + base.
struct Word {
    int base;
    int step;
};
// At the top slider value of 255 the cutoff word is 128 × 255 + 127 = 32767 (bytes 0x7F, 0xFF) and
// the resonance word is 64 × 255 + 63 = 16383.
constexpr Word kCutoffWord{127, 128};
constexpr Word kResonanceWord{63, 64};

Word wordOf(Rule rule)
{
    return rule == Rule::Cutoff ? kCutoffWord : kResonanceWord;
}

int readWord(const SoundRecord& record, std::size_t high)
{
    return record[high] * 256 + record[high + 1];
}

// Slider steps above the word's base; a word below the base (a resonance of 0 among them)
// counts as the lowest setting.
int stepsAboveBase(const SoundRecord& record, const Entry& entry)
{
    const Word word = wordOf(entry.rule);
    const int w = readWord(record, entry.byte);
    // Integer division drops the low bits: a cutoff word of 383 reads (383 − 127) / 128 = 2, and
    // so does any word up to 510.
    return w < word.base ? 0 : (w - word.base) / word.step;
}

std::string number(const char* format, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

Range range(Control control)
{
    return kEntries[control].range;
}

Graph graphOf(Control control)
{
    return kEntries[control].graph;
}

void store(SoundRecord& record, Control control, int sliderValue)
{
    const Entry& entry = kEntries[control];
    switch (entry.rule) {
    case Rule::Cutoff:
    case Rule::Resonance: {
        const Word word = wordOf(entry.rule);
        const int w = word.step * sliderValue + word.base;
        record[entry.byte] = static_cast<unsigned char>((w >> 8) & 0xFF);
        record[entry.byte + 1] = static_cast<unsigned char>(w & 0xFF);
        return;
    }
    case Rule::Signed:
        record[entry.byte] = static_cast<unsigned char>(sliderValue + kSignedZero);
        return;
    // Attack, rate, sustain and halved controls store the slider value as the byte itself.
    default:
        record[entry.byte] = static_cast<unsigned char>(sliderValue);
        return;
    }
}

int sliderValue(const SoundRecord& record, Control control)
{
    const Entry& entry = kEntries[control];
    switch (entry.rule) {
    case Rule::Cutoff:
    case Rule::Resonance: return stepsAboveBase(record, entry);
    case Rule::Signed: return record[entry.byte] - kSignedZero;
    default: return record[entry.byte];
    }
}

std::string text(const SoundRecord& record, Control control)
{
    const Entry& entry = kEntries[control];
    const int byte = record[entry.byte];
    switch (entry.rule) {
    case Rule::Attack: return byte == 0 ? "INST." : number("%d", byte);
    case Rule::Rate: return byte == 63 ? "INF" : number("%d", byte);
    // Sustain shows half its byte, so 255 shows 127 and 1 shows 0.
    case Rule::Sustain: return byte == 0 ? "OFF" : number("%d", byte / 2);
    // A stored byte of 133 shows +5, and 128 shows +0.
    case Rule::Signed: return number("%+d", byte - kSignedZero);
    case Rule::Halved: return number("%d", byte / 2);
    case Rule::Cutoff:
    // The top setting of 255 shows 127.
    case Rule::Resonance: return number("%d", stepsAboveBase(record, entry) / 2);
    }
    return {};
}

// In the amount view an envelope amount of 192 gives 128 and 64 gives −128. The plain view does
// not read the record.
int vcfPeak(const SoundRecord& record, bool amountView)
{
    return amountView ? 2 * record.filt_env_amount - 256 : 255;
}

} // namespace SynthControls
