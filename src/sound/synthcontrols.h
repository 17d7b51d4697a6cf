#pragma once
#include <string>

struct SoundRecord;

// The 18 controls of the analogue settings page and how each one maps onto the sound
// record: which bytes a slider value writes, which slider value the stored bytes read
// back as, and the text the instrument's own display shows for them ("INST.", "INF",
// "OFF", halved or signed numbers). No window is needed: the page wires its sliders and
// value fields to these rules.
namespace SynthControls {

enum Control {
    AMP_ATTACK,
    AMP_DECAY,
    AMP_SUSTAIN,
    AMP_RELEASE,
    AMP_ALT_RELEASE,
    FILTER_ATTACK,
    FILTER_DECAY,
    FILTER_SUSTAIN,
    FILTER_RELEASE,
    FILTER_ALT_RELEASE,
    FILTER_CUTOFF,
    FILTER_RESONANCE,
    FILTER_ENV_AMOUNT,
    FILTER_KB_TRACK,
    VELOCITY_ATTACK,
    VELOCITY_RELEASE,
    VELOCITY_VCA_PEAK,
    VELOCITY_VCF_PEAK,
    kControls
};

// Which envelope graph an edit of the control changes.
enum class Graph { None, VCA, VCF };

struct Range {
    int minimum;
    int maximum;
    int initial; // where the slider stands before a sound is shown
};

Range range(Control control);
Graph graphOf(Control control);

// Writes the control's record byte or bytes from a slider value inside its range.
void store(SoundRecord& record, Control control, int sliderValue);
// The slider value the stored bytes stand for. A byte outside the slider's range, which
// only the instrument or a file brings, reads as it is (the caller's slider keeps it in
// range); a cutoff or resonance word below its lowest setting reads as 0.
int sliderValue(const SoundRecord& record, Control control);
// The value field's text for the stored bytes.
std::string text(const SoundRecord& record, Control control);

// Height of the VCF envelope graph: full (255) in the plain view; in the amount view the
// envelope amount scales it, 2 * filt_env_amount - 256 (negative hangs from the top).
int vcfPeak(const SoundRecord& record, bool amountView);

} // namespace SynthControls
