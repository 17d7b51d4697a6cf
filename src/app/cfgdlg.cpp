#include "app/cfgdlg.h"

#include "app/myframe.h"
#include "core/audio/audio.h"
#include "core/base/logger.h"
#include "core/midi/midi.h"

#include <algorithm>
#include <iterator>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace {
constexpr int kDefaultFontEntry = 2; // "8"
// The burst interface's master clock, and plain MIDI's rate that the percentage compares with.
constexpr int kMasterClockBaud = 500000;
constexpr int kMidiBaud = 31250;

// Selects entry `index` when the list has it; a stored index beyond the list (fewer
// ports than when it was stored, or a damaged file) leaves nothing selected.
void selectIfPresent(wxComboBox* box, unsigned index)
{
    if (index < box->GetCount())
        box->SetSelection(static_cast<int>(index));
}
} // namespace

CfgDlg::CfgDlg(wxWindow* parent, wxWindowID id, MIDI* midi, Ziduz2000* image, Audio* audio, MyFrame* frame,
               const wxPoint& position)
    : ConfigDlg(parent, id, "Configuration", position, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_midi(midi), m_image(image), m_audio(audio), m_frame(frame)
{
    // The box only shows the interface read from the settings file; nothing offers a
    // way to switch here.
    m_useBurst->Disable();
    fillFromSettings();
    updateGUI();
}

int CfgDlg::fontSizeEntry(unsigned char size)
{
    for (int i = 0; i < int(std::size(kFontSizes)); ++i)
        if (kFontSizes[i] == size)
            return i;
    return kDefaultFontEntry;
}

void CfgDlg::fillFromSettings()
{
    // The lists are read once: ports and devices that appear later are offered after a
    // restart.
    for (const auto& [key, port] : m_midi->getInputDeviceList())
        m_inDevice->Append(wxString::FromUTF8(m_midi->getInputPortName(key)));
    for (const auto& [key, port] : m_midi->getOutputDeviceList())
        m_outDevice->Append(wxString::FromUTF8(m_midi->getOutputPortName(key)));
    // A divider outside the slider's range (a damaged file) shows as the setting it is
    // nearest to; the stored value stays until the slider is moved.
    m_divider->SetValue(shownDivider(m_midi->getBurstSpeed()));
    m_useBurst->SetValue(!m_midi->useMIDI());
    for (int com = 1; com <= kComPorts; ++com)
        m_comPort->Append(wxString::Format("COM%d", com));
    // COM numbers start at 1: entry 0 is COM1, and 0 or a number past COM9 selects nothing.
    if (m_midi->getBurstHWCOM() >= 1)
        selectIfPresent(m_comPort, m_midi->getBurstHWCOM() - 1u);
    selectIfPresent(m_inDevice, m_midi->getInDeviceID());
    selectIfPresent(m_outDevice, m_midi->getOutDeviceID());
    m_channel->SetValue(m_midi->getChannel());
    for (const auto& [position, device] : m_audio->getAudioDevicesList())
        m_audioDevice->Append(wxString::FromUTF8(m_audio->getAudioDeviceName(device)));
    selectIfPresent(m_audioDevice, m_audio->getAudioDeviceID());
    for (unsigned char size : kFontSizes)
        m_fontSize->Append(wxString::Format("%u", unsigned(size)));
    showFontEntry(fontSizeEntry(m_frame != nullptr ? m_frame->getFontSize() : 8));
}

// GTK reports a choice only when it changes the box's active row, so choosing the row
// that is already active would store nothing and show no remark. The box therefore shows
// the entry's text with no active row: every choice, the shown entry included, is a
// change. The popup still opens at the shown entry.
void CfgDlg::showFontEntry(int entry)
{
    m_fontSize->SetSelection(entry);
    m_fontSize->SetSelection(wxNOT_FOUND);
    m_fontSize->ChangeValue(m_fontSize->GetString(static_cast<unsigned>(entry)));
}

int CfgDlg::shownDivider(unsigned char stored)
{
    if (stored == 0)
        return kMaxDivider; // no speed follows from 0: shown as plain MIDI's rate
    return std::clamp(int(stored), kMinDivider, kMaxDivider);
}

wxString CfgDlg::speedText(unsigned char stored)
{
    int baud = kMasterClockBaud / shownDivider(stored);
    int percent = static_cast<int>(static_cast<float>(baud) / kMidiBaud * 100);
    return wxString::Format("%d baud (%d%%)", baud, percent);
}

void CfgDlg::updateGUI()
{
    bool burst = m_useBurst->GetValue();
    m_inDevice->Enable(!burst);
    m_outDevice->Enable(!burst);
    m_comPort->Enable(burst);
    m_divider->Enable(burst);
    m_burstAlways->Enable(burst);
    m_speed->SetValue(speedText(m_midi->getBurstSpeed()));
}

void CfgDlg::OnFontSize(wxCommandEvent&)
{
    int entry = m_fontSize->GetSelection();
    if (entry >= 0 && entry < int(std::size(kFontSizes))) {
        if (m_frame != nullptr)
            m_frame->setFontSize(kFontSizes[entry]);
        showFontEntry(entry);
    }
    wxMessageBox("Please restart application to make settings active", "Remark", wxOK | wxCENTRE, this);
}

void CfgDlg::OnAudioDevice(wxCommandEvent&)
{
    int entry = m_audioDevice->GetSelection();
    if (entry >= 0)
        m_audio->setAudioDeviceID(static_cast<uint32_t>(entry));
}

void CfgDlg::OnInDevice(wxCommandEvent&)
{
    int entry = m_inDevice->GetSelection();
    if (entry >= 0)
        m_midi->setInDeviceID(static_cast<unsigned char>(entry));
}

void CfgDlg::OnOutDevice(wxCommandEvent&)
{
    int entry = m_outDevice->GetSelection();
    if (entry >= 0)
        m_midi->setOutDeviceID(static_cast<unsigned char>(entry));
}

void CfgDlg::OnChannel(wxSpinEvent&)
{
    m_midi->setChannel(static_cast<unsigned char>(m_channel->GetValue()));
}

void CfgDlg::OnUseBurstHW(wxCommandEvent&)
{
    bool burst = m_useBurst->GetValue();
    m_midi->setUseMIDI(!burst);
    if (m_frame != nullptr && m_frame->getLogger() != nullptr)
        m_frame->getLogger()->log(burst ? "Use burst HW" : "Use MIDI");
    updateGUI();
}

void CfgDlg::OnBurstAlways(wxCommandEvent&)
{
    m_midi->alwaysBurst(m_burstAlways->GetValue());
    updateGUI();
}

void CfgDlg::OnBurstHWCOM(wxCommandEvent&)
{
    int entry = m_comPort->GetSelection();
    if (entry >= 0 && entry < kComPorts)
        m_midi->setBurstHWCOM(static_cast<unsigned char>(entry + 1));
}

void CfgDlg::OnBurstSpeed(wxScrollEvent&)
{
    m_midi->setBurstSpeed(static_cast<unsigned char>(m_divider->GetValue()));
    updateGUI();
}
