/*
 * Keeps the preset page's controls in step with one record of the image, the one `record()` picks
 * by `m_preset_u8`. Showing a preset has two parts: `displaySettings` sets the sliders and
 * `updateGUI` sets every other control, including the map buttons and the sixteen sound buttons.
 * Each edit handler reads its controls and stores them into `record()` through the PresetForm
 * functions. It then calls `finishEdit`, which runs the steps `stepsAfter` gives for that kind of
 * edit. Navigation goes through the main panel when there is one and otherwise acts on this page
 * alone.
 */
#include "preset/presetpanelimpl.h"

#include "app/mypanel.h"
#include "controls/showtext.h"
#include "core/image/presetmaps.h"
#include "core/image/ziduz2000.h"
#include "preset/presetparam.h"

#include <algorithm>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

using namespace PresetForm;

namespace {

// A choice narrower than its longest entry would cut it off: it grows to the entry.
void widenToEntries(wxChoice* choice)
{
    // Drops any cached best size, so the width measured next reflects the entries just appended.
    choice->InvalidateBestSize();
    const int best = choice->GetBestSize().x;
    // The choice only ever grows, and only when both its minimum and its current width fall short
    // of the widest entry; the -1 keeps the default height.
    if (choice->GetMinSize().x < best && choice->GetSize().x < best)
        choice->SetMinSize(wxSize(best, -1));
}

} // namespace

PresetPanelImpl::PresetPanelImpl(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char preset,
                                 MyPresetParam* controller)
    : PresetPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(980, PresetPanel::kHeight), wxTAB_TRAVERSAL),
      m_panel(panel), m_image(image), m_preset_u8(preset), m_controller(controller)
{
    // Clears only the sunken-border bit from each slider's style and leaves every other flag as it
    // was.
    for (int slider = 0; slider < SLIDER_COUNT; ++slider) {
        wxSlider* item = sliderOf(static_cast<Slider_te>(slider));
        item->SetWindowStyleFlag(item->GetWindowStyleFlag() & ~wxBORDER_SUNKEN);
    }
    // The choices are filled before anything is shown, because `updateGUI` selects their entries
    // by position.
    fillChoices();
    deselectAllPresetButtons();
    m_presetButton[0]->SetValue(true);
    // `showSoundButtons` sets these only when the map gives pressed states, so they start
    // released.
    for (wxToggleButton* button : m_usingSound)
        button->SetValue(false);
    // Shows preset 0 and leaves `m_preset_u8` at 0.
    activatePreset(0);
}

PresetRecord& PresetPanelImpl::record()
{
    // A current preset of 12 or more reads and edits preset 0's record: after
    // `activatePreset(20)`, no button is pressed but slider edits land in record 0.
    return m_image->m_preset_ast[m_preset_u8 < Ziduz2000::kPresets ? m_preset_u8 : 0];
}

wxSlider* PresetPanelImpl::sliderOf(Slider_te slider) const
{
    // Indexed by the enum value, so the order here must match Slider_te, and `slider` must be
    // below SLIDER_COUNT.
    wxSlider* const sliders[SLIDER_COUNT] = {m_lfoFreqSlider,          m_lfoInitAmountSlider,
                                             m_lfoVelocitySlider,      m_keyboardTransposeSlider,
                                             m_keyboardVelocitySwitchSlider, m_stackDelaySlider,
                                             m_stackDetuneSlider,      m_arpRateSlider,
                                             m_pitchwheelSlider};
    return sliders[slider];
}

wxChoice* PresetPanelImpl::choiceOf(Choice_te choice) const
{
    // The order must match Choice_te, and `choice` must be below CHOICE_COUNT.
    wxChoice* const choices[CHOICE_COUNT] = {
        m_arpRepeatsChoice, m_targetPitchChoice, m_targetVcfChoice,  m_targetVcaChoice,    m_kybModeChoice,
        m_voicesChoice,     m_leftChannelChoice, m_rightChannelChoice, m_arpModeChoice,    m_arpOctavesChoice,
        m_arpSplitTypeChoice, m_midiModeChoice,  m_arpLatchChoice};
    return choices[choice];
}

