/*
 * Ties the sample configuration page's controls to one sound record in the image. updateGUI fills
 * every control from a SampleConfig view of that record. Each edit handler writes its control's
 * value into the record and then calls finishEdit. finishEdit rebuilds the parameter bytes,
 * refreshes every page through MyPanel and, when online updating is active, sends the sound's
 * parameters. The used-in-map buttons open the matching map, and the context-menu commands go
 * unchanged to the sound page.
 */
#include "sound/soundsamplepanel.h"

#include "app/mypanel.h"
#include "controls/showtext.h"
#include "core/base/notenames.h"
#include "core/image/ziduz2000.h"
#include "sound/sampleconfig.h"
#include "sound/soundparam.h"

#include <wx/checkbox.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace {
// Passed to the layout base class as the page's size; only the width is fixed here.
const wxSize kPageSize(970, SoundSamplePanel::kPageHeight);
} // namespace

SoundSamplePanelImpl::SoundSamplePanelImpl(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char sound,
                                           MySoundParam* soundPage)
    : SoundSamplePanel(parent, wxID_ANY, wxDefaultPosition, kPageSize, wxTAB_TRAVERSAL), m_panel(panel),
      m_sound_u8(sound), m_image(image), m_soundPage(soundPage)
{
    // The layout draws both sliders sunken; this page shows them plain.
    m_tuneSlider->ToggleWindowStyle(wxSUNKEN_BORDER);
    m_velocityStartSlider->ToggleWindowStyle(wxSUNKEN_BORDER);
    // Row labels depend only on the sound's half, so they are set once per sound rather than on
    // every refresh.
    labelHalf();
    updateGUI();
}

// ---- Sound and refresh ----------------------------------------------------------------

void SoundSamplePanelImpl::activateSound(unsigned char sound)
{
    // Set first because labelHalf and updateGUI both read m_sound_u8.
    m_sound_u8 = sound;
    labelHalf();
    updateGUI();
}

void SoundSamplePanelImpl::labelHalf()
{
    for (unsigned row = 0; row < SampleConfig::kMapRows; ++row) {
        // Both the row label and the button label come from SampleConfig for this sound and row;
        // updateGUI never changes them.
        m_mapRows[row].label->SetLabel(SampleConfig::mapRowLabel(m_sound_u8, row));
        m_usedInMapButtons[row]->SetLabel(SampleConfig::usedInMapLabel(m_sound_u8, row));
    }
}

void SoundSamplePanelImpl::updateGUI()
{
    // Stays set until the fill ends, so OnHighKey writes nothing back while the fields are being
    // filled. Of the handlers, only OnHighKey checks this flag.
    m_refreshing = true;
    // This reads the record through its own viewOf call, separate from the view built on the next
    // line.
    updateUsedInMapStatus();
    const SampleConfig::View view = SampleConfig::viewOf(m_image->m_sound_ast[m_sound_u8]);
    // The two boxes always show opposite states of view.sampled.
    m_sampleDeletedBox->SetValue(!view.sampled);
    m_sampledBox->SetValue(view.sampled);
    for (unsigned k = 0; k < SampleConfig::kAddresses; ++k)
        showText(m_addressFields[k], view.addresses[k]);
    m_velocityStartSlider->SetValue(view.velocityStart);
    showText(m_rootKeyField, view.rootKey);
    m_tuneSlider->SetValue(view.tune);
    for (unsigned row = 0; row < SampleConfig::kMapRows; ++row)
        showText(m_mapRows[row].transpose, view.transposes[row]);
    for (unsigned row = 0; row < SampleConfig::kMapRows; ++row)
        showText(m_mapRows[row].highKey, view.highKeys[row]);
    for (unsigned row = 0; row < SampleConfig::kMapRows; ++row)
        m_mapRows[row].volume->SetValue(view.volumes[row]);
    // Display only, like the addresses.
    showText(m_sampleRateField, view.sampleRate);
    // Cleared only here, at the end of the fill.
    m_refreshing = false;
}

void SoundSamplePanelImpl::updateUsedInMapStatus()
{
    // A row's button is pressed when SampleConfig reports that row's map as using the sound.
    const SampleConfig::View view = SampleConfig::viewOf(m_image->m_sound_ast[m_sound_u8]);
    for (unsigned row = 0; row < SampleConfig::kMapRows; ++row)
        m_usedInMapButtons[row]->SetValue(view.usedInMap[row]);
}

// ---- Note names -----------------------------------------------------------------------

wxString SoundSamplePanelImpl::getNote(unsigned char note)
{
    // Wraps the shared NoteNames helper, so this page and NoteNames show the same names.
    return wxString(NoteNames::getNote(note));
}

bool SoundSamplePanelImpl::convertStringToNote(wxString text, unsigned char* note)
{
    // The text goes to NoteNames as UTF-8, and its result is returned unchanged. Every caller
    // writes nothing to the record when it is false.
    return NoteNames::convertStringToNote(std::string(text.utf8_str()), note);
}

// ---- Edits ----------------------------------------------------------------------------

void SoundSamplePanelImpl::OnSliderChange(wxScrollEvent&)
{
    // Both slider values are stored together whichever slider moved, so one handler serves both
    // sliders.
    SampleConfig::storeSliders(m_image->m_sound_ast[m_sound_u8], m_velocityStartSlider->GetValue(),
                               m_tuneSlider->GetValue());
    finishEdit();
}

