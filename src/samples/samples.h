#pragma once
#include "layout/samplespanel.h"

#include <string>
#include <vector>
#include <wx/string.h>

class Audio;
class LoadSampleDlg;
class Logger;
class MyPanel;
class SampleDialogs;
class WaveGen;
class Ziduz2000;

// Declares, for slot N, the overrides of its row's six handlers.
#define KARVENNA_SAMPLES_SLOT_OVERRIDES(N)                                                                             \
    void OnPlay##N(wxCommandEvent&) override { play(N - 1); }                                                          \
    void OnDelete##N(wxCommandEvent&) override { deleteSound(N - 1); }                                                 \
    void OnLoad##N(wxCommandEvent&) override { load(N - 1); }                                                          \
    void OnSave##N(wxCommandEvent&) override { save(N - 1); }                                                          \
    void OnGenerate##N(wxCommandEvent&) override { generate(N - 1); }                                                  \
    void OnNameChange##N(wxCommandEvent&) override { setSampleName(m_slot[N - 1].name, N - 1); }

// The samples page: the sixteen slots of the image with their names, lengths and rates,
// each bank's memory use, and per slot Play, Delete, Import, Export, Generate and the
// name. It keeps nothing of its own: every refresh reads the image, and every action
// goes straight to the image, the preview player, the import dialog or the wave
// generator. Each refresh tells the main panel whether a bank is over-full, which blocks
// or allows the transfer to the instrument.
class Samples : public SamplesPanel
{
public:
    Samples(wxWindow* parent, MyPanel* panel, Ziduz2000* image, Audio* player, WaveGen* waveGenerator, Logger* logger);
    ~Samples() override;

    // Every control from the image, then the over-full report to the main panel.
    void updateGUI();
    // Only the end of the refresh, for a hidden page: enables or blocks "Transfer to
    // Prophet" by the banks' use.
    void reportBankUse();
    // "15.625kHz", "31.250kHz" or "41.667kHz"; empty for an empty slot.
    wxString getSampleRateText(unsigned char slot) const;
    void play(unsigned char slot);
    void deleteSound(unsigned char slot);
    void load(unsigned char slot);
    void save(unsigned char slot);
    void generate(unsigned char slot);
    void setSampleName(wxTextCtrl* field, unsigned char slot);
    // Writes every used slot as <base>_NN.wav next to the chosen file.
    void saveAll();

    // The file choosers and message boxes of the page and its import dialog; tests
    // install their own.
    void setDialogs(SampleDialogs* dialogs);
    LoadSampleDlg* getLoadSampleDialog() const { return m_load_sample_dlg; }

protected:
    KARVENNA_SAMPLES_SLOT_OVERRIDES(1)
    KARVENNA_SAMPLES_SLOT_OVERRIDES(2)
    KARVENNA_SAMPLES_SLOT_OVERRIDES(3)
    KARVENNA_SAMPLES_SLOT_OVERRIDES(4)
    KARVENNA_SAMPLES_SLOT_OVERRIDES(5)
    KARVENNA_SAMPLES_SLOT_OVERRIDES(6)
    KARVENNA_SAMPLES_SLOT_OVERRIDES(7)
    KARVENNA_SAMPLES_SLOT_OVERRIDES(8)
    KARVENNA_SAMPLES_SLOT_OVERRIDES(9)
    KARVENNA_SAMPLES_SLOT_OVERRIDES(10)
    KARVENNA_SAMPLES_SLOT_OVERRIDES(11)
    KARVENNA_SAMPLES_SLOT_OVERRIDES(12)
    KARVENNA_SAMPLES_SLOT_OVERRIDES(13)
    KARVENNA_SAMPLES_SLOT_OVERRIDES(14)
    KARVENNA_SAMPLES_SLOT_OVERRIDES(15)
    KARVENNA_SAMPLES_SLOT_OVERRIDES(16)
    void OnSaveAll(wxCommandEvent&) override { saveAll(); }

private:
    bool holdsWords(unsigned char slot) const;
    void showSlot(unsigned char slot);
    bool showBank(unsigned bank);
    void refreshAfterSlotChange();

    [[maybe_unused]] Logger* m_logger;
    MyPanel* m_panel;
    Ziduz2000* m_image;
    WaveGen* m_wave_gen;
    LoadSampleDlg* m_load_sample_dlg;
    Audio* m_player;
    SampleDialogs* m_dialogs;
};