wxCheckBox* PresetPanelImpl::checkBoxOf(Check_te check) const
{
    // The order must match Check_te, and `check` must be below CHECK_COUNT.
    wxCheckBox* const boxes[CHECK_COUNT] = {
        m_dynamicAllocationCheck, m_stackingEnableCheck, m_arpEnableCheck,    m_rxModWheelCheck,
        m_txModWheelCheck,        m_rxPitchWheelCheck,   m_txPitchWheelCheck, m_rxPrgChangeCheck,
        m_txPrgChangeCheck,       m_rxPressureCheck,     m_txPressureCheck};
    return boxes[check];
}

void PresetPanelImpl::fillChoices()
{
    // Both map choices get the same entries, so one position stands for the same half and map on
    // either side.
    for (wxChoice* maps : {m_leftMapChoice, m_rightMapChoice})
        for (const std::string& entry : mapChoiceEntries())
            maps->Append(entry);
    for (int choice = 0; choice < CHOICE_COUNT; ++choice) {
        wxChoice* item = choiceOf(static_cast<Choice_te>(choice));
        for (const std::string& entry : choiceEntries(static_cast<Choice_te>(choice)))
            item->Append(entry);
    }
    widenToEntries(m_leftMapChoice);
    widenToEntries(m_rightMapChoice);
    for (int choice = 0; choice < CHOICE_COUNT; ++choice)
        widenToEntries(choiceOf(static_cast<Choice_te>(choice)));
    // After the widening, these groups refit their sizers so they take the new minimum widths
    // before the page is laid out again.
    for (wxPanel* group : {m_panel7611, m_panel764, m_panel25, m_panel26, m_panel27}) {
        group->InvalidateBestSize();
        group->GetSizer()->Fit(group);
    }
    Layout();
}

// ---- Showing the record ---------------------------------------------------------------

void PresetPanelImpl::activatePreset(unsigned char preset)
{
    // Stored even when it is 12 or more; then no preset button is pressed and `record()` falls
    // back to record 0.
    m_preset_u8 = preset;
    // Also releases both map buttons. `updateGUI` presses them again by keyboard mode, except in
    // MAP_BUTTONS_UNCHANGED, where they stay released.
    deselectAllPresetButtons();
    if (preset < kPresets)
        m_presetButton[preset]->SetValue(true);
    displaySettings();
    updateGUI();
}

void PresetPanelImpl::deselectAllPresetButtons()
{
    for (wxToggleButton* button : m_presetButton)
        button->SetValue(false);
    m_leftMapSelector->SetValue(false);
    m_rightMapSelector->SetValue(false);
}

void PresetPanelImpl::displaySettings()
{
    for (int slider = 0; slider < SLIDER_COUNT; ++slider)
        sliderOf(static_cast<Slider_te>(slider))->SetValue(sliderValue(record(), static_cast<Slider_te>(slider)));
}

void PresetPanelImpl::updateGUI()
{
    const PresetRecord& r = record();
    // Only the three cases with map buttons relabel them and refresh the sound buttons.
    // MAP_BUTTONS_UNCHANGED keeps the labels, `m_labelledMap` and `m_soundsOfSecondHalf` of
    // whatever was shown before, and `showMap` and `usingSound` follow those.
    switch (mapButtonsFor(r.keyboard_mode)) {
    case BOTH_MAPS:
        updateUsedSounds();
        m_leftMapSelector->SetValue(true);
        m_rightMapSelector->SetValue(true);
        break;
    case RIGHT_MAP_ONLY:
        m_leftMapSelector->SetValue(false);
        updateUsedSounds();
        m_rightMapSelector->SetValue(true);
        break;
    case LEFT_MAP_ONLY:
        m_leftMapSelector->SetValue(true);
        updateUsedSounds();
        m_rightMapSelector->SetValue(false);
        break;
    case MAP_BUTTONS_UNCHANGED:
        break;
    }
    showMapChoice(m_leftMapChoice, r.left_map_half, r.left_map);
    showMapChoice(m_rightMapChoice, r.right_map_half, r.right_map);
    for (int choice = 0; choice < CHOICE_COUNT; ++choice)
        choiceOf(static_cast<Choice_te>(choice))->SetSelection(choiceSelection(r, static_cast<Choice_te>(choice)));
    for (int check = 0; check < CHECK_COUNT; ++check)
        checkBoxOf(static_cast<Check_te>(check))->SetValue(checked(r, static_cast<Check_te>(check)));
    // ChangeValue: a refresh must not look like typing.
    m_splitPointText->ChangeValue(noteText(r.split_point));
    m_arpSplitPointText->ChangeValue(noteText(r.arp_split_point));
}

