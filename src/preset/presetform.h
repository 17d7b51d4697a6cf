#pragma once
#include "core/image/paramrecords.h"

#include <array>
#include <string>
#include <vector>

// The preset page's arithmetic without its windows: what each control shows for a
// preset record, and what the controls' values write back into it.
namespace PresetForm {

// ---- Sliders ------------------------------------------------------------------------

enum Slider_te : unsigned char {
    LFO_FREQ,
    LFO_INIT_AMOUNT,
    LFO_VELOCITY,
    KEYBOARD_TRANSPOSE,
    VELOCITY_SWITCH_THRESHOLD,
    STACK_DELAY,
    STACK_DETUNE,
    ARP_RATE,
    PITCHWHEEL_RANGE,
    SLIDER_COUNT
};

struct SliderRange {
    int min;
    int max;
    int initial; // where the slider stands before the first record is shown
};
SliderRange sliderRange(Slider_te slider);
// The field's value as the slider reads it: LFO velocity less 128, the transpose signed;
// kept to the slider's range, since a stored value outside it cannot be shown.
int sliderValue(const PresetRecord& record, Slider_te slider);
// The slider's value into its field (8 bits: LFO velocity + 128, transpose two's complement).
void storeSlider(PresetRecord& record, Slider_te slider, int value);

// ---- Choices --------------------------------------------------------------------------

// The thirteen choices that one handler writes back together, in the order it writes
// their fields.
enum Choice_te : unsigned char {
    ARP_REPEATS,
    TARGET_PITCH,
    TARGET_VCF,
    TARGET_VCA,
    KEYBOARD_MODE,
    VOICES,
    LEFT_CHANNEL,
    RIGHT_CHANNEL,
    ARP_MODE,
    ARP_OCTAVES,
    ARP_SPLIT_TYPE,
    MIDI_MODE,
    ARP_LATCH,
    CHOICE_COUNT
};

constexpr int kNoSelection = -1;
using ChoicePositions = std::array<int, CHOICE_COUNT>;

const std::vector<std::string>& choiceEntries(Choice_te choice);
// "Map 1".."Map 9", "Map A".."Map G": the entries of both map choices.
const std::vector<std::string>& mapChoiceEntries();
// The entry that shows the stored value; kNoSelection when no entry does.
int choiceSelection(const PresetRecord& record, Choice_te choice);
// Writes every choice's field from its position, as one edit: the enable boxes decide
// bit 5 of `stacking` and bit 4 of `arp_mode`, whose other high bits are cleared. A
// choice without a selection leaves its own field as it was.
void storeChoices(PresetRecord& record, const ChoicePositions& positions, bool stackingOn, bool arpeggiatorOn);

// ---- Check boxes ----------------------------------------------------------------------

enum Check_te : unsigned char {
    DYNAMIC_ALLOCATION,
    STACKING_ENABLE,
    ARP_ENABLE,
    RX_MOD_WHEEL,
    TX_MOD_WHEEL,
    RX_PITCH_WHEEL,
    TX_PITCH_WHEEL,
    RX_PRG_CHANGE,
    TX_PRG_CHANGE,
    RX_PRESSURE,
    TX_PRESSURE,
    CHECK_COUNT
};
using CheckStates = std::array<bool, CHECK_COUNT>;

bool checked(const PresetRecord& record, Check_te check);
// Writes every check box's field (bits) from the boxes, as one edit.
void storeChecks(PresetRecord& record, const CheckStates& states);

// ---- Maps and split points ----------------------------------------------------------

enum Side_te : unsigned char { LEFT, RIGHT };

// A chosen map position 0..15 into the side's half and map; false (nothing stored) for
// any other position.
bool storeMapChoice(PresetRecord& record, Side_te side, int position);

// Which of the two map buttons a keyboard mode presses: both, one, or (for values that
// are no mode) neither is touched.
enum MapButtons_te : unsigned char { BOTH_MAPS, RIGHT_MAP_ONLY, LEFT_MAP_ONLY, MAP_BUTTONS_UNCHANGED };
MapButtons_te mapButtonsFor(unsigned char keyboardMode);

// A typed note name ("g#2", "C8") into `field`; false, field untouched, when the text
// is no note name.
bool storeNote(unsigned char& field, const std::string& text);
std::string noteText(unsigned char note);

// ---- The end of every edit ----------------------------------------------------------

// What runs after a control changed the record, in its order: re-encode the image, send
// the preset when online, refresh this page or the whole window.
enum EditStep_te : unsigned char { ENCODE, SEND_ONLINE, REFRESH_PAGE, REFRESH_WINDOW };
enum EditKind_te : unsigned char { SLIDER_EDIT, CHOICE_EDIT, CHECK_BOX_EDIT, MAP_CHOICE_EDIT, SPLIT_POINT_EDIT };
const std::vector<EditStep_te>& stepsAfter(EditKind_te edit);

} // namespace PresetForm
