// The preset page in the real window: what its controls show, what they store, where its
// buttons lead, and what an edit sends to the simulated instrument.
#include "test_preset_fixture.h"

#include "core/midi/midi.h"
#include "map/mapparam.h"
#include "preset/midikeyboarddlg.h"
#include "sound/soundparam.h"

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/menu.h>

#include <cstring>
#include <vector>

namespace {

using PresetPageTest = PresetTest;
using PresetForm::EditStep_te;

// Reads the labels of `count` consecutive buttons, so a test can compare a whole half of the sound
// buttons with kFirstHalf or kSecondHalf in one expectation.
std::vector<std::string> labelsOf(wxToggleButton* const* buttons, int count)
{
    std::vector<std::string> labels;
    for (int i = 0; i < count; ++i)
        labels.push_back(buttons[i]->GetLabel().ToStdString());
    return labels;
}

// These are the labels of a map's eight sound buttons when the map lies in the first half (sounds
// 1 to 8) and when it lies in the second half (sounds 9 to 16). The map's half decides which set
// its buttons show.
const std::vector<std::string> kFirstHalf = {"1", "2", "3", "4", "5", "6", "7", "8"};
const std::vector<std::string> kSecondHalf = {"9", "10", "11", "12", "13", "14", "15", "16"};

TEST_F(PresetPageTest, IsAPageAsHighAsItsContentsBelowTheTab)
{
    start();
    showPresetsTab();
    // So the keyboard below fits the main window.
    EXPECT_EQ(page()->GetSize().y, page()->GetSizer()->CalcMin().y);
    // The remaining checks pin the defaults of preset 0 as the page first shows them. Then the
    // page and the MIDI keyboard window are captured, and an empty returned path counts as a
    // failed capture.
    EXPECT_EQ(page()->m_kybModeChoice->GetStringSelection(), "Merge");
    EXPECT_EQ(page()->m_splitPointText->GetValue(), "C3");
    EXPECT_EQ(page()->m_arpSplitPointText->GetValue(), "C-2");
    EXPECT_EQ(page()->m_leftMapSelector->GetLabel(), "Map 1");
    EXPECT_EQ(page()->m_rightMapSelector->GetLabel(), "Map 9");
    EXPECT_EQ(page()->m_midiModeChoice->GetStringSelection(), "Mode 3A");
    EXPECT_EQ(page()->m_pitchwheelSlider->GetValue(), 2);
    EXPECT_FALSE(guitest::screenshot(frame.get(), "preset_page").empty());
    panel()->getMIDIKeyboard()->Show();
    guitest::pump(300);
    EXPECT_FALSE(guitest::screenshot(panel()->getMIDIKeyboard(), "midi_keyboard_window").empty());
}

TEST_F(PresetPageTest, MapChoicesStoreHalfAndMapAndRelabelTheSoundButtons)
{
    start();
    showPresetsTab();
    // The choice index is half times eight plus map. Index 9 stores half 1 and map 1, labelled
    // "Map A", and index 2 below stores half 0 and map 2, labelled "Map 3".
    guitest::chooseChoiceItem(page()->m_leftMapChoice, 9); // "Map A"
    EXPECT_EQ(record(0).left_map_half, 1);
    EXPECT_EQ(record(0).left_map, 1);
    EXPECT_EQ(page()->m_leftMapSelector->GetLabel(), "Map A");
    // The left map owns m_usingSound[0..7] and the right map owns [8..15]. A map in the second
    // half labels its buttons 9 to 16.
    EXPECT_EQ(labelsOf(page()->m_usingSound, 8), kSecondHalf);

    guitest::chooseChoiceItem(page()->m_rightMapChoice, 2); // "Map 3"
    EXPECT_EQ(record(0).right_map_half, 0);
    EXPECT_EQ(record(0).right_map, 2);
    EXPECT_EQ(page()->m_rightMapSelector->GetLabel(), "Map 3");
    EXPECT_EQ(labelsOf(page()->m_usingSound + 8, 8), kFirstHalf);
    // Checks that the encoded parameter bytes changed too, so a choice reaches the image's encoded
    // form and not only the record.
    EXPECT_EQ(image()->m_presetparam_au8[0][2], 1) << "the image is encoded again";
}

TEST_F(PresetPageTest, SoundButtonsShowTheSoundsOfEachMapThatHoldASample)
{
    start();
    showPresetsTab();
    // The 1 passed to transposeMap matches the left_map of 1 that choice item 9 stores. Together
    // with a present sample, that is what the sound labelled "11" needs for its button to press.
    SoundRecord& sound = image()->m_sound_ast[10]; // "11", in map "A" (map 2 of the second half)
    sound.transposeMap(1) = 0;
    sound.sample_status = SoundRecord::kHasSample;
    guitest::chooseChoiceItem(page()->m_leftMapChoice, 9);
    // Sound 10 is the third of the second half, so place 2 is the only button that may be pressed.
    for (int place = 0; place < 8; ++place)
        EXPECT_EQ(page()->m_usingSound[place]->GetValue(), place == 2) << place;
}

TEST_F(PresetPageTest, KeyboardModePressesTheMapButtonsItUses)
{
    start();
    showPresetsTab();
    struct Case {
        int mode;
        bool left;
        bool right;
    };
    // Mode 2 presses only the right map button and mode 3 only the left. Modes 0, 1 and 4 press
    // both. The mode is stored as the choice index itself.
    const Case cases[] = {{2, false, true}, {3, true, false}, {4, true, true}, {0, true, true}, {1, true, true}};
    for (const Case& c : cases) {
        guitest::chooseChoiceItem(page()->m_kybModeChoice, c.mode);
        EXPECT_EQ(record(0).keyboard_mode, c.mode);
        EXPECT_EQ(page()->m_leftMapSelector->GetValue(), c.left) << c.mode;
        EXPECT_EQ(page()->m_rightMapSelector->GetValue(), c.right) << c.mode;
    }
}

TEST_F(PresetPageTest, APresetWithoutAKeyboardModeKeepsThePreviousMapLabels)
{
    start();
    showPresetsTab();
    guitest::chooseChoiceItem(page()->m_leftMapChoice, 9); // preset 1 shows "Map A" and sounds 9..16
    // Mode 9 has no entry in the choice, so the page selects nothing and presses neither map
    // button. The labels stay as preset 0 left them, although the record's left half is now 0.
    record(1).keyboard_mode = 9;
    record(1).left_map_half = 0;
    panel()->activatePreset(1);
    EXPECT_FALSE(page()->m_leftMapSelector->GetValue());
    EXPECT_FALSE(page()->m_rightMapSelector->GetValue());
    EXPECT_EQ(page()->m_leftMapSelector->GetLabel(), "Map A");
    EXPECT_EQ(labelsOf(page()->m_usingSound, 8), kSecondHalf);
    EXPECT_EQ(page()->m_kybModeChoice->GetSelection(), wxNOT_FOUND);
}

TEST_F(PresetPageTest, SplitPointFieldsTakeNoteNamesOnEnter)
{
    start();
    showPresetsTab();
    struct Case {
        const char* typed;
        unsigned char stored; // 60 (C3) where nothing is stored
        const char* shown;    // what the field reads afterwards
    };
    // Notes count semitones from C-2 as 0, so C3 is (3+2)*12 = 60 and g#2 is 4*12+8 = 56. "H2", a
    // bare "C" and C9 (132, past 127) are refused: 56 stays stored and the field keeps the typed
    // text. Accepted notes are shown in upper case.
    const Case cases[] = {{"g#2", 56, "G#2"}, {"H2", 56, "H2"}, {"C", 56, "C"},
                          {"C9", 56, "C9"},   {"C8", 120, "C8"}, {"c-2", 0, "C-2"}};
    for (const Case& c : cases) {
        guitest::enterText(page()->m_splitPointText, c.typed);
        EXPECT_EQ(record(0).split_point, c.stored) << c.typed;
        EXPECT_EQ(page()->m_splitPointText->GetValue(), c.shown) << c.typed;
    }
    guitest::enterText(page()->m_arpSplitPointText, "a#1");
    // a#1 is (1+2)*12+10 = 46.
    EXPECT_EQ(record(0).arp_split_point, 46);
    EXPECT_EQ(page()->m_arpSplitPointText->GetValue(), "A#1");
    // split_point still holds 0 from the last case, c-2, so the arp field did not write it.
    EXPECT_EQ(record(0).split_point, 0) << "the other field is its own";
}

TEST_F(PresetPageTest, ControlsWriteTheirFieldsOfTheCurrentPresetOnly)
{
    start();
    // The edits go to preset 4. Record 3 is copied first so it can be compared byte for byte at
    // the end.
    panel()->activatePreset(4);
    const PresetRecord before = record(3);
    guitest::setCheck(page()->m_rxPressureCheck, true);
    EXPECT_EQ(record(4).midi_flags, 0x7F);
    // Voices index 3 lands in the low bits of stacking as 0x03. The stacking check adds or removes
    // 0x20 on top of it without disturbing them.
    guitest::chooseChoiceItem(page()->m_voicesChoice, 3);
    guitest::setCheck(page()->m_stackingEnableCheck, true);
    EXPECT_EQ(record(4).stacking, 0x23);
    guitest::setCheck(page()->m_stackingEnableCheck, false);
    EXPECT_EQ(record(4).stacking, 0x03);
    guitest::chooseChoiceItem(page()->m_arpOctavesChoice, 2);
    // The octaves choice stores its index plus one.
    EXPECT_EQ(record(4).arp_octaves, 3);
    guitest::moveSlider(page()->m_lfoVelocitySlider, -127);
    // The velocity slider stores its value plus 128, so -127 gives 1 and 127 gives 255. The second
    // move raises SCROLL_CHANGED, so that event writes the field as well.
    EXPECT_EQ(record(4).lfo_velocity, 1);
    guitest::moveSlider(page()->m_lfoVelocitySlider, 127, wxEVT_SCROLL_CHANGED);
    EXPECT_EQ(record(4).lfo_velocity, 255);
    guitest::moveSlider(page()->m_keyboardTransposeSlider, -12, wxEVT_SCROLL_LINEDOWN);
    // -12 is stored as the byte 256 - 12 = 0xF4. Its encoded pair sits at bytes 24 and 25, since
    // every field takes two encoded bytes.
    EXPECT_EQ(record(4).keyboard_transpose, 0xF4);
    EXPECT_EQ(0, std::memcmp(record(3).bytes(), before.bytes(), PresetRecord::kSize));
    unsigned char pair[2];
    NibblePair::encode(0xF4, pair);
    EXPECT_EQ(image()->m_presetparam_au8[4][24], pair[0]);
    EXPECT_EQ(image()->m_presetparam_au8[4][25], pair[1]);
}

TEST_F(PresetPageTest, AHostilePresetShowsWhatItCanAndKeepsWhatNoControlShows)
{
    start();
    // Record 2 gets a mode, a VCA target, an octave count and a half that no entry shows, plus
    // marked reserved bytes. The encoded bytes are then rebuilt from the record so that activation
    // reads them.
    PresetRecord& hostile = record(2);
    hostile.keyboard_mode = 9;
    hostile.target_vca = 5;
    hostile.arp_octaves = 0;
    hostile.left_map_half = 2;
    hostile.reserved23 = 0xAB;
    hostile.reserved[15] = 0xCD;
    image()->updateParamBytesFromStruct();
    panel()->activatePreset(2); // a wx assertion would fail the test
    EXPECT_EQ(page()->m_targetVcaChoice->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(page()->m_arpOctavesChoice->GetSelection(), wxNOT_FOUND);
    // Half 2 matches no entry in the left choice. The right map is untouched and shows its default
    // "Map 9".
    EXPECT_EQ(page()->m_leftMapChoice->GetSelection(), wxNOT_FOUND) << "a half of 2 names no entry";
    EXPECT_EQ(page()->m_rightMapChoice->GetStringSelection(), "Map 9");

    // Changing one control writes only its own field: the out-of-range values and both reserved
    // bytes survive.
    guitest::chooseChoiceItem(page()->m_arpRepeatsChoice, 4);
    EXPECT_EQ(hostile.arp_repeats, 4);
    EXPECT_EQ(hostile.target_vca, 5);
    EXPECT_EQ(hostile.arp_octaves, 0);
    EXPECT_EQ(hostile.keyboard_mode, 9);
    EXPECT_EQ(hostile.reserved23, 0xAB);
    EXPECT_EQ(hostile.reserved[15], 0xCD);

    // In a mode with map buttons their labels follow the fields.
    hostile.keyboard_mode = 0;
    hostile.right_map = 7;
    image()->updateParamBytesFromStruct();
    panel()->activatePreset(2);
    // In mode 0 both buttons carry labels. Half 2 with map 0 reads "Map 12", beyond the sixteen
    // maps. right_map 7 in its default half 1 reads "Map G".
    ASSERT_EQ(page()->m_leftMapSelector->GetLabel(), "Map 12");
    guitest::clickToggle(page()->m_leftMapSelector);
    // The click changes nothing but the toggle. The notebook keeps the samples page it showed, and
    // the button is set pressed again.
    EXPECT_EQ(panel()->getNotebook()->GetSelection(), MyPanel::PAGE_SAMPLES) << "a map past the sixteen leads nowhere";
    EXPECT_TRUE(page()->m_leftMapSelector->GetValue()) << "the click's toggle is taken back";
    ASSERT_EQ(page()->m_rightMapSelector->GetLabel(), "Map G");
    guitest::clickToggle(page()->m_rightMapSelector);
    EXPECT_EQ(panel()->getNotebook()->GetSelection(), MyPanel::PAGE_MAPS);
    // Half 1 times eight plus map 7 gives map page index 15.
    EXPECT_EQ(panel()->getMapPage()->getCurrentMap(), 15);
}

TEST_F(PresetPageTest, SoundButtonsOpenTheSoundOfTheirMapsHalf)
{
    start();
    struct Case {
        unsigned char rightHalf;
        const char* label;
        unsigned char sound;
    };
    for (const Case& c : {Case{1, "12", 11}, Case{0, "4", 3}}) {
        // The choice index is the half times eight, with map 0. Sound button 11, the right map's
        // fourth, reads "12" in half 1 and "4" in half 0. The sound page opens at the label minus
        // one.
        guitest::chooseChoiceItem(page()->m_rightMapChoice, c.rightHalf * 8);
        EXPECT_EQ(page()->m_usingSound[11]->GetLabel(), c.label);
        guitest::clickToggle(page()->m_usingSound[11]);
        EXPECT_EQ(panel()->getNotebook()->GetSelection(), MyPanel::PAGE_SOUNDS);
        EXPECT_EQ(panel()->getSoundPage()->getCurrentSound(), c.sound);
        // Returns to the preset page so that the next case clicks a button on the visible page.
        showPresetsTab();
    }
    guitest::clickToggle(page()->m_usingSound[1]); // left map "Map 1": sound 2
    EXPECT_EQ(panel()->getSoundPage()->getCurrentSound(), 1);
}

// Whatever the record holds, a sound button opens the sound its label names.
TEST_F(PresetPageTest, SoundButtonsOpenTheSoundTheirLabelNames)
{
    struct Case {
        const char* name;
        unsigned char keyboardMode;
        unsigned char leftHalf;
        unsigned char leftMap;
    };
    const Case cases[] = {
        {"a mode without map buttons keeps the labels of \"Map A\"", 9, 0, 0},
        {"map field 12 of the first half reads \"Map B\"", 0, 0, 12},
    };
    start();
    guitest::chooseChoiceItem(page()->m_leftMapChoice, 9); // preset 1: "Map A", sounds 9..16
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Preset 0 is activated before the record is edited, so that each round's activation of
        // preset 1 switches from another preset.
        panel()->activatePreset(0);
        // One case uses a mode without map buttons, the other a map field past the half's eight.
        // In both, button 3 must still read "12" and open sound 11, its label minus one.
        record(1).keyboard_mode = c.keyboardMode;
        record(1).left_map_half = c.leftHalf;
        record(1).left_map = c.leftMap;
        image()->updateParamBytesFromStruct();
        panel()->activatePreset(1);
        ASSERT_EQ(page()->m_usingSound[3]->GetLabel(), "12");
        guitest::clickToggle(page()->m_usingSound[3]);
        EXPECT_EQ(panel()->getNotebook()->GetSelection(), MyPanel::PAGE_SOUNDS);
        EXPECT_EQ(panel()->getSoundPage()->getCurrentSound(), 11);
    }
}

// Whatever the record holds, a map button opens the map its label names, as its sound
// buttons do.
TEST_F(PresetPageTest, MapButtonsOpenTheMapTheirLabelNames)
{
    struct Case {
        const char* name;
        unsigned char keyboardMode;
        unsigned char leftHalf;
        unsigned char leftMap;
        const char* label;
        unsigned char map; // the map page's index
    };
    // In the first case the record names map 4, yet the button still reads "Map A" and its click
    // follows the label to index 9. The third case is an ordinary map: first half, map 3, "Map 4",
    // index 3.
    const Case cases[] = {
        {"a mode without map buttons keeps the label of \"Map A\" over map 4", 9, 0, 3, "Map A", 9},
        {"map field 12 of the first half reads \"Map B\"", 0, 0, 12, "Map B", 10},
        {"map 4 of the first half", 0, 0, 3, "Map 4", 3},
    };
    start();
    guitest::chooseChoiceItem(page()->m_leftMapChoice, 9); // preset 1: "Map A", sounds 9..16
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel()->activatePreset(0);
        record(1).keyboard_mode = c.keyboardMode;
        record(1).left_map_half = c.leftHalf;
        record(1).left_map = c.leftMap;
        image()->updateParamBytesFromStruct();
        panel()->activatePreset(1);
        ASSERT_EQ(page()->m_leftMapSelector->GetLabel(), c.label);
        guitest::clickToggle(page()->m_leftMapSelector);
        EXPECT_EQ(panel()->getNotebook()->GetSelection(), MyPanel::PAGE_MAPS);
        EXPECT_EQ(panel()->getMapPage()->getCurrentMap(), c.map);
    }
}

