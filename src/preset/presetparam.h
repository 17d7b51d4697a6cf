#pragma once
#include <memory>
#include <wx/panel.h>

class FirstPaintRefit;
class MyPanel;
class PresetKeyboard;
class PresetPanelImpl;
class SampleDialogs;
class Ziduz2000;
class wxComboBox;
class wxToggleButton;

// The content of the " Presets " page: the preset page, the "Edit:" row and the preset
// keyboard. It holds the current preset (0..11) for them, relays activation and refresh
// from the main panel, turns a key click into a new map or arpeggiator split point, and
// carries out the page's file and copy commands.
class MyPresetParam : public wxPanel
{
public:
    static constexpr unsigned kPresets = 12;
    static constexpr int kEditSelectorId = 3006;
    enum EditTarget_te { EDIT_MAP_SPLIT_POINT = 0, EDIT_ARP_SPLIT_POINT = 1 };

    MyPresetParam(wxWindow* parent, MyPanel* panel, Ziduz2000* image, unsigned char preset);
    ~MyPresetParam() override;

    // The page and the keyboard from the image.
    void updateGUI();
    // Preset 0..11 becomes current and is shown; larger numbers are ignored.
    void activatePreset(unsigned char preset);
    // A click on the keyboard's key `note`: it becomes the split point the "Edit:" row
    // names; then the image is encoded, the window refreshed and, online, the preset sent.
    void handleKeyboardNoteEvent(unsigned char note);
    // Nothing on this page changes during a transfer.
    void transferStarted() {}
    void transferEnded() {}

    // The page's context menu commands: the current preset to and from a .p2p file, and
    // onto another preset.
    void OnLoad(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);

    unsigned char getCurrentPreset() const { return m_preset_u8; }
    PresetPanelImpl* getPage() const { return m_page; }
    PresetKeyboard* getKeyboard() const { return m_keyboard; }
    wxComboBox* getEditSelector() const { return m_editSelector; }
    wxToggleButton* getPresetButton(unsigned index) const;

private:
    wxSizer* createEditRow();
    wxSizer* createKeyboardRow();
    SampleDialogs& dialogs() const;
    void finishChange(unsigned char preset);

    MyPanel* m_panel;
    Ziduz2000* m_image;
    unsigned char m_preset_u8;
    PresetKeyboard* m_keyboard = nullptr;
    wxComboBox* m_editSelector = nullptr;
    PresetPanelImpl* m_page = nullptr;
    std::unique_ptr<FirstPaintRefit> m_refit;
};
