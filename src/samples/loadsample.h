#pragma once
#include "app/eventdelivery.h"
#include "core/import/sampleimport.h"
#include "layout/loadsampledialog.h"

#include <cstdint>
#include <wx/string.h>

class Audio;
class Logger;
class MyPanel;
class SampleDialogs;
class Ziduz2000;

// The sample import dialog: loads a WAV file or a SoundFont sample, converts it to the
// chosen instrument rate, lets the user trim it with snapping start and end points and
// preview it, and imports it into one slot of the image. The owner creates it once,
// hidden, and calls show(slot) for each import; the file, sample, points and settings
// stay between showings.
class LoadSampleDlg : public LoadSampleDialog
{
public:
    // Kept hidden between uses: its controls sit out the idle loop until it is shown.
    bool SendIdleEvents(wxIdleEvent& event) override
    {
        return eventdelivery::passIdleOverShownWindows(this, event);
    }

    // The position, width and height are accepted for the owners' sake and not used.
    LoadSampleDlg(wxWindow* parent, const wxPoint& position, int width, int height, MyPanel* panel,
                  Ziduz2000* image, Audio* player, Logger* log);
    ~LoadSampleDlg() override;

    // Runs the dialog modally for slot 0..15; returns when it is hidden or closed.
    void show(unsigned char slot);

    // What "Load" does with the path the file chooser returned. A RIFF file's form type
    // picks the WAV or SoundFont reader; the name's ".wav" extension only when the content
    // does not tell. A file that yields no sample is reported in an error box and leaves
    // the dialog as it was (mode, path, sound list, sample, points).
    void loadFile(const wxString& path);
    // Each true when a sample was taken; false changes nothing.
    bool loadWave(const wxString& path);
    bool loadSoundFont(const wxString& path);
    void makeSoundFontActive(std::size_t index);
    void wavMode();
    void soundFontMode();
    void convertSampleRate();
    static wxString getNote(unsigned char note);

    // Tests answer the file chooser through their own dialogs.
    void setDialogs(SampleDialogs* dialogs);
    const SampleImport& getImport() const { return m_import; }
    unsigned char getSlot() const { return m_slot_u8; }
    const wxString& getFilePath() const { return m_file_path; }

protected:
    void OnDestSampleRate(wxCommandEvent& event) override;
    void OnStartPoint(wxSpinEvent& event) override;
    void OnEndPoint(wxSpinEvent& event) override;
    void OnChannelSelect(wxCommandEvent& event) override;
    void OnSoundChange(wxCommandEvent& event) override;
    void OnLoad(wxCommandEvent& event) override;
    void OnPlay(wxCommandEvent& event) override;
    void OnImport(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;

private:
    void reportLoadFailure();
    void applyTargetRate();
    void showConvertedSample();
    void showSelection();
    void showRootKey();
    void refreshView();
    void close(int result);

    [[maybe_unused]] Logger* m_logger; // handed to the import, which logs
    [[maybe_unused]] MyPanel* m_panel; // kept for the owners; the dialog calls nothing on it
    Ziduz2000* m_image;
    Audio* m_player;
    SampleDialogs* m_dialogs;
    unsigned char m_slot_u8 = 0;
    SampleImport m_import;
    wxString m_file_path;
    int m_channel_read = 0; // the "Channel" selection the current WAV words were read with
};
