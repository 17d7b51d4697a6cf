#include "app/myframe.h"

#include "app/about.h"
#include "app/appicon.h"
#include "app/configfile.h"
#include "app/eventdelivery.h"
#include "app/mainmenu.h"
#include "app/mypanel.h"
#include "app/version.h"
#include "controls/compactstyle.h"
#include "core/base/logger.h"
#include "samples/filequestions.h"

#include <wx/icon.h>
#include <wx/log.h>
#include <wx/menu.h>

namespace {
// Point sizes a damaged file could hold that would leave no usable window: below 4 the
// texts cannot be read, above 12 (which the dialog never offers) the fixed-size window
// cannot show its pages.
constexpr unsigned char kSmallestFontSize = 4;
constexpr unsigned char kLargestFontSize = 12;
} // namespace

MyFrame::MyFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                 const wxSize& size, long style, const wxString& name, const ShellOptions& options)
    : wxFrame(parent, id, title, position, size, style, name)
{
    // Before any control is made: each is measured as it is made.
    CompactStyle::applyTo(this);
    // Idle and update-UI events go only to the windows that ask for them; how a window
    // asks is in app/eventdelivery.h.
    eventdelivery::onlyToWindowsThatAsk();
    m_logWindow = new wxLogWindow(this, "Log", false, false);
    m_logger = std::make_unique<Logger>();
    m_logger->log("%s", kVersionText);
    SetIcon(wxIcon(karvenna_icon_xpm));
    DragAcceptFiles(true);
    SetMaxSize(size);

    ConfigFile config(options.seams.configPath.empty() ? ConfigFile::defaultPath() : options.seams.configPath);
    readFontSize(config);
    SetFont(wxFont(m_fontSize, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                   wxFONTENCODING_DEFAULT));
    m_menuBar = buildMainMenuBar();
    SetMenuBar(m_menuBar);
    m_panel = new MyPanel(this, -1, -1, size.x, size.y - kPanelHeightMargin, this, m_logger.get(), config.handle(),
                          options.seams);
    m_panel->setFileChooser(options.seams.fileChooser);
    m_panel->setIntelligentLoopPoints(true);
    setCheck(ID_INTELLIGENT_LOOP_POINTS, true);
    applySwitches(config);
    config.close();
    CreateStatusBar(1);
    m_about = new About(this, wxID_ANY);
    if (!options.dataFile.empty())
        m_panel->load(options.dataFile.c_str());
    m_panel->updateGUI();

    bindMenuCommands();
    Bind(wxEVT_DROP_FILES, &MyFrame::OnDropFiles, this);
    Bind(wxEVT_SIZE, &MyFrame::OnSizeEvent, this);
    Bind(wxEVT_CLOSE_WINDOW, &MyFrame::OnClose, this);
}

MyFrame::~MyFrame()
{
    // The panel and everything it owns log through the logger: they go before it.
    MyPanel* panel = m_panel;
    m_panel = nullptr;
    delete panel;
    m_logger.reset();
}

void MyFrame::readFontSize(ConfigFile& config)
{
    if (!config.openForReading()) {
        m_logger->log("Could not read config file");
        return;
    }
    unsigned char size = m_fontSize;
    if (!config.readByte(size))
        return;
    if (size < kSmallestFontSize || size > kLargestFontSize) {
        m_logger->log("Config file: font size %u ignored, %u used", unsigned(size), unsigned(m_fontSize));
        return;
    }
    m_fontSize = size;
}

void MyFrame::applySwitches(ConfigFile& config)
{
    if (config.handle() == nullptr)
        return;
    // One buffer for the four bytes: a byte the file no longer holds repeats the one
    // before it.
    unsigned char value = 0;
    config.readByte(value);
    setCheck(ID_ONLINE, value != 0);
    m_panel->setOnlineUpdateActive(value != 0);
    config.readByte(value);
    setCheck(ID_EXTENDED_MEMORY, value != 0);
    m_panel->setExtendedMemory(value != 0);
    config.readByte(value);
    setCheck(ID_INTELLIGENT_LOOP_POINTS, value != 0);
    m_panel->setIntelligentLoopPoints(value != 0);
    config.readByte(value);
    m_panel->setRXHandshake(value != 0);
}

void MyFrame::setCheck(int id, bool checked)
{
    m_menuBar->Check(id, checked);
}

bool MyFrame::isChecked(int id) const
{
    return m_menuBar->IsChecked(id);
}

