/*
 * Shows the sample slots and bank gauges of the image and runs each slot's commands: play, delete,
 * load, generate, rename, save and save all. Each change that alters slot contents ends in
 * refreshAfterSlotChange, which redraws all slots and banks through updateGUI. updateGUI also
 * enables the transfer controls on the panel only while no bank is over-full. The import dialog is
 * created once with the page and reused for every load.
 */
#include "samples/samples.h"

#include "app/mypanel.h"
#include "controls/showtext.h"
#include "core/audio/audio.h"
#include "core/image/ziduz2000.h"
#include "samples/bankuse.h"
#include "samples/filequestions.h"
#include "samples/loadsample.h"
#include "samples/namelengthlimit.h"
#include "samples/previewplay.h"
#include "samples/sampledialogs.h"
#include "samples/wavpaths.h"
#include "wavegen/wavegen.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

const wxSize kPageSize(960, 553);
const char* const kWaveWildcard = "Wave files (*.wav)|*.wav";
const wxColour kWhite(255, 255, 255);
const wxColour kRed(255, 0, 0);

// Stored names are bytes: UTF-8 when typed here, anything when they came from a file. Shown
// by the one rule for names, as the sound selection row shows them.
wxString nameForDisplay(const char* bytes)
{
    // strnlen stops at the name field's size, so a stored name without a terminator is not read
    // past its bytes.
    return bytes == nullptr ? wxString() : displayName(std::string(bytes, strnlen(bytes, Ziduz2000::kNameBytes)));
}

} // namespace

Samples::Samples(wxWindow* parent, MyPanel* panel, Ziduz2000* image, Audio* player, WaveGen* waveGenerator,
                 Logger* logger)
    : SamplesPanel(parent, wxID_ANY, wxDefaultPosition, kPageSize, wxTAB_TRAVERSAL), m_logger(logger),
      m_panel(panel), m_image(image), m_wave_gen(waveGenerator), m_load_sample_dlg(nullptr), m_player(player),
      m_dialogs(&SampleDialogs::toolkit())
{
    setBankTitle(0, "Bank A");
    setBankTitle(1, "Bank B");
    for (SlotRow& row : m_slot)
        NameLengthLimit::install(row.name, kTypedNameChars);
    // Owned by the page and deleted in its destructor; it stays hidden between loads.
    m_load_sample_dlg = new LoadSampleDlg(this, wxDefaultPosition, 600, 500, panel, image, player, logger);
}

Samples::~Samples()
{
    delete m_load_sample_dlg;
}

void Samples::setDialogs(SampleDialogs* dialogs)
{
    m_dialogs = dialogs ? dialogs : &SampleDialogs::toolkit();
    // The raw argument is passed on, so a null resets the import dialog to the toolkit too.
    m_load_sample_dlg->setDialogs(dialogs);
}

bool Samples::holdsWords(unsigned char slot) const
{
    return m_image->getSampleWords(slot) > 0;
}

// ---- Refresh ------------------------------------------------------------------------------

void Samples::updateGUI()
{
    for (unsigned char slot = 0; slot < kSlots; ++slot)
        showSlot(slot);
    bool overloaded = false;
    for (unsigned bank = 0; bank < kBanks; ++bank)
        overloaded = showBank(bank) || overloaded;
    if (m_panel != nullptr)
        m_panel->enableTransfer2ProphetControls(!overloaded);
}

void Samples::reportBankUse()
{
    bool overloaded = false;
    for (unsigned bank = 0; bank < kBanks; ++bank)
        overloaded = BankUse::of(*m_image, bank).overFull || overloaded;
    if (m_panel != nullptr)
        m_panel->enableTransfer2ProphetControls(!overloaded);
}

void Samples::showSlot(unsigned char slot)
{
    SlotRow& row = m_slot[slot];
    showText(row.name, nameForDisplay(m_image->getSampleName(slot)));
    row.name->Enable(holdsWords(slot));
    showText(row.length, wxString::Format("%u", m_image->getSampleWords(slot)));
    showText(row.rate, getSampleRateText(slot));
}

// True when the bank is over-full.
bool Samples::showBank(unsigned bank)
{
    const BankUse use = BankUse::of(*m_image, bank);
    BankHeader& header = m_bank[bank];
    // Each write makes GTK measure and draw the control again: only what changed is written.
    const int filled = static_cast<int>(std::min(use.percent, 100u));
    if (header.gauge->GetValue() != filled)
        header.gauge->SetValue(filled);
    // SetBackgroundColour returns true only when the colour actually changed, so an unchanged
    // colour costs no redraw.
    if (header.percent->SetBackgroundColour(use.overFull ? kRed : kWhite))
        header.percent->Refresh();
    const wxString percent = wxString::Format("%u%%", use.percent);
    if (header.percent->GetValue() != percent)
        header.percent->SetValue(percent);
    return use.overFull;
}

