// The main panel's file commands ("&Load", "&Save", "&Discard", the silent load of a
// command-line or dropped file) and the settings file written at quit.
#include "app/mypanel.h"

#include "app/configfile.h"
#include "app/filechooser.h"
#include "app/myframe.h"
#include "core/audio/audio.h"
#include "core/base/errornotifier.h"
#include "core/base/logger.h"
#include "core/midi/midi.h"
#include "core/image/ziduz2000.h"
#include "preset/midikeyboarddlg.h"
#include "samples/filequestions.h"
#include "sound/soundparam.h"
#include "wavegen/wavegen.h"

#include <filesystem>

namespace {
const char* const kTitle = "Karvenna";
} // namespace

void MyPanel::setTitle(const wxString& title)
{
    if (m_frame != nullptr)
        m_frame->SetTitle(title);
}

FileChooser& MyPanel::fileChooser()
{
    static WxFileChooser toolkitDialogs;
    return m_fileChooser != nullptr ? *m_fileChooser : toolkitDialogs;
}

void MyPanel::OnLoad()
{
    // While the image is replaced the loop editor must not write its old points back.
    m_soundPage->setUpdateLoopParamsActive(false);
    wxString path = fileChooser().chooseFileToLoad(this);
    if (!path.empty())
        loadChosenFile(path);
    m_soundPage->setUpdateLoopParamsActive(true);
    m_image->sendSelectRequest();
    refreshNotebook();
}

bool MyPanel::loadChosenFile(const wxString& path)
{
    // A name the file system cannot hold reaches the image as no name, and fails as a file
    // that cannot be read does.
    if (!m_image->load(toFileSystemPath(path).c_str())) {
        m_notifier->notify("Could not load Data File", "Error");
        return false;
    }
    setTitle(wxString(kTitle) + " - " + displayFileName(path));
    updateGUI();
    resetWaveViewZoom();
    updateWaveView();
    return true;
}

void MyPanel::OnSave()
{
    wxString path = fileChooser().chooseFileToSave(this);
    if (!path.empty())
        saveChosenFile(path);
    m_image->sendSelectRequest();
}

bool MyPanel::saveChosenFile(const wxString& path)
{
    // The title shows the name as chosen, without an extension added here.
    wxString target = path.Contains(".p2k") ? path : path + ".p2k";
    // Asked here rather than by the dialog, so that the question names the file that is
    // really replaced, also when the extension was added, and comes only once. A refusal
    // is no failure: nothing is written and nothing is reported.
    std::error_code code;
    if (std::filesystem::exists(std::filesystem::path(toFileSystemPath(target)), code) &&
        !fileChooser().confirmReplace(this, target))
        return false;
    if (!m_image->save(toFileSystemPath(target).c_str())) {
        m_notifier->notify("Could not save Data File", "Error");
        return false;
    }
    setTitle(wxString(kTitle) + " - " + displayFileName(path));
    return true;
}

void MyPanel::OnDiscard()
{
    setTitle(kTitle);
    m_image->clear();
    updateGUI();
    resetWaveViewZoom();
    updateWaveView();
    refreshNotebook();
}

bool MyPanel::load(const char* path)
{
    bool loaded = m_image->load(path);
    if (loaded) {
        setTitle(wxString(kTitle) + " - " + displayName(path));
        updateGUI();
        resetWaveViewZoom();
        updateWaveView();
    }
    m_image->sendSelectRequest();
    return loaded;
}

// ---- Configuration file ---------------------------------------------------------------

void MyPanel::saveConfig()
{
    MemoryStream stream;
    FILE* file = stream.file();
    std::vector<unsigned char> bytes;
    if (file != nullptr) {
        std::fputc(m_frame->getFontSize(), file);
        m_midi->saveConfig(file);
        m_audio->saveConfig(file);
        std::fputc(m_midiKeyboard->IsShown() ? 1 : 0, file);
        m_waveGen->saveConfig(file);
        std::fputc(m_onlineUpdateActive ? 1 : 0, file);
        std::fputc(m_image->getExtendedMemory() ? 1 : 0, file);
        std::fputc(m_soundPage->getIntelligentLoopPoints() ? 1 : 0, file);
        std::fputc(getRXHandshake() ? 1 : 0, file);
    }
    std::string error = "settings could not be assembled";
    ConfigFile target(m_configPath.empty() ? ConfigFile::defaultPath() : m_configPath);
    if (!stream.finish(bytes) || bytes.size() != ConfigFile::kSize || !target.replaceWith(bytes, error)) {
        m_logger->log("Could not save config file");
        m_logger->log("%s: %s", target.path().c_str(), error.c_str());
    }
}
