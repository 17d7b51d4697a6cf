#pragma once
#include "wavegen/wavegensettings.h"

#include <cstdio>
#include <wx/dialog.h>

class Audio;
class MyPanel;
class Ziduz2000;
class wxStaticText;

// The wave generator dialog: synthesises a sample from the built-in engine and exports it
// into one sound of the image. The main panel creates it once, hidden, and keeps its
// settings in the configuration file; the samples page and the sound page pick the target
// sound with setSound and show it modally.
//
// The dialog's settings travel as one block of the configuration file. A block that was
// read is written back unchanged; without one the dialog writes its initial settings.
class WaveGen : public wxDialog
{
public:
    enum length_mode_te { LENGTH_FIXED = 0, LENGTH_DCO1 = 1, LENGTH_DCO2 = 2, LENGTH_DCO3 = 3, LENGTH_DCO4 = 4 };

    WaveGen(wxWindow* parent, int id, unsigned char slot, Ziduz2000* image, MyPanel* panel, Audio* audio,
            const wxPoint& position, const wxSize& size, long style, const wxString& name);
    ~WaveGen() override;

    // Reads the settings block at the file's position; fields the file does not hold
    // whole keep their values. Nothing with a null handle.
    void loadConfig(FILE* file);
    // Writes the settings block at the file's position. Nothing with a null handle.
    void saveConfig(FILE* file) const;

    // The sound (0..15) that Export replaces; the title names it 1..16.
    void setSound(unsigned char slot);
    unsigned char getSound() const { return m_sound_u8; }

    // The note's name, "C1" for 36.
    static wxString getNote(unsigned char note);

    const WaveGenSettings::Block& settingsBlock() const { return m_settings; }

    // The dialog's window style as the main panel creates it: no resize border.
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN;

private:
    void updateGUI();

    Ziduz2000* m_image;
    MyPanel* m_panel;
    Audio* m_audio;
    unsigned char m_sound_u8 = 0;
    WaveGenSettings::Block m_settings;
    wxStaticText* m_summary = nullptr;
};
