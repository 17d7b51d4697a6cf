#pragma once
#include "layout/midikeyboardpresetselection.h"

class MIDIKeyboardDlg;

// The MIDI keyboard window's preset buttons: exactly one is pressed, the preset most
// recently selected anywhere ("1" before the first). A click presses its button and asks
// the window to select that preset everywhere.
class MIDIKeyPresetSelImpl : public MIDIKeyboardPresetSelection
{
public:
    MIDIKeyPresetSelImpl(wxWindow* parent, MIDIKeyboardDlg* dialog);

    void deselectAllPresetButtons();
    // Presses only the button of preset 0..11 (another number changes nothing); no preset
    // is selected by this.
    void selectPreset(unsigned char preset);

protected:
    void OnSelectPreset1(wxCommandEvent&) override { clicked(0); }
    void OnSelectPreset2(wxCommandEvent&) override { clicked(1); }
    void OnSelectPreset3(wxCommandEvent&) override { clicked(2); }
    void OnSelectPreset4(wxCommandEvent&) override { clicked(3); }
    void OnSelectPreset5(wxCommandEvent&) override { clicked(4); }
    void OnSelectPreset6(wxCommandEvent&) override { clicked(5); }
    void OnSelectPreset7(wxCommandEvent&) override { clicked(6); }
    void OnSelectPreset8(wxCommandEvent&) override { clicked(7); }
    void OnSelectPreset9(wxCommandEvent&) override { clicked(8); }
    void OnSelectPreset10(wxCommandEvent&) override { clicked(9); }
    void OnSelectPreset11(wxCommandEvent&) override { clicked(10); }
    void OnSelectPreset12(wxCommandEvent&) override { clicked(11); }

private:
    void clicked(unsigned char preset);

    MIDIKeyboardDlg* m_dialog;
};
