#pragma once
#include <array>
#include <wx/panel.h>

class MyPanel;
class Ziduz2000;
class wxStaticText;
class wxToggleButton;

// The controller of the " Maps " page: it holds the current map (0..15, shown "1".."9",
// "A".."G"), offers a selection button per map and shows the current map's settings.
class MyMapParam : public wxPanel
{
public:
    static constexpr unsigned kMaps = 16;

    MyMapParam(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char map);

    // The page from the image.
    void updateGUI();
    // Map 0..15 becomes the current map of the page (larger numbers are ignored).
    void activateMap(unsigned char map);
    // Only the button of map 0..15 pressed, then the image's select request.
    void makeActive(unsigned char map);
    // Nothing on this page changes during a transfer.
    void transferStarted() {}
    void transferEnded() {}

    unsigned char getCurrentMap() const { return m_map_u8; }
    wxToggleButton* getMapButton(unsigned index) const { return m_buttons[index]; }

    // "1".."9" for maps 0..8, "A".."G" for maps 9..15.
    static wxString mapLabel(unsigned char map);

private:
    wxSizer* createMapButtons();
    void OnSelectMap(unsigned char map);

    MyPanel* m_panel;
    Ziduz2000* m_image;
    unsigned char m_map_u8;
    std::array<wxToggleButton*, kMaps> m_buttons{};
    wxStaticText* m_summary = nullptr;
};