TEST_F(PresetPageTest, PresetButtonsOfThePageAndOfTheMidiKeyboardWindowAgree)
{
    start();
    // Clicking preset button 6 must make both the controller and the page report 6. Of all twelve
    // buttons, only that one may be pressed, on the page and in the MIDI keyboard window alike.
    guitest::clickToggle(page()->m_presetButton[6]);
    EXPECT_EQ(controller()->getCurrentPreset(), 6);
    EXPECT_EQ(page()->getCurrentPreset(), 6);
    for (unsigned i = 0; i < 12; ++i) {
        EXPECT_EQ(page()->m_presetButton[i]->GetValue(), i == 6) << i;
        EXPECT_EQ(panel()->getMIDIKeyboard()->getPresetButton(i)->GetValue(), i == 6) << i;
    }
    guitest::clickToggle(page()->m_presetButton[6]); // the pressed one stays pressed
    EXPECT_TRUE(page()->m_presetButton[6]->GetValue());
}

// ---- Online -------------------------------------------------------------------------------

struct EditCase {
    // `edit` drives one control of the page and `byte` is the preset field it writes. `value` is
    // what that field must hold, encoded in the image and in the instrument's memory. `steps` is
    // the order in which the page reports encoding, sending and refreshing.
    const char* name;
    std::function<void(PresetPanelImpl*)> edit;
    std::size_t byte;
    unsigned char value;
    std::vector<EditStep_te> steps;
};