void PresetPanelImpl::showMapChoice(wxChoice* choice, unsigned char half, unsigned char map)
{
    // A half other than the two names no entry: the choice selects nothing, as the other
    // choices do for a value they cannot show, rather than keep the previous preset's map.
    const std::optional<int> position = PresetMaps::choicePosition(half, map);
    // A position at or past the choice's entry count also selects nothing, the same as no position
    // at all.
    choice->SetSelection(position && *position < int(choice->GetCount()) ? *position : wxNOT_FOUND);
}

void PresetPanelImpl::updateUsedSounds()
{
    showSoundButtons(LEFT);
    showSoundButtons(RIGHT);
}

void PresetPanelImpl::showSoundButtons(Side_te side)
{
    const PresetRecord& r = record();
    const unsigned char half = side == LEFT ? r.left_map_half : r.right_map_half;
    const unsigned char map = side == LEFT ? r.left_map : r.right_map;
    setLabelIfChanged(side == LEFT ? m_leftMapSelector : m_rightMapSelector, PresetMaps::label(half, map));
    // This may be empty; a click on this side's map button then refreshes the page instead of
    // leading anywhere.
    m_labelledMap[side] = PresetMaps::navigationIndex(half, map);
    const PresetMaps::SoundButtons buttons = PresetMaps::soundButtons(m_image->m_sound_ast, half, map);
    if (side == LEFT)
        set_left_sound_buttons(buttons.secondHalf);
    else
        set_right_sound_buttons(buttons.secondHalf);
    // Without pressed states, these eight toggles keep the values they already had.
    if (!buttons.pressed)
        return;
    // The left side owns `m_usingSound[0..7]` and the right side owns `[8..15]`.
    const int first = side == LEFT ? 0 : 8;
    for (int place = 0; place < 8; ++place)
        m_usingSound[first + place]->SetValue((*buttons.pressed)[place]);
}

void PresetPanelImpl::set_left_sound_buttons(bool secondHalf)
{
    m_soundsOfSecondHalf[LEFT] = secondHalf;
    for (int place = 0; place < 8; ++place)
        setLabelIfChanged(m_usingSound[place], wxString::Format("%d", place + (secondHalf ? 9 : 1)));
}

void PresetPanelImpl::set_right_sound_buttons(bool secondHalf)
{
    m_soundsOfSecondHalf[RIGHT] = secondHalf;
    for (int place = 0; place < 8; ++place)
        setLabelIfChanged(m_usingSound[8 + place], wxString::Format("%d", place + (secondHalf ? 9 : 1)));
}

// ---- Edits ------------------------------------------------------------------------------

void PresetPanelImpl::sliderChanged(Slider_te slider)
{
    // `storeSlider` receives the raw slider position, and any conversion into the record field
    // happens there.
    storeSlider(record(), slider, sliderOf(slider)->GetValue());
    finishEdit(SLIDER_EDIT);
}

void PresetPanelImpl::OnComboChanged(wxCommandEvent&)
{
    // One handler serves every choice, so all positions are read again. A choice with nothing
    // selected passes wxNOT_FOUND (-1) on to `storeChoices`.
    ChoicePositions positions{};
    for (int choice = 0; choice < CHOICE_COUNT; ++choice)
        positions[choice] = choiceOf(static_cast<Choice_te>(choice))->GetSelection();
    storeChoices(record(), positions, m_stackingEnableCheck->GetValue(), m_arpEnableCheck->GetValue());
    finishEdit(CHOICE_EDIT);
}

void PresetPanelImpl::OnCheckboxChange(wxCommandEvent&)
{
    CheckStates states{};
    for (int check = 0; check < CHECK_COUNT; ++check)
        states[check] = checkBoxOf(static_cast<Check_te>(check))->GetValue();
    storeChecks(record(), states);
    finishEdit(CHECK_BOX_EDIT);
}

void PresetPanelImpl::OnLeftMapSelect(wxCommandEvent&)
{
    mapChosen(LEFT, m_leftMapChoice);
}

void PresetPanelImpl::OnRightMapSelect(wxCommandEvent&)
{
    mapChosen(RIGHT, m_rightMapChoice);
}