void MyFrame::bindMenuCommands()
{
    struct Binding {
        int id;
        void (MyFrame::*handler)(wxCommandEvent&);
    };
    static const Binding bindings[] = {
        {ID_LOAD, &MyFrame::OnLoad},
        {ID_SAVE, &MyFrame::OnSave},
        {ID_DISCARD, &MyFrame::OnDiscard},
        {ID_ABOUT, &MyFrame::OnAbout},
        {ID_TX2PC, &MyFrame::OnTx2PC},
        {ID_TX2PROPHET, &MyFrame::OnTx2Prophet},
        {ID_GET_PARAMETER, &MyFrame::OnGetParameter},
        {ID_SEND_PARAMETER, &MyFrame::OnUpdateAllParameter},
        {ID_PANIC, &MyFrame::OnPanic},
        {ID_ONLINE, &MyFrame::OnOnlineUpdate},
        {ID_EXTENDED_MEMORY, &MyFrame::OnExtendedMemory},
        {ID_INTELLIGENT_LOOP_POINTS, &MyFrame::OnIntelligentLoopPoints},
        {ID_APPLY_TO_ALL, &MyFrame::OnApplyParameterToAll},
        {ID_CONFIG, &MyFrame::OnConfig},
        {ID_MIDI_KEYBOARD, &MyFrame::OnMIDIKeyboard},
        {ID_SHOW_LOG, &MyFrame::OnShowLog},
    };
    for (const Binding& binding : bindings)
        Bind(wxEVT_MENU, binding.handler, this, binding.id);
}

// ---- Transfers ------------------------------------------------------------------------

void MyFrame::transferStarted()
{
    SetStatusText("Transfer in Progress", 0);
    for (int id : kTransferLockedMenuIds)
        m_menuBar->Enable(id, false);
}

void MyFrame::transferEnded()
{
    SetStatusText(wxEmptyString, 0);
    for (int id : kTransferLockedMenuIds) {
        // An over-full sample bank keeps "&Transfer to Prophet" off.
        if (id == ID_TX2PROPHET && m_memoryOverloaded)
            continue;
        m_menuBar->Enable(id, true);
    }
}

void MyFrame::enableTransfer2ProphetControls(bool enable)
{
    m_menuBar->Enable(ID_TX2PROPHET, enable);
}

// ---- Menu handlers --------------------------------------------------------------------

void MyFrame::OnLoad(wxCommandEvent&)
{
    m_panel->OnLoad();
}

void MyFrame::OnSave(wxCommandEvent&)
{
    m_panel->OnSave();
}

void MyFrame::OnDiscard(wxCommandEvent&)
{
    m_panel->OnDiscard();
}

void MyFrame::OnAbout(wxCommandEvent&)
{
    m_about->ShowModal();
}

void MyFrame::OnTx2PC(wxCommandEvent&)
{
    m_panel->OnTx2PC();
}

void MyFrame::OnTx2Prophet(wxCommandEvent&)
{
    m_panel->OnTx2Prophet();
}

void MyFrame::OnGetParameter(wxCommandEvent&)
{
    m_panel->OnGetParameter();
}

void MyFrame::OnUpdateAllParameter(wxCommandEvent&)
{
    m_panel->OnUpdateAllParameter();
}

void MyFrame::OnPanic(wxCommandEvent&)
{
    m_panel->panic();
}

void MyFrame::OnOnlineUpdate(wxCommandEvent&)
{
    m_panel->setOnlineUpdateActive(isChecked(ID_ONLINE));
}

void MyFrame::OnExtendedMemory(wxCommandEvent&)
{
    m_panel->setExtendedMemory(isChecked(ID_EXTENDED_MEMORY));
}

void MyFrame::OnIntelligentLoopPoints(wxCommandEvent&)
{
    m_panel->setIntelligentLoopPoints(isChecked(ID_INTELLIGENT_LOOP_POINTS));
}

void MyFrame::OnApplyParameterToAll(wxCommandEvent&)
{
    m_panel->applyParameterToAll(isChecked(ID_APPLY_TO_ALL));
}

void MyFrame::OnConfig(wxCommandEvent&)
{
    m_panel->OnConfig();
}

void MyFrame::OnMIDIKeyboard(wxCommandEvent&)
{
    m_panel->MIDIkeyboardDialog();
}

void MyFrame::OnShowLog(wxCommandEvent&)
{
    m_logWindow->Show();
}

// ---- Window events --------------------------------------------------------------------

void MyFrame::OnDropFiles(wxDropFilesEvent& event)
{
    if (event.GetNumberOfFiles() < 1 || m_panel == nullptr)
        return;
    // A running job reads and writes the image between its steps: replacing the image
    // under it would mix two images.
    if (m_panel->getTransferInProgress()) {
        m_logger->log("Dropped file ignored: a transfer is in progress");
        return;
    }
    const std::string path = toFileSystemPath(event.GetFiles()[0]);
    if (path.empty()) {
        m_logger->log("Dropped file ignored: its name cannot be represented");
        return;
    }
    m_panel->load(path.c_str());
}

void MyFrame::OnSizeEvent(wxSizeEvent&)
{
    // The frame's own layout is not run: the panel keeps its size unless the rule says
    // otherwise.
    if (m_panel == nullptr)
        return;
    wxSize size = GetSize();
    m_panel->OnSizeEvent(static_cast<unsigned short>(size.x), static_cast<unsigned short>(size.y));
}

void MyFrame::OnClose(wxCloseEvent&)
{
    // The close box quits like a forced close: there is no other way to quit on GTK.
    quit();
}

void MyFrame::quit()
{
    if (m_quitting)
        return;
    m_quitting = true;
    if (m_panel != nullptr)
        m_panel->saveConfig();
    Destroy();
}
