#pragma once
#include "layout/presetpanel.h"
#include "preset/presetform.h"

#include <functional>
#include <optional>

class MyPanel;
class MyPresetParam;
class Ziduz2000;
struct PresetRecord;

// The preset page: shows the current preset of the image in the layout's controls and
// writes every change of a control back into the record. After an edit the image is
// re-encoded, the page or the whole window refreshed and, online, the preset sent to the
// instrument. Its buttons lead to another preset, to the map page and to the sound page.
class PresetPanelImpl : public PresetPanel
{
public:
    PresetPanelImpl(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char preset,
                    MyPresetParam* controller);

    // Preset 0..11 becomes current (another value presses no button) and is shown.
    void activatePreset(unsigned char preset);
    // The nine sliders from the current record.
    void displaySettings();
    // Every other control from the current record.
    void updateGUI();
    // The map buttons' labels and the sixteen sound buttons.
    void updateUsedSounds();
    // Labels the eight sound buttons of one side "1".."8" or "9".."16".
    void set_left_sound_buttons(bool secondHalf);
    void set_right_sound_buttons(bool secondHalf);
    // Releases the twelve preset buttons and both map buttons.
    void deselectAllPresetButtons();

    unsigned char getCurrentPreset() const { return m_preset_u8; }

    // Hears each step that ends an edit, as it runs; for tests that check the order.
    void setEditStepListener(std::function<void(PresetForm::EditStep_te)> listener)
    {
        m_stepListener = std::move(listener);
    }

protected:
    void OnLoad(wxCommandEvent& event) override;
    void OnSave(wxCommandEvent& event) override;
    void OnCopy(wxCommandEvent& event) override;
    void OnSelectPreset1(wxCommandEvent&) override { selectPreset(0); }
    void OnSelectPreset2(wxCommandEvent&) override { selectPreset(1); }
    void OnSelectPreset3(wxCommandEvent&) override { selectPreset(2); }
    void OnSelectPreset4(wxCommandEvent&) override { selectPreset(3); }
    void OnSelectPreset5(wxCommandEvent&) override { selectPreset(4); }
    void OnSelectPreset6(wxCommandEvent&) override { selectPreset(5); }
    void OnSelectPreset7(wxCommandEvent&) override { selectPreset(6); }
    void OnSelectPreset8(wxCommandEvent&) override { selectPreset(7); }
    void OnSelectPreset9(wxCommandEvent&) override { selectPreset(8); }
    void OnSelectPreset10(wxCommandEvent&) override { selectPreset(9); }
    void OnSelectPreset11(wxCommandEvent&) override { selectPreset(10); }
    void OnSelectPreset12(wxCommandEvent&) override { selectPreset(11); }
    void OnLFOFreqSliderChange(wxScrollEvent&) override { sliderChanged(PresetForm::LFO_FREQ); }
    void OnLFOInitAmountSliderChange(wxScrollEvent&) override { sliderChanged(PresetForm::LFO_INIT_AMOUNT); }
    void OnLFOVelocitySliderChange(wxScrollEvent&) override { sliderChanged(PresetForm::LFO_VELOCITY); }
    void OnComboChanged(wxCommandEvent& event) override;
    void OnLeftMapSelect(wxCommandEvent& event) override;
    void OnRightMapSelect(wxCommandEvent& event) override;
    void OnSplitPoint(wxCommandEvent& event) override;
    void OnKeyboardTransposeSliderChange(wxScrollEvent&) override { sliderChanged(PresetForm::KEYBOARD_TRANSPOSE); }
    void OnCheckboxChange(wxCommandEvent& event) override;
    void OnKeyboardVelocitySwitchSliderChange(wxScrollEvent&) override
    {
        sliderChanged(PresetForm::VELOCITY_SWITCH_THRESHOLD);
    }
    void OnPitchwheelSliderChange(wxScrollEvent&) override { sliderChanged(PresetForm::PITCHWHEEL_RANGE); }
    void OnStackDelaySliderChange(wxScrollEvent&) override { sliderChanged(PresetForm::STACK_DELAY); }
    void OnStackDetuneSliderChange(wxScrollEvent&) override { sliderChanged(PresetForm::STACK_DETUNE); }
    void OnArpSplitPoint(wxCommandEvent& event) override;
    void OnArpRateSliderChange(wxScrollEvent&) override { sliderChanged(PresetForm::ARP_RATE); }
    void OnLeftMapSelector(wxCommandEvent& event) override;
    void OnUsingSound1(wxCommandEvent&) override { usingSound(PresetForm::LEFT, 0); }
    void OnUsingSound2(wxCommandEvent&) override { usingSound(PresetForm::LEFT, 1); }
    void OnUsingSound3(wxCommandEvent&) override { usingSound(PresetForm::LEFT, 2); }
    void OnUsingSound4(wxCommandEvent&) override { usingSound(PresetForm::LEFT, 3); }
    void OnUsingSound5(wxCommandEvent&) override { usingSound(PresetForm::LEFT, 4); }
    void OnUsingSound6(wxCommandEvent&) override { usingSound(PresetForm::LEFT, 5); }
    void OnUsingSound7(wxCommandEvent&) override { usingSound(PresetForm::LEFT, 6); }
    void OnUsingSound8(wxCommandEvent&) override { usingSound(PresetForm::LEFT, 7); }
    void OnRightMapSelector(wxCommandEvent& event) override;
    void OnUsingSound9(wxCommandEvent&) override { usingSound(PresetForm::RIGHT, 0); }
    void OnUsingSound10(wxCommandEvent&) override { usingSound(PresetForm::RIGHT, 1); }
    void OnUsingSound11(wxCommandEvent&) override { usingSound(PresetForm::RIGHT, 2); }
    void OnUsingSound12(wxCommandEvent&) override { usingSound(PresetForm::RIGHT, 3); }
    void OnUsingSound13(wxCommandEvent&) override { usingSound(PresetForm::RIGHT, 4); }
    void OnUsingSound14(wxCommandEvent&) override { usingSound(PresetForm::RIGHT, 5); }
    void OnUsingSound15(wxCommandEvent&) override { usingSound(PresetForm::RIGHT, 6); }
    void OnUsingSound16(wxCommandEvent&) override { usingSound(PresetForm::RIGHT, 7); }

private:
    PresetRecord& record();
    wxSlider* sliderOf(PresetForm::Slider_te slider) const;
    wxChoice* choiceOf(PresetForm::Choice_te choice) const;
    wxCheckBox* checkBoxOf(PresetForm::Check_te check) const;
    void fillChoices();
    void showMapChoice(wxChoice* choice, unsigned char half, unsigned char map);
    void showSoundButtons(PresetForm::Side_te side);

    void selectPreset(unsigned char preset);
    void sliderChanged(PresetForm::Slider_te slider);
    void mapChosen(PresetForm::Side_te side, wxChoice* choice);
    void noteEntered(unsigned char& field, wxTextCtrl* text);
    void showMap(PresetForm::Side_te side);
    void usingSound(PresetForm::Side_te side, unsigned place);
    void finishEdit(PresetForm::EditKind_te edit);

    MyPanel* m_panel;
    Ziduz2000* m_image;
    unsigned char m_preset_u8 = 0;
    MyPresetParam* m_controller;
    std::function<void(PresetForm::EditStep_te)> m_stepListener;
    // Per side: whether its sound buttons read "9".."16"; where they lead follows it.
    bool m_soundsOfSecondHalf[2] = {false, false};
    // Per side: the map index its map button's label names ("Map 1" and "Map 9" as the
    // page is built); a click opens it.
    std::optional<unsigned char> m_labelledMap[2] = {0, 8};
};