void SoundSamplePanelImpl::OnSpinChange(wxSpinEvent&)
{
    // Every row's volume is read and stored, not only the row that changed.
    std::array<int, SampleConfig::kMapRows> volumes{};
    for (unsigned row = 0; row < SampleConfig::kMapRows; ++row)
        volumes[row] = m_mapRows[row].volume->GetValue();
    SampleConfig::storeVolumes(m_image->m_sound_ast[m_sound_u8], volumes);
    finishEdit();
}

void SoundSamplePanelImpl::OnRootKey(wxCommandEvent&)
{
    unsigned char note = 0;
    // An unreadable name leaves the record untouched and skips finishEdit, so nothing is refreshed
    // or sent.
    if (!convertStringToNote(m_rootKeyField->GetValue(), &note))
        return;
    m_image->m_sound_ast[m_sound_u8].root_key = note;
    finishEdit();
}

void SoundSamplePanelImpl::OnHighKey(unsigned char row)
{
    // The wrappers pass rows 0..7; the bound check keeps any other row from indexing hiKeyMap.
    if (m_refreshing || row >= SampleConfig::kMapRows)
        return;
    unsigned char note = 0;
    if (!convertStringToNote(m_mapRows[row].highKey->GetValue(), &note))
        return;
    // hiKeyMap is assigned through, so it gives a writable byte of the record.
    m_image->m_sound_ast[m_sound_u8].hiKeyMap(row) = note;
    finishEdit();
}

void SoundSamplePanelImpl::finishEdit()
{
    // The record was edited in place, so the encoded parameter bytes are rebuilt from it before
    // the pages refresh and before the sound is sent.
    m_image->updateParamBytesFromStruct();
    m_panel->updateGUI();
    // transferStarted is reported only when online updating is active and the transfer call
    // returns true.
    if (m_panel->getOnlineUpdateActive() && m_image->transferSoundParam2Proph(m_sound_u8))
        m_panel->transferStarted();
}

// Each of the eight handlers passes its own row, 0 for the first through 7 for the eighth.
void SoundSamplePanelImpl::OnHighKey1(wxCommandEvent&) { OnHighKey(0); }
void SoundSamplePanelImpl::OnHighKey2(wxCommandEvent&) { OnHighKey(1); }
void SoundSamplePanelImpl::OnHighKey3(wxCommandEvent&) { OnHighKey(2); }
void SoundSamplePanelImpl::OnHighKey4(wxCommandEvent&) { OnHighKey(3); }
void SoundSamplePanelImpl::OnHighKey5(wxCommandEvent&) { OnHighKey(4); }
void SoundSamplePanelImpl::OnHighKey6(wxCommandEvent&) { OnHighKey(5); }
void SoundSamplePanelImpl::OnHighKey7(wxCommandEvent&) { OnHighKey(6); }
void SoundSamplePanelImpl::OnHighKey8(wxCommandEvent&) { OnHighKey(7); }

// ---- Map navigation -------------------------------------------------------------------

// The map page change refreshes every page, which sets the button from the record again.
void SoundSamplePanelImpl::openMap(unsigned row)
{
    // mapIndex turns the row into the map number within this sound's half.
    m_panel->activateMapOnGui(SampleConfig::mapIndex(m_sound_u8, row));
}

// Each button opens its own row's map, 0 through 7.
void SoundSamplePanelImpl::OnUsedInMap1(wxCommandEvent&) { openMap(0); }
void SoundSamplePanelImpl::OnUsedInMap2(wxCommandEvent&) { openMap(1); }
void SoundSamplePanelImpl::OnUsedInMap3(wxCommandEvent&) { openMap(2); }
void SoundSamplePanelImpl::OnUsedInMap4(wxCommandEvent&) { openMap(3); }
void SoundSamplePanelImpl::OnUsedInMap5(wxCommandEvent&) { openMap(4); }
void SoundSamplePanelImpl::OnUsedInMap6(wxCommandEvent&) { openMap(5); }
void SoundSamplePanelImpl::OnUsedInMap7(wxCommandEvent&) { openMap(6); }
void SoundSamplePanelImpl::OnUsedInMap8(wxCommandEvent&) { openMap(7); }

// ---- Sound page commands --------------------------------------------------------------

void SoundSamplePanelImpl::OnLoad(wxCommandEvent& event) { m_soundPage->OnLoad(event); }
// Every context-menu command goes with its event to the sound page, which does the work.
void SoundSamplePanelImpl::OnSave(wxCommandEvent& event) { m_soundPage->OnSave(event); }
void SoundSamplePanelImpl::OnGetSound(wxCommandEvent& event) { m_soundPage->OnGetSound(event); }
void SoundSamplePanelImpl::OnGetSoundParam(wxCommandEvent& event) { m_soundPage->OnGetSoundParam(event); }
void SoundSamplePanelImpl::OnCopy(wxCommandEvent& event) { m_soundPage->OnCopy(event); }
void SoundSamplePanelImpl::OnCopyParamToAll(wxCommandEvent& event) { m_soundPage->OnCopyParamToAll(event); }
void SoundSamplePanelImpl::OnDeleteSound(wxCommandEvent& event) { m_soundPage->OnDeleteSound(event); }
void SoundSamplePanelImpl::OnImport(wxCommandEvent& event) { m_soundPage->OnImport(event); }
void SoundSamplePanelImpl::OnExport(wxCommandEvent& event) { m_soundPage->OnExport(event); }
void SoundSamplePanelImpl::OnWaveGen(wxCommandEvent& event) { m_soundPage->OnWaveGen(event); }
void SoundSamplePanelImpl::OnPurge(wxCommandEvent& event) { m_soundPage->OnPurge(event); }
