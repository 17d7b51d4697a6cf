/*
 * Makes the window's twelve preset toggle buttons act as one group with a single pressed button.
 * selectPreset clears every button and presses one. A click goes through clicked, which does the
 * same and then passes the preset to the dialog.
 */
#include "preset/midikeypresetsel.h"

#include "preset/midikeyboarddlg.h"

#include <wx/tglbtn.h>

// Starts with the first preset's button pressed; 39 is the row height in pixels.
MIDIKeyPresetSelImpl::MIDIKeyPresetSelImpl(wxWindow* parent, MIDIKeyboardDlg* dialog)
    : MIDIKeyboardPresetSelection(parent, wxID_ANY, wxDefaultPosition, wxSize(kWidth, 39), wxTAB_TRAVERSAL),
      m_dialog(dialog)
{
    selectPreset(0);
}

void MIDIKeyPresetSelImpl::deselectAllPresetButtons()
{
    for (wxToggleButton* button : m_presetButton)
        button->SetValue(false);
}

void MIDIKeyPresetSelImpl::selectPreset(unsigned char preset)
{
    // An out-of-range number returns before anything is cleared, so the current button stays
    // pressed.
    if (preset >= kPresets)
        return;
    deselectAllPresetButtons();
    m_presetButton[preset]->SetValue(true);
}

void MIDIKeyPresetSelImpl::clicked(unsigned char preset)
{
    // The click flipped its button; a click on the pressed one leaves it pressed.
    selectPreset(preset);
    if (m_dialog != nullptr)
        m_dialog->presetSelected(preset);
}
