#pragma once
#include "app/shellseams.h"

#include <memory>
#include <wx/frame.h>

class About;
class ConfigFile;
class Logger;
class MyPanel;
class wxDropFilesEvent;
class wxLogWindow;
class wxMenuBar;

// The main window: menus, status bar, the hidden log window and the main panel that does
// the work. It reads the first and the last bytes of the configuration file (font size;
// Online, Extended Memory, Intelligent Loop Points, RX handshake) around the panel's own
// blocks. Its menu handlers forward to the panel. Closing it quits the program: the
// configuration is saved once and the window destroyed.
class MyFrame : public wxFrame
{
public:
    static constexpr unsigned char kDefaultFontSize = 8;
    // Caption, system menu, minimise and close box: no resize border, no maximise box.
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX;
    // The main panel is the frame less this much in height.
    static constexpr int kPanelHeightMargin = 20;

    MyFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
            long style, const wxString& name, const ShellOptions& options = {});
    ~MyFrame() override;

    // Status text and the six commands that must not run during a transfer.
    void transferStarted();
    void transferEnded();
    void enableTransfer2ProphetControls(bool enable);
    void setMemoryOverloaded(bool overloaded) { m_memoryOverloaded = overloaded; }
    bool getMemoryOverloaded() const { return m_memoryOverloaded; }
    // A new size counts from the next start.
    unsigned char getFontSize() const { return m_fontSize; }
    void setFontSize(unsigned char size) { m_fontSize = size; }

    MyPanel* getPanel() const { return m_panel; }
    Logger* getLogger() const { return m_logger.get(); }
    wxLogWindow* getLogWindow() const { return m_logWindow; }
    About* getAboutBox() const { return m_about; }

private:
    void readFontSize(ConfigFile& config);
    void applySwitches(ConfigFile& config);
    void setCheck(int id, bool checked);
    bool isChecked(int id) const;
    void bindMenuCommands();
    void quit();

    void OnLoad(wxCommandEvent&);
    void OnSave(wxCommandEvent&);
    void OnDiscard(wxCommandEvent&);
    void OnAbout(wxCommandEvent&);
    void OnTx2PC(wxCommandEvent&);
    void OnTx2Prophet(wxCommandEvent&);
    void OnGetParameter(wxCommandEvent&);
    void OnUpdateAllParameter(wxCommandEvent&);
    void OnPanic(wxCommandEvent&);
    void OnOnlineUpdate(wxCommandEvent&);
    void OnExtendedMemory(wxCommandEvent&);
    void OnIntelligentLoopPoints(wxCommandEvent&);
    void OnApplyParameterToAll(wxCommandEvent&);
    void OnConfig(wxCommandEvent&);
    void OnMIDIKeyboard(wxCommandEvent&);
    void OnShowLog(wxCommandEvent&);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnSizeEvent(wxSizeEvent& event);
    void OnClose(wxCloseEvent& event);

    MyPanel* m_panel = nullptr;
    wxMenuBar* m_menuBar = nullptr;
    wxLogWindow* m_logWindow = nullptr;
    About* m_about = nullptr;
    std::unique_ptr<Logger> m_logger;
    bool m_memoryOverloaded = false;
    unsigned char m_fontSize = kDefaultFontSize;
    bool m_quitting = false;
};
