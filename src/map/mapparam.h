#pragma once
#include <memory>
#include <wx/panel.h>

class FirstPaintRefit;
class MapKeyboard;
class MapPanelImpl;
class MyPanel;
class SampleDialogs;
class Ziduz2000;
class wxToggleButton;

// The controller of the " Maps " page: it holds the current map (0..15, shown "1".."9",
// "A".."G"), owns the map page and the map keyboard below it, passes refreshes on to
// them and carries out the page's context-menu commands: loading and saving the current
// map as a .p2m file and copying it onto another map.
class MyMapParam : public wxPanel
{
public:
    static constexpr unsigned kMaps = 16;

    MyMapParam(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char map);
    ~MyMapParam() override;

    // The page and the keyboard from the image.
    void updateGUI();
    // Map 0..15 becomes the current map of the page and the keyboard.
    void activateMap(unsigned char map);
    // Only the map's button pressed (the page's own rule).
    void makeActive(unsigned char map);
    // Nothing on this page changes during a transfer.
    void transferStarted() {}
    void transferEnded() {}
    // The scaled values of sound 0..15 in the current map, in a modal dialog of its own.
    void showScaledSampleValues(unsigned char sound);

    void OnLoad(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);

    unsigned char getCurrentMap() const { return m_map_u8; }
    MapPanelImpl* getPage() const { return m_page; }
    MapKeyboard* getKeyboard() const { return m_keyboard; }
    wxToggleButton* getMapButton(unsigned index) const;

    // "1".."9" for maps 0..8, "A".."G" for maps 9..15.
    static wxString mapLabel(unsigned char map);

private:
    void OnMouseRightDown(wxMouseEvent& event);
    SampleDialogs& dialogs() const;
    // True when the send started or waits for the running job.
    bool sendMapIfOnline(unsigned char map);
    void sendSoundsOfHalf(unsigned char map);

    MyPanel* m_panel;
    Ziduz2000* m_image;
    unsigned char m_map_u8;
    MapKeyboard* m_keyboard = nullptr;
    MapPanelImpl* m_page = nullptr;
    std::unique_ptr<FirstPaintRefit> m_refit;
};
