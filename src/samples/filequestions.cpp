#include "samples/filequestions.h"

#include "samples/sampledialogs.h"

#include <filesystem>
#include <system_error>

std::string toFileSystemPath(const wxString& path)
{
    const wxCharBuffer bytes = path.fn_str();
    return bytes.data() ? std::string(bytes.data()) : std::string();
}

bool fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool confirmReplacing(SampleDialogs& dialogs, wxWindow* parent, const std::vector<std::string>& existing,
                      const wxString& caption)
{
    const wxString first = wxString(existing.front().c_str(), *wxConvFileName);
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
    const std::string chosen = toFileSystemPath(dialogs.chooseFileToSave(parent, message, wildcard, true));
    if (chosen.empty())
        return {};
    const std::string path = FileExtension::with(chosen, extension, rule);
    if (path != chosen && fileExists(path) && !confirmReplacing(dialogs, parent, {path}, caption))
        return {};
    return path;
}