// Runs the online test below once per EditCase, each named after its case.
class PresetPageOnline : public PresetTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(PresetPageOnline, AnEditEncodesSendsOnceAndRefreshesInItsOrder)
{
    // Online updates are switched on and the transfers this starts are run to their end, so the
    // edit starts from an idle link.
    startWithInstrument();
    showPresetsTab();
    panel()->activatePreset(2);
    sendMenuCommand(ID_ONLINE);
    ASSERT_TRUE(panel()->getOnlineUpdateActive());
    ASSERT_TRUE(runTransfers());

    std::vector<EditStep_te> steps;
    bool encodedBeforeSend = false;
    // The listener records each step. At SEND_ONLINE it decodes the field's pair, at twice `byte`,
    // to show the image was encoded before anything left for the instrument.
    page()->setEditStepListener([&](EditStep_te step) {
        steps.push_back(step);
        if (step == PresetForm::SEND_ONLINE)
            encodedBeforeSend = NibblePair::decode(&image()->m_presetparam_au8[2][2 * GetParam().byte]) ==
                                GetParam().value;
    });
    GetParam().edit(page());
    EXPECT_EQ(steps, GetParam().steps);
    EXPECT_TRUE(encodedBeforeSend);
    // The edit only starts the send. Running the transfers delivers it, and then exactly one
    // preset message must have reached the instrument, with no error box shown.
    EXPECT_TRUE(panel()->getTransferInProgress());
    ASSERT_TRUE(runTransfers());
    EXPECT_EQ(presetsSent(), 1u);
    EXPECT_EQ(instrument.memory().preset(2)[GetParam().byte], GetParam().value);
    EXPECT_TRUE(notifier.boxes.empty());
}

