#pragma once
#include "sound/soundcommandmenu.h"

#include <wx/panel.h>

class MyPanel;
class MySoundParam;
class Ziduz2000;
class wxStaticText;

// The " Sample Configuration " sub-page of the sound page: where the current sound's
// sample lies, its rate, root key and its place in the maps of its half.
class SoundSamplePanelImpl : public wxPanel
{
public:
    SoundSamplePanelImpl(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char sound,
                         MySoundParam* soundPage);
    ~SoundSamplePanelImpl() override;

    // Switches to sound 0..15 (its half's maps) and refreshes.
    void activateSound(unsigned char sound);
    // The page's controls from the current sound's record.
    void updateGUI();

    wxMenu* getContextMenu() const { return m_menu.menu(); }
    unsigned char getCurrentSound() const { return m_sound_u8; }
    const wxStaticText* getSummary() const { return m_summary; }

private:

    [[maybe_unused]] MyPanel* m_panel;
    unsigned char m_sound_u8;
    Ziduz2000* m_image;
    [[maybe_unused]] MySoundParam* m_soundPage;
    wxStaticText* m_summary = nullptr;
    SoundCommandMenu::ContextMenu<MySoundParam> m_menu;
};
