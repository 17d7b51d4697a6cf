#pragma once
#include "app/eventdelivery.h"
#include "synth/waverenderer.h"
#include "core/files/wavegensettings.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>
#include <wx/dialog.h>

class Audio;
class DCOSet;
class DialogFont;
class FirstPaintRefit;
class MyPanel;
class SynModel;
class WaveDisp;
class WaveKeyboard;
class Ziduz2000;
class wxButton;
class wxNotebook;
class wxPanel;
class wxToggleButton;

// The wave generator dialog: renders one note of the built-in synthesis engine into a
// sample, shows it, plays it looped and on "Export" stores it as the sample of one sound.
// The main panel creates it once, hidden, and keeps its settings in the configuration
// file; the samples page and the sound page pick the target sound with setSound and show
// it modally. Every change of a setting, the note, the rate or the length renders the
// whole sample again before the handler returns.
class WaveGen : public wxDialog
{
public:
    // Kept hidden between uses: its controls sit out the idle loop until it is shown.
    bool SendIdleEvents(wxIdleEvent& event) override
    {
        return eventdelivery::passIdleOverShownWindows(this, event);
    }

    using length_mode_te = WaveRenderer::length_mode_te;

    // The Export and Play controls' window ids (the toolkit refuses ids above 32767).
    static constexpr int kExportId = 20000;
    static constexpr int kPlayId = 20001;
    static constexpr uint32_t kBufferWords = WaveRenderer::kBufferWords;

    // `sizeLimit`: the most the dialog may take; by default the client area of the display
    // it is on. Where the pages need more, they scroll.
    WaveGen(wxWindow* parent, int id, unsigned char slot, Ziduz2000* image, MyPanel* panel, Audio* audio,
            const wxPoint& position, const wxSize& size, long style, const wxString& name,
            const wxSize& sizeLimit = wxDefaultSize);
    ~WaveGen() override;

    // Reads the settings block at the file's position and brings the engine, the pages,
    // the keyboard and the sample up to date; a field the file does not hold whole keeps
    // its value. Nothing with a null handle.
    void loadConfig(FILE* file);
    // Writes the settings block at the file's position. Nothing with a null handle.
    void saveConfig(FILE* file) const;

    // The sound (0..15) that Export replaces; the title names it 1..16. Renders nothing.
    void setSound(unsigned char slot);
    unsigned char getSound() const { return m_sound_u8; }

    // The note's name, "C1" for 36.
    static wxString getNote(unsigned char note);

    // Renders the sample from the current settings, shows it and, while the player
    // plays, restarts playback with it.
    void renderWaveMemory();
    // Marks the note and the keys it can be played on at the current rate, and renders.
    void setNote(unsigned char note);
    // 0 15625 Hz, 1 31250 Hz, anything else 41667 Hz; marks the keyboard again and renders.
    void setSampleRate(uint32_t rateIndex);
    // 0 fixed length, 1..4 the interval of DCO 1..4, anything else keeps the length.
    void setLengthMode(uint32_t mode);
    // The fixed length; rendering holds it to 3..262,144 words and keeps what it used.
    void setSampleWords(uint32_t words);
    uint32_t getSampleWords() const { return m_sampleWords; }
    // The model page, then the four oscillator pages, from the engine.
    void updateGUI();

    void startPlayback();
    // "Play" off (no event), player stopped.
    void stopPlayback();
    void OnExport(wxCommandEvent& event);
    void OnPlay(wxCommandEvent& event);

    // The settings block as saveConfig writes it: the engine's settings and the dialog's.
    WaveGenSettings::Block settingsBlock() const;

    // Parts and state, for the pages and for tests.
    unsigned char getCurrentNote() const { return m_note_u8; }
    uint32_t getSampleRate() const { return m_sampleRate; }
    uint32_t getLengthMode() const { return m_lengthMode; }
    const uint16_t* getSampleData() const { return m_sampleBuffer.data(); }
    unsigned long getRenderCount() const { return m_renderCount; }
    WaveDisp* getWaveDisp() const { return m_waveDisp; }
    WaveKeyboard* getKeyboard() const { return m_keyboard; }
    wxToggleButton* getPlayButton() const { return m_playButton; }
    wxButton* getExportButton() const { return m_exportButton; }
    wxNotebook* getNotebook() const { return m_notebook; }
    SynModel* getSynModel() const { return m_synModel; }
    DCOSet* getDCOSet(int index) const { return m_dcoSet.at(std::size_t(index)); }

    // The dialog's window style as the main panel creates it: no resize border.
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN;

private:
    void buildLayout(const wxSize& size);
    // The notebook at its given size, or larger where a page needs more, but never more
    // than the size limit leaves it: then the pages scroll. Its size.
    wxSize fitNotebook(const wxSize& dialogSize);
    // The notebook's size that shows every page whole.
    wxSize notebookNeeds() const;
    // Puts each oscillator page's envelope under its other groups; whether any page changed.
    bool stackOscillatorGroups();
    // The most the dialog may take.
    wxSize sizeLimit() const;
    // The most the notebook may take: the size limit less the dialog's other rows.
    wxSize notebookRoom() const;
    // Once a page is first drawn, its labels are measured with the dialog's font: the
    // notebook and the dialog grow where the page needs more.
    void refitPage(wxWindow* page);
    // A notebook page that scrolls over its contents where the notebook is smaller.
    wxPanel* createPage(wxWindow* parent);
    wxPanel* createSynModelPanel(wxWindow* parent);
    wxPanel* createDCOPanel(wxWindow* parent, unsigned char index);
    // The engine's settings with the dialog's note, length, length mode and rate.
    WaveGenSettings::Settings currentSettings() const;
    unsigned int rateInHz() const;
    // The engine's output rate follows the dialog's rate index.
    void applyEngineRate();
    void OnClose(wxCloseEvent& event);

    WaveDisp* m_waveDisp = nullptr;
    std::vector<uint16_t> m_sampleBuffer;
    uint32_t m_sampleWords = 1000;
    Ziduz2000* m_image;
    wxNotebook* m_notebook = nullptr;
    unsigned char m_note_u8 = 36;
    MyPanel* m_panel;
    WaveKeyboard* m_keyboard = nullptr;
    unsigned char m_sound_u8 = 0;
    Audio* m_audio;
    wxToggleButton* m_playButton = nullptr;
    wxButton* m_exportButton = nullptr;
    uint32_t m_lengthMode = WaveRenderer::LENGTH_FIXED;
    uint32_t m_sampleRate = 2;
    SynModel* m_synModel = nullptr;
    std::array<DCOSet*, 4> m_dcoSet{};

    WaveRenderer m_renderer;
    unsigned long m_renderCount = 0;
    std::unique_ptr<DialogFont> m_font;
    wxSize m_givenSize;
    wxSize m_sizeLimit;
    std::vector<std::unique_ptr<FirstPaintRefit>> m_pageRefits;
};