void PresetPanelImpl::mapChosen(Side_te side, wxChoice* choice)
{
    // With nothing selected, this passes wxNOT_FOUND (-1) on to `storeMapChoice`.
    storeMapChoice(record(), side, choice->GetSelection());
    finishEdit(MAP_CHOICE_EDIT);
}

void PresetPanelImpl::OnSplitPoint(wxCommandEvent&)
{
    // `storeNote` gets the record field itself. Encoding, sending and refreshing follow only when
    // it returns true.
    noteEntered(record().split_point, m_splitPointText);
}

void PresetPanelImpl::OnArpSplitPoint(wxCommandEvent&)
{
    noteEntered(record().arp_split_point, m_arpSplitPointText);
}

void PresetPanelImpl::noteEntered(unsigned char& field, wxTextCtrl* text)
{
    // A text that is no note name is left as typed until the next refresh.
    if (storeNote(field, std::string(text->GetValue().utf8_str())))
        finishEdit(SPLIT_POINT_EDIT);
}

void PresetPanelImpl::finishEdit(EditKind_te edit)
{
    // The steps run in the order `stepsAfter` gives, and the listener hears each one before it
    // runs.
    for (EditStep_te step : stepsAfter(edit)) {
        if (m_stepListener)
            m_stepListener(step);
        switch (step) {
        case ENCODE:
            m_image->updateParamBytesFromStruct();
            break;
        case SEND_ONLINE:
            // A send needs a main panel with online update on. `transferStarted` is reported only
            // when `transferPreset2Proph` returns true.
            if (m_panel != nullptr && m_panel->getOnlineUpdateActive() &&
                m_image->transferPreset2Proph(m_preset_u8))
                m_panel->transferStarted();
            break;
        case REFRESH_PAGE:
            updateGUI();
            break;
        case REFRESH_WINDOW:
            // Without a main panel, a window refresh falls back to refreshing this page.
            if (m_panel != nullptr)
                m_panel->updateGUI();
            else
                updateGUI();
            break;
        }
    }
}

// ---- Navigation ---------------------------------------------------------------------------

void PresetPanelImpl::selectPreset(unsigned char preset)
{
    // The main panel's `activatePreset` takes over when there is one; otherwise only this page
    // changes.
    if (m_panel != nullptr)
        m_panel->activatePreset(preset);
    else
        activatePreset(preset);
}

void PresetPanelImpl::OnLeftMapSelector(wxCommandEvent&)
{
    showMap(LEFT);
}

void PresetPanelImpl::OnRightMapSelector(wxCommandEvent&)
{
    showMap(RIGHT);
}

// The map the button's label names, as the side's sound buttons show it: the label can be
// older than the record (a keyboard mode without map buttons keeps it) or name a map the
// fields give only through their number ("Map B" from map 12 of the first half).
void PresetPanelImpl::showMap(Side_te side)
{
    // Without a main panel, even a known map leads nowhere and falls through to the refresh.
    if (m_labelledMap[side] && m_panel != nullptr) {
        m_panel->activateMapOnGui(*m_labelledMap[side]);
        return;
    }
    // A label that names none of the sixteen maps leads nowhere; the click's toggle is
    // taken back.
    updateGUI();
}

// The sound the button's label names: the labels can be older than the record (a keyboard
// mode without map buttons keeps them) or follow a map number the half alone does not give.
void PresetPanelImpl::usingSound(Side_te side, unsigned place)
{
    // Place 0..7 becomes sound 0..7, or 8..15 when the side's buttons read "9".."16". For example,
    // place 2 on such a side opens sound 10, labelled "11". Without a main panel a click does
    // nothing.
    if (m_panel != nullptr)
        m_panel->activateSoundOnGui(static_cast<unsigned char>(m_soundsOfSecondHalf[side] ? place + 8 : place));
}

void PresetPanelImpl::OnLoad(wxCommandEvent& event)
{
    // The controller, MyPresetParam, carries out the file and copy commands for the current
    // preset.
    m_controller->OnLoad(event);
}

void PresetPanelImpl::OnSave(wxCommandEvent& event)
{
    m_controller->OnSave(event);
}

void PresetPanelImpl::OnCopy(wxCommandEvent& event)
{
    m_controller->OnCopy(event);
}