wxString Samples::getSampleRateText(unsigned char slot) const
{
    if (!holdsWords(slot))
        return wxString();
    // The default branch covers every rate other than the two named ones.
    switch (m_image->getSampleRate(slot)) {
    case Ziduz2000::SAMPLE_RATE_15625:
        return "15.625kHz";
    case Ziduz2000::SAMPLE_RATE_31250:
        return "31.250kHz";
    default:
        return "41.667kHz";
    }
}

// ---- Slot actions -------------------------------------------------------------------------

void Samples::play(unsigned char slot)
{
    if (!holdsWords(slot) || m_player == nullptr)
        return;
    m_player->setAudioData(m_image->getSampleData(slot), m_image->getSampleWords(slot));
    playPreview(*m_player, false, Ziduz2000::rateInHz(m_image->getSampleRate(slot)), *m_dialogs, this);
}

void Samples::deleteSound(unsigned char slot)
{
    m_image->setSampleName("", slot);
    // The name is cleared as well as the words, so a deleted slot shows an empty name.
    m_image->deleteSample(slot);
    refreshAfterSlotChange();
}

void Samples::load(unsigned char slot)
{
    // show is modal, so the refresh below runs only after the dialog is closed or hidden.
    m_load_sample_dlg->show(slot);
    refreshAfterSlotChange();
}

void Samples::refreshAfterSlotChange()
{
    updateGUI();
    if (m_panel == nullptr)
        return;
    m_panel->resetWaveViewZoom();
    m_panel->updateWaveView();
    m_panel->refreshNotebook();
}

void Samples::generate(unsigned char slot)
{
    // The generator plays through the same player: a slot still playing out would be taken
    // for the generator's own preview, and its first render would loop with "Play" up.
    if (m_player != nullptr && m_player->isPlaying())
        m_player->stop();
    if (m_wave_gen != nullptr) {
        m_wave_gen->setSound(slot);
        m_wave_gen->ShowModal();
    }
    if (m_panel != nullptr)
        m_panel->refreshNotebook();
}

void Samples::setSampleName(wxTextCtrl* field, unsigned char slot)
{
    // Typed names are stored as UTF-8 bytes.
    m_image->setSampleName(field->GetValue().utf8_str().data(), slot);
}

// ---- Export -------------------------------------------------------------------------------

void Samples::save(unsigned char slot)
{
    if (!holdsWords(slot))
        return;
    const std::string path = chooseSaveTarget(*m_dialogs, this, "Save wave file", kWaveWildcard, ".wav",
                                              FileExtension::Match_te::EndsWithAnyCase, "Save wave file");
    if (path.empty())
        return;
    // A save failure is reported only after the user chose a path and agreed to any replacement.
    if (!m_image->saveWave(slot, path.c_str()))
        m_dialogs->showError(this, "Could not save wave file");
}

void Samples::saveAll()
{
    const std::string chosen =
        toFileSystemPath(m_dialogs->chooseFileToSave(this, "Save all wave files", kWaveWildcard, false));
    if (chosen.empty())
        return;
    // The chosen name's .wav is stripped so each slot's numbered file is built from the same base.
    const std::string base = WavPaths::withoutWavExtension(chosen);
    std::vector<unsigned char> slots;
    std::vector<std::string> existing;
    for (unsigned char slot = 0; slot < kSlots; ++slot) {
        if (!holdsWords(slot))
            continue;
        slots.push_back(slot);
        // Every target is checked before writing, so one question covers all existing files.
        if (fileExists(WavPaths::numberedFile(base, slot)))
            existing.push_back(WavPaths::numberedFile(base, slot));
    }
    if (!existing.empty() && !confirmReplacing(*m_dialogs, this, existing, "Save all wave files"))
        return;
    // A slot that cannot be written is skipped and the others go on; the files written
    // stay. One box then says how many failed and why the first did (a full disk fails
    // them all alike).
    std::size_t failed = 0;
    wxString firstReason;
    for (unsigned char slot : slots) {
        const std::string path = WavPaths::numberedFile(base, slot);
        std::string error;
        // A failed slot is skipped without stopping the loop.
        if (m_image->saveWave(slot, path.c_str(), &error))
            continue;
        // The post-increment tests the old count, so only the first failure's file and reason are
        // kept.
        if (failed++ == 0)
            firstReason = displayName(std::filesystem::path(path).filename().string()) + ": " + wxString::FromUTF8(error);
    }
    if (failed > 0)
        m_dialogs->showError(this, wxString::Format("Could not save %zu of %zu wave files\n", failed, slots.size()) +
                                       firstReason);
}
