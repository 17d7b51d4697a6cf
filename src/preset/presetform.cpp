/*
 * Converts between a PresetRecord's bytes and what the preset page's sliders, choices and check
 * boxes show, with no window code. Readers decode a field into a control position and writers
 * encode it back. Several controls share one byte: the voices choice and the stacking box share
 * `stacking`, the arpeggiator mode and its box share `arp_mode`, and the eight RX/TX boxes share
 * `midi_flags`. The writers therefore rebuild those bytes from the mode bits and the box state
 * together. stepsAfter gives the caller the order in which to re-encode, send and refresh after
 * each kind of edit.
 */
#include "preset/presetform.h"

#include "core/base/notenames.h"
#include "core/image/presetmaps.h"

#include <algorithm>

namespace PresetForm {
namespace {

// LFO velocity is stored with an offset of 128: byte 128 means 0, so slider values -127..127 map
// to bytes 1..255.
constexpr unsigned char kVelocityZero = 128;
// The low two bits of `stacking` hold the voices index; entries 0..3 stand for 1, 2, 4 and 8
// voices.
constexpr unsigned char kVoicesBits = 0x03;
// The low three bits of `arp_mode` hold the mode index, enough for the five modes.
constexpr unsigned char kArpModeBits = 0x07;

// The byte each slider edits, by Slider_te.
unsigned char PresetRecord::* const kSliderFields[SLIDER_COUNT] = {
    &PresetRecord::lfo_freq,     &PresetRecord::lfo_init_amount, &PresetRecord::lfo_velocity,
    &PresetRecord::keyboard_transpose, &PresetRecord::velocity_switch_threshold, &PresetRecord::stack_delay,
    &PresetRecord::stack_detune, &PresetRecord::arp_rate,        &PresetRecord::pitchwheel_range};

// Gives the labels "1".."count"; for the channels, position 0 shows "1".
std::vector<std::string> numbered(int count)
{
    std::vector<std::string> entries;
    for (int n = 1; n <= count; ++n)
        entries.push_back(std::to_string(n));
    return entries;
}

// The value a choice's entries stand for, before it is looked up among them.
int choiceValue(const PresetRecord& record, Choice_te choice)
{
    // Most fields store their entry index directly. VOICES and ARP_MODE mask off the enable bits,
    // and ARP_OCTAVES stores 1..3 and is shifted to 0..2: stored 2 selects "2" at index 1, and a
    // stored 0 gives -1, which means no selection.
    switch (choice) {
    case ARP_REPEATS: return record.arp_repeats;
    case TARGET_PITCH: return record.target_pitch;
    case TARGET_VCF: return record.target_vcf;
    case TARGET_VCA: return record.target_vca;
    case KEYBOARD_MODE: return record.keyboard_mode;
    case VOICES: return record.stacking & kVoicesBits;
    case LEFT_CHANNEL: return record.left_channel;
    case RIGHT_CHANNEL: return record.right_channel;
    case ARP_MODE: return record.arp_mode & kArpModeBits;
    case ARP_OCTAVES: return record.arp_octaves - 1;
    case ARP_SPLIT_TYPE: return record.arp_split_type;
    case MIDI_MODE: return record.midi_mode;
    case ARP_LATCH:
    default: return record.arp_latch;
    }
}

// Bit of `midi_flags` for each RX/TX box; the other boxes have none.
int midiFlagBit(Check_te check)
{
    // Receive boxes use bits 0..3 and transmit boxes bits 4..7, each in the order mod wheel, pitch
    // wheel, program change, pressure. The enum interleaves RX and TX, so the bit is not the
    // enum's offset.
    switch (check) {
    case RX_MOD_WHEEL: return 0;
    case RX_PITCH_WHEEL: return 1;
    case RX_PRG_CHANGE: return 2;
    case RX_PRESSURE: return 3;
    case TX_MOD_WHEEL: return 4;
    case TX_PITCH_WHEEL: return 5;
    case TX_PRG_CHANGE: return 6;
    case TX_PRESSURE: return 7;
    default: return -1;
    }
}

// Clears every bit outside keptBits, then adds enableBit when on.
unsigned char withEnableBit(unsigned char value, unsigned char keptBits, unsigned char enableBit, bool on)
{
    return static_cast<unsigned char>((value & keptBits) + (on ? enableBit : 0));
}

} // namespace

// A slider value this switch does not name falls to the pitch wheel range through default.
SliderRange sliderRange(Slider_te slider)
{
    switch (slider) {
    case LFO_FREQ:
    case LFO_INIT_AMOUNT: return {0, 255, 0};
    case LFO_VELOCITY: return {-127, 127, 0};
    case KEYBOARD_TRANSPOSE: return {-12, 12, 0};
    case VELOCITY_SWITCH_THRESHOLD: return {0, 127, 63};
    case STACK_DELAY: return {0, 127, 0};
    case STACK_DETUNE: return {0, 63, 0};
    case ARP_RATE: return {0, 199, 1};
    case PITCHWHEEL_RANGE:
    default: return {0, 4, 0};
    }
}

int sliderValue(const PresetRecord& record, Slider_te slider)
{
    // Reads the byte through the member-pointer table indexed by slider, so slider must be below
    // SLIDER_COUNT.
    const unsigned char stored = record.*kSliderFields[slider];
    int value = stored;
    // LFO velocity drops its offset: byte 100 gives 100 - 128 = -28, and byte 0 gives -128, which
    // the clamp raises to -127. Transpose is read as two's complement: byte 244 gives -12.
    if (slider == LFO_VELOCITY)
        value = static_cast<signed char>(stored - kVelocityZero);
    else if (slider == KEYBOARD_TRANSPOSE)
        value = static_cast<signed char>(stored);
    // The clamp lets an out-of-range byte still place the control: a transpose byte of 20 reads as
    // 12.
    const SliderRange range = sliderRange(slider);
    return std::clamp(value, range.min, range.max);
}

void storeSlider(PresetRecord& record, Slider_te slider, int value)
{
    // Reverses sliderValue: -28 + 128 stores 100, and a transpose of -12 becomes byte 244. Other
    // sliders store their value unchanged, so it must fit a byte.
    if (slider == LFO_VELOCITY)
        value += kVelocityZero;
    record.*kSliderFields[slider] = static_cast<unsigned char>(value);
}

const std::vector<std::string>& choiceEntries(Choice_te choice)
{
    // Each list is built once on the first call and returned by reference, so a caller may keep
    // the reference.
    static const std::vector<std::string> targets = {"Off", "LFO", "Inverse LFO"};
    static const std::vector<std::string> keyboardModes = {
        "Merge",  "Split", "Right only", "Left only", "Layer", "Positional Crossfade", "Velocity Switch",
        "Velocity Crossfade", "Mod Wheel Crossfade"};
    static const std::vector<std::string> voices = {"1", "2", "4", "8"};
    static const std::vector<std::string> arpModes = {"Up/Down", "Up", "Down", "Assign", "Random"};
    static const std::vector<std::string> repeats = {"1", "2", "3", "4", "8", "16", "Random"};
    static const std::vector<std::string> octaves = {"1", "2", "3"};
    static const std::vector<std::string> latch = {"Normal", "Auto Latch", "Extend"};
    static const std::vector<std::string> splitTypes = {"Off", "Below Split", "Above Split"};
    static const std::vector<std::string> midiModes = {"Mode 0",  "Mode 1",   "Mode 3A",  "Mode 3B", "Mode 4",
                                                       "Mode 1.", "Mode 3.A", "Mode 3.B", "Mode 4."};
    static const std::vector<std::string> channels = numbered(16);
    switch (choice) {
    case ARP_REPEATS: return repeats;
    case TARGET_PITCH:
    case TARGET_VCF:
    case TARGET_VCA: return targets;
    case KEYBOARD_MODE: return keyboardModes;
    case VOICES: return voices;
    case LEFT_CHANNEL:
    case RIGHT_CHANNEL: return channels;
    case ARP_MODE: return arpModes;
    case ARP_OCTAVES: return octaves;
    case ARP_SPLIT_TYPE: return splitTypes;
    case MIDI_MODE: return midiModes;
    case ARP_LATCH:
    default: return latch;
    }
}

const std::vector<std::string>& mapChoiceEntries()
{
    // Built once. Position / 8 picks the half and position % 8 the map within it, so position 9 is
    // half 1, map 1.
    static const std::vector<std::string> entries = [] {
        std::vector<std::string> labels;
        for (unsigned char position = 0; position < PresetMaps::kChoiceEntries; ++position)
            labels.push_back(PresetMaps::label(position / 8, position % 8));
        return labels;
    }();
    return entries;
}

int choiceSelection(const PresetRecord& record, Choice_te choice)
{
    const int value = choiceValue(record, choice);
    // A stored value past the list, such as keyboard_mode 9 against the nine modes 0..8, shows no
    // entry rather than a wrong one.
    return value >= 0 && value < int(choiceEntries(choice).size()) ? value : kNoSelection;
}

void storeChoices(PresetRecord& record, const ChoicePositions& positions, bool stackingOn, bool arpeggiatorOn)
{
    // A choice without a selection shows none of its values; writing its -1 (or a stale
    // position) would change a field the user never touched.
    const auto store = [&positions](unsigned char& field, Choice_te choice, int offset = 0) {
        // The offset lets ARP_OCTAVES store position + 1, undoing choiceValue's -1: position 0
        // stores 1 octave.
        if (positions[choice] != kNoSelection)
            field = static_cast<unsigned char>(positions[choice] + offset);
    };
    store(record.arp_repeats, ARP_REPEATS);
    store(record.target_pitch, TARGET_PITCH);
    store(record.target_vcf, TARGET_VCF);
    store(record.target_vca, TARGET_VCA);
    store(record.keyboard_mode, KEYBOARD_MODE);
    // This store overwrites the whole `stacking` byte, including its enable bit; the next line
    // puts the box's state back. It must run after the store, or the store would wipe the bit.
    store(record.stacking, VOICES);
    store(record.left_channel, LEFT_CHANNEL);
    store(record.right_channel, RIGHT_CHANNEL);
    record.stacking = withEnableBit(record.stacking, kVoicesBits, PresetRecord::kStackingOn, stackingOn);
    store(record.arp_mode, ARP_MODE);
    // As with stacking, the mode store comes first and the enable bit is set after it.
    record.arp_mode = withEnableBit(record.arp_mode, kArpModeBits, PresetRecord::kArpeggiatorOn, arpeggiatorOn);
    store(record.arp_octaves, ARP_OCTAVES, 1);
    store(record.arp_split_type, ARP_SPLIT_TYPE);
    store(record.midi_mode, MIDI_MODE);
    store(record.arp_latch, ARP_LATCH);
}

// The default case covers the eight RX/TX boxes through their `midi_flags` bit: TX_MOD_WHEEL tests
// bit 4.
bool checked(const PresetRecord& record, Check_te check)
{
    switch (check) {
    case DYNAMIC_ALLOCATION: return record.dynamic_allocation != 0;
    case STACKING_ENABLE: return (record.stacking & PresetRecord::kStackingOn) != 0;
    case ARP_ENABLE: return (record.arp_mode & PresetRecord::kArpeggiatorOn) != 0;
    default: return (record.midi_flags >> midiFlagBit(check) & 1) != 0;
    }
}

void storeChecks(PresetRecord& record, const CheckStates& states)
{
    // Any box state is written as exactly 1 or 0.
    record.dynamic_allocation = states[DYNAMIC_ALLOCATION] ? 1 : 0;
    record.stacking =
        withEnableBit(record.stacking, kVoicesBits, PresetRecord::kStackingOn, states[STACKING_ENABLE]);
    record.arp_mode =
        withEnableBit(record.arp_mode, kArpModeBits, PresetRecord::kArpeggiatorOn, states[ARP_ENABLE]);
    // `midi_flags` is rebuilt from zero. The loop runs over every box from RX_MOD_WHEEL on, which
    // are exactly the eight with a bit, so all eight bits are rewritten.
    unsigned flags = 0;
    for (int check = RX_MOD_WHEEL; check < CHECK_COUNT; ++check)
        if (states[check])
            flags |= 1u << midiFlagBit(static_cast<Check_te>(check));
    record.midi_flags = static_cast<unsigned char>(flags);
}

bool storeMapChoice(PresetRecord& record, Side_te side, int position)
{
    // Each side has its own half and map fields; PresetMaps converts the position and reports
    // whether it stored anything.
    if (side == LEFT)
        return PresetMaps::storeChoicePosition(position, record.left_map_half, record.left_map);
    return PresetMaps::storeChoicePosition(position, record.right_map_half, record.right_map);
}

MapButtons_te mapButtonsFor(unsigned char keyboardMode)
{
    // In the keyboardModes list, modes 2 (Right only) and 3 (Left only) use one map. The other
    // modes 0..8 use both, and a byte above 8 leaves the buttons as they are.
    switch (keyboardMode) {
    case 0:
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: return BOTH_MAPS;
    case 2: return RIGHT_MAP_ONLY;
    case 3: return LEFT_MAP_ONLY;
    default: return MAP_BUTTONS_UNCHANGED;
    }
}

bool storeNote(unsigned char& field, const std::string& text)
{
    return NoteNames::convertStringToNote(text, &field);
}

std::string noteText(unsigned char note)
{
    return NoteNames::getNote(note);
}

// Choice edits and the remaining kinds both refresh the whole window, but choices send before
// refreshing while check box, map and split-point edits refresh first.
const std::vector<EditStep_te>& stepsAfter(EditKind_te edit)
{
    // A slider reports every step of a drag, so it refreshes only its own page.
    static const std::vector<EditStep_te> slider = {ENCODE, SEND_ONLINE, REFRESH_PAGE};
    static const std::vector<EditStep_te> choice = {ENCODE, SEND_ONLINE, REFRESH_WINDOW};
    static const std::vector<EditStep_te> others = {ENCODE, REFRESH_WINDOW, SEND_ONLINE};
    switch (edit) {
    case SLIDER_EDIT: return slider;
    case CHOICE_EDIT: return choice;
    default: return others;
    }
}

} // namespace PresetForm
