#pragma once
#include "layout/soundsamplepanel.h"

#include <wx/string.h>

class MyPanel;
class MySoundParam;
class Ziduz2000;

// The " Sample Configuration " sub-page of the sound page: the current sound's eight
// memory addresses, rate and sample state and its transpose in each map of its half are
// shown; velocity start, tune, the per-map volume, the root key and the per-map high keys
// are edited in the sound's record; the used-in-map buttons lead to the Maps page; the
// context menus hand the sound page commands to MySoundParam.
class SoundSamplePanelImpl : public SoundSamplePanel
{
public:
    SoundSamplePanelImpl(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char sound,
                         MySoundParam* soundPage);

    // Switches to sound 0..15: the map rows and buttons take its half's labels; refreshes.
    void activateSound(unsigned char sound);
    // Every control from the current sound's record.
    void updateGUI();
    // The used-in-map buttons from the record's transpose bytes.
    void updateUsedInMapStatus();

    // The one note-name helper, in the page's own form.
    static wxString getNote(unsigned char note);
    static bool convertStringToNote(wxString text, unsigned char* note);

    unsigned char getCurrentSound() const { return m_sound_u8; }
    bool isRefreshing() const { return m_refreshing; }

protected:
    void OnLoad(wxCommandEvent& event) override;
    void OnSave(wxCommandEvent& event) override;
    void OnGetSound(wxCommandEvent& event) override;
    void OnGetSoundParam(wxCommandEvent& event) override;
    void OnCopy(wxCommandEvent& event) override;
    void OnCopyParamToAll(wxCommandEvent& event) override;
    void OnDeleteSound(wxCommandEvent& event) override;
    void OnImport(wxCommandEvent& event) override;
    void OnExport(wxCommandEvent& event) override;
    void OnWaveGen(wxCommandEvent& event) override;
    void OnPurge(wxCommandEvent& event) override;
    void OnSliderChange(wxScrollEvent& event) override;
    void OnRootKey(wxCommandEvent& event) override;
    void OnHighKey1(wxCommandEvent& event) override;
    void OnSpinChange(wxSpinEvent& event) override;
    void OnHighKey2(wxCommandEvent& event) override;
    void OnHighKey3(wxCommandEvent& event) override;
    void OnHighKey4(wxCommandEvent& event) override;
    void OnHighKey5(wxCommandEvent& event) override;
    void OnHighKey6(wxCommandEvent& event) override;
    void OnHighKey7(wxCommandEvent& event) override;
    void OnHighKey8(wxCommandEvent& event) override;
    void OnUsedInMap1(wxCommandEvent& event) override;
    void OnUsedInMap2(wxCommandEvent& event) override;
    void OnUsedInMap3(wxCommandEvent& event) override;
    void OnUsedInMap4(wxCommandEvent& event) override;
    void OnUsedInMap5(wxCommandEvent& event) override;
    void OnUsedInMap6(wxCommandEvent& event) override;
    void OnUsedInMap7(wxCommandEvent& event) override;
    void OnUsedInMap8(wxCommandEvent& event) override;

private:
    // The typed name of map row 0..7 into its high key byte; nothing during a refresh.
    void OnHighKey(unsigned char row);
    void labelHalf();
    // Re-encode, refresh every page, send the sound when online.
    void finishEdit();
    void openMap(unsigned row);

    MyPanel* m_panel;
    unsigned char m_sound_u8;
    Ziduz2000* m_image;
    MySoundParam* m_soundPage;
    bool m_refreshing = false;
};
