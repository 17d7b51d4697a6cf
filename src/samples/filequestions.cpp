/*
 * Moves paths between wxString and the file system's bytes, reads the accepted file out of a
 * toolkit dialog, and asks before a save overwrites anything. Paths go to disk through
 * toFileSystemPath and come back through fromFileSystemPath, or through displayName when a person
 * will read them. chosenPath prefers the GTK chooser's own bytes over the toolkit's string.
 * chooseSaveTarget chains the save chooser, the extension rule, an existence check and
 * confirmReplacing.
 */
#include "samples/filequestions.h"

#include "samples/sampledialogs.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#include <wx/filedlg.h>

std::string toFileSystemPath(const wxString& path, const wxMBConv& conversion)
{
    const wxCharBuffer bytes = path.mb_str(conversion);
    // A conversion that cannot represent the text gives a null buffer, which becomes the empty
    // string.
    return bytes.data() ? std::string(bytes.data()) : std::string();
}

wxString fromFileSystemPath(const std::string& path, const wxMBConv& conversion)
{
    return wxString(path.c_str(), conversion);
}

wxString displayName(const std::string& path)
{
    const wxMBConv* const conversions[] = {&wxConvUTF8, &wxConvLibc};
    for (const wxMBConv* conversion : conversions) {
        // A byte sequence that is invalid in this encoding converts to empty text, so an empty
        // result for a non-empty path moves on to the next encoding.
        const wxString text(path.c_str(), *conversion);
        // An empty path converts to empty text on the first try and returns at once.
        if (!text.empty() || path.empty())
            return text;
    }
    // Latin-1 maps every byte to a character, so a non-empty path never comes back empty here.
    return wxString(path.c_str(), wxConvISO8859_1);
}

wxString displayFileName(const wxString& path)
{
    return displayName(std::filesystem::path(toFileSystemPath(path)).filename().string());
}

namespace {
// GTK's file chooser, reached through the symbols the toolkit has loaded: the program is
// not built against GTK itself. Null where the toolkit is not GTK.
std::string fileNameFromGtkChooser(void* chooser)
{
    using GetFileName = char* (*)(void*);
    using Free = void (*)(void*);
    // Looked up once per process and cached in the statics; a toolkit that is not GTK leaves them
    // null and every call returns empty.
    static const auto getFileName = reinterpret_cast<GetFileName>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filename"));
    static const auto release = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
    if (getFileName == nullptr || release == nullptr || chooser == nullptr)
        return {};
    char* name = getFileName(chooser);
    if (name == nullptr)
        return {};
    std::string bytes(name);
    // The chooser's string is copied first and then freed with g_free, which matches how GTK
    // allocates it.
    release(name);
    return bytes;
}
} // namespace

wxString chosenPath(wxFileDialog& dialog)
{
    // The dialog's native handle is passed as the chooser, and the toolkit's own path is the
    // fallback.
    return chosenPathFrom(fileNameFromGtkChooser(dialog.GetHandle()), dialog.GetPath());
}

wxString chosenPathFrom(const std::string& bytes, const wxString& toolkitPath, const wxMBConv& conversion)
{
    // No bytes from the chooser means there is nothing better than the toolkit's answer.
    if (bytes.empty())
        return toolkitPath;
    const wxString path = fromFileSystemPath(bytes, conversion);
    if (!path.empty())
        return path;
    // The bytes exist but the file-name encoding cannot hold them. The toolkit's path wins if it
    // has one; otherwise the readable name is returned, which names no file, so opening it fails
    // and gets reported.
    return toolkitPath.empty() ? displayName(bytes) : toolkitPath;
}

bool fileExists(const std::string& path)
{
    std::error_code error;
    // The error_code overload does not throw: a path that cannot be checked counts as not
    // existing.
    return std::filesystem::exists(path, error);
}

bool confirmReplacing(SampleDialogs& dialogs, wxWindow* parent, const std::vector<std::string>& existing,
                      const wxString& caption)
{
    // The caller must pass at least one path; only the first is named in the question.
    const wxString first = displayName(existing.front());
    const wxString question =
        existing.size() == 1
            ? wxString::Format("The file %s already exists.\nDo you want to replace it?", first)
            : wxString::Format("%zu of the files already exist, %s among them.\nDo you want to replace them?",
                               existing.size(), first);
    return dialogs.askYesNo(parent, question, caption);
}

std::string chooseSaveTarget(SampleDialogs& dialogs, wxWindow* parent, const wxString& message,
                             const wxString& wildcard, const std::string& extension,
                             FileExtension::Match_te rule, const wxString& caption)
{
    const std::string chosen = toFileSystemPath(dialogs.chooseFileToSave(parent, message, wildcard, false));
    if (chosen.empty())
        return {};
    // The extension is applied before the existence check, so the question concerns the file that
    // will really be written, not the name that was typed.
    const std::string path = FileExtension::with(chosen, extension, rule);
    if (fileExists(path) && !confirmReplacing(dialogs, parent, {path}, caption))
        return {};
    return path;
}