using PresetForm::ENCODE;
using PresetForm::REFRESH_PAGE;
using PresetForm::REFRESH_WINDOW;
using PresetForm::SEND_ONLINE;

// The slider sends, then refreshes only the page. The arp latch choice sends, then refreshes the
// window. The check box, map choice and split point refresh the window before they send. D3 is
// (3+2)*12+2 = 62.
INSTANTIATE_TEST_SUITE_P(
    Edits, PresetPageOnline,
    ::testing::Values(
        EditCase{"slider", [](PresetPanelImpl* p) { guitest::moveSlider(p->m_stackDelaySlider, 42); }, 16, 42,
                 {ENCODE, SEND_ONLINE, REFRESH_PAGE}},
        EditCase{"choice", [](PresetPanelImpl* p) { guitest::chooseChoiceItem(p->m_arpLatchChoice, 2); }, 22, 2,
                 {ENCODE, SEND_ONLINE, REFRESH_WINDOW}},
        EditCase{"check_box", [](PresetPanelImpl* p) { guitest::setCheck(p->m_dynamicAllocationCheck, true); }, 13,
                 1, {ENCODE, REFRESH_WINDOW, SEND_ONLINE}},
        EditCase{"map_choice", [](PresetPanelImpl* p) { guitest::chooseChoiceItem(p->m_rightMapChoice, 3); }, 2, 3,
                 {ENCODE, REFRESH_WINDOW, SEND_ONLINE}},
        EditCase{"split_point", [](PresetPanelImpl* p) { guitest::enterText(p->m_splitPointText, "D3"); }, 11, 62,
                 {ENCODE, REFRESH_WINDOW, SEND_ONLINE}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresetPageTest, ASliderStepRefreshesOnlyThePageAndOfflineNothingIsSent)
{
    start();
    std::vector<EditStep_te> steps;
    page()->setEditStepListener([&](EditStep_te step) { steps.push_back(step); });
    // 48 is (2+2)*12, which reads C2.
    record(0).split_point = 48; // changed behind the page's back: its refresh shows it
    // Drains what start left on the wire, so the check below sees only what the slider sends.
    wire->takeSentMessages();
    guitest::moveSlider(page()->m_arpRateSlider, 100, wxEVT_SCROLL_THUMBRELEASE);
    EXPECT_EQ(record(0).arp_rate, 100);
    EXPECT_EQ(page()->m_splitPointText->GetValue(), "C2");
    // SEND_ONLINE is reported offline too, but it sends nothing, starts no transfer and leaves
    // MIDI closed.
    EXPECT_EQ(steps, (std::vector<EditStep_te>{ENCODE, SEND_ONLINE, REFRESH_PAGE}));
    EXPECT_FALSE(panel()->getTransferInProgress());
    EXPECT_TRUE(wire->takeSentMessages().empty());
    EXPECT_FALSE(panel()->getMIDI()->isMIDIopen());
}

TEST_F(PresetPageTest, ASliderDragWhileASendRunsRepeatsTheRunningSendOnce)
{
    startWithInstrument();
    sendMenuCommand(ID_ONLINE);
    ASSERT_TRUE(runTransfers());
    // Five moves made while the first send runs fold into one repeat. That makes two preset
    // messages in all, and the instrument ends with the last value, 5, in field 4.
    for (int value = 1; value <= 5; ++value)
        guitest::moveSlider(page()->m_lfoFreqSlider, value);
    ASSERT_TRUE(runTransfers());
    EXPECT_EQ(presetsSent(), 2u);
    EXPECT_EQ(instrument.memory().preset(0)[4], 5);
}

} // namespace

// ---- The layout alone ------------------------------------------------------------------

TEST(PresetPanelLayout, AloneItPassesEveryEventOnAndKeepsItsHeight)
{
    // PresetPanel is built alone, with no controller bound to it, so each control event has to
    // travel up to the frame where the test listens.
    guitest::ensureApp();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "layout", wxDefaultPosition, wxSize(1200, 800));
    auto* parent = new wxPanel(frame);
    auto* layout = new PresetPanel(parent);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(layout, 1, wxEXPAND); // all the room there is: the page takes only its own height
    parent->SetSizer(column);
    frame->Show();
    guitest::pump(50);
    std::vector<wxEventType> reached;
    const auto heard = [&reached](wxEvent& event) { reached.push_back(event.GetEventType()); };
    // One recorder is bound on the frame for every event type the controls raise, and it keeps
    // their order of arrival.
    frame->Bind(wxEVT_TOGGLEBUTTON, heard);
    frame->Bind(wxEVT_CHOICE, heard);
    frame->Bind(wxEVT_CHECKBOX, heard);
    frame->Bind(wxEVT_TEXT_ENTER, heard);
    frame->Bind(wxEVT_MENU, heard);
    frame->Bind(wxEVT_SCROLL_THUMBTRACK, heard);
    frame->Bind(wxEVT_SCROLL_LINEUP, heard);

    guitest::clickToggle(layout->m_presetButton[3]);
    // With no controller, nothing sets the button back, so it keeps the toggle the click gave it.
    EXPECT_TRUE(layout->m_presetButton[3]->GetValue()) << "only the button's own toggle";
    guitest::clickToggle(layout->m_usingSound[12]);
    // The bare layout's choice is empty, so one item is appended to make index 0 selectable.
    layout->m_voicesChoice->Append("1");
    guitest::chooseChoiceItem(layout->m_voicesChoice, 0);
    guitest::setCheck(layout->m_txPressureCheck, true);
    guitest::enterText(layout->m_arpSplitPointText, "C3");
    guitest::moveSlider(layout->m_arpRateSlider, 9);
    guitest::moveSlider(layout->m_stackDetuneSlider, 3, wxEVT_SCROLL_LINEUP);
    // Every item of both menus except separators is chosen. The expected list holds six menu
    // events for them.
    for (wxMenu* menu : {layout->m_pageMenu, layout->m_midiMenu}) {
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSeparator())
                continue;
            guitest::chooseMenuItem(layout, item->GetId());
        }
    }
    // The order follows the actions above: two toggles, the choice, the check, Enter, a default
    // slider move raising THUMBTRACK, the LINEUP step, then the menu items.
    const std::vector<wxEventType> expected = {
        wxEVT_TOGGLEBUTTON, wxEVT_TOGGLEBUTTON,      wxEVT_CHOICE,        wxEVT_CHECKBOX, wxEVT_TEXT_ENTER,
        wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_LINEUP, wxEVT_MENU, wxEVT_MENU, wxEVT_MENU,
        wxEVT_MENU,         wxEVT_MENU,              wxEVT_MENU};
    EXPECT_EQ(reached, expected);
    EXPECT_EQ(layout->m_arpRateSlider->GetValue(), 9);

    // The page's height must reach kHeight and stay under 700 in an 800-high frame. It must also
    // stay the same when the frame grows to 1000.
    const int height = layout->GetSize().y;
    EXPECT_GE(height, PresetPanel::kHeight);
    EXPECT_LT(height, 700);
    frame->SetSize(1200, 1000);
    guitest::pump(50);
    EXPECT_EQ(layout->GetSize().y, height);
    // A frame is destroyed at idle time, so the pump lets that happen before the next test runs.
    frame->Destroy();
    guitest::pump(20);
}
