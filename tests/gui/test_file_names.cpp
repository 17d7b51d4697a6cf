// File names are bytes: a data file or sample whose name is not valid UTF-8 (a Latin-1
// "café" from an old disk) loads through every way a path comes in, the toolkit's own
// file choosers included, and shows its name readably.
#include "test_shell_fixture.h"

#include "app/filechooser.h"
#include "app/mainmenu.h"
#include "core/image/ziduz2000.h"
#include "samples/filequestions.h"
#include "samples/sampledialogs.h"

#include <dlfcn.h>
#include <functional>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>

namespace {

const std::string kLatinName = "caf\xe9"; // "café" in Latin-1: no valid UTF-8

// Plays the user in GTK's own file chooser: picks `file` in the next file dialog shown
// and accepts. The program is not built against GTK, so its functions are looked up among
// the ones the toolkit loaded.
class GtkChooserUser : public wxModalDialogHook
{
public:
    explicit GtkChooserUser(std::string file) : m_file(std::move(file)) { Register(); }
    ~GtkChooserUser() override { Unregister(); }

    bool picked() const { return m_picked; }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
            wxTheApp->CallAfter([this, files] { pick(files->GetHandle()); });
        return wxID_NONE; // the dialog is shown as usual
    }
    void Exit(wxDialog*) override {}

private:
    using SetFileName = int (*)(void*, const char*);
    using GetFileName = char* (*)(void*);
    using Respond = void (*)(void*, int);
    static constexpr int kAccept = -3; // GTK_RESPONSE_ACCEPT

    void pick(void* chooser)
    {
        const auto setFileName = reinterpret_cast<SetFileName>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_filename"));
        const auto getFileName = reinterpret_cast<GetFileName>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filename"));
        const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        ASSERT_TRUE(setFileName && getFileName && respond);
        setFileName(chooser, m_file.c_str());
        // The chooser reads its folder in the background; the file is chosen once it is.
        guitest::pumpUntil([&] {
            char* name = getFileName(chooser);
            const bool chosen = name != nullptr && m_file == name;
            std::free(name);
            return chosen;
        });
        m_picked = true;
        respond(chooser, kAccept);
    }

    std::string m_file;
    bool m_picked = false;
};

class FileNamesTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // GTK's chooser stores its view settings; here they stay in memory instead of a
        // settings service the test machine does not run.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        ShellTest::SetUp();
    }
};

} // namespace

// (A save chooser takes the name as typed text, which is valid UTF-8 whatever the user
// types; GTK shows an existing name that is not as "caf\xef\xbf\xbd.p2k (invalid encoding)".)
TEST_F(FileNamesTest, TheToolkitsOpenChoosersReturnTheFileSystemsOwnBytes)
{
    const std::string file = (folder / (kLatinName + ".p2k")).string();
    writeFileBytes(file, std::string("data"));
    struct Chooser {
        const char* what;
        std::function<wxString()> choose;
    };
    WxFileChooser shellChooser;
    const Chooser choosers[] = {
        {"&Load", [&] { return shellChooser.chooseFileToLoad(nullptr); }},
        {"the import's and every page's open", [] {
             return SampleDialogs::toolkit().chooseFileToOpen(nullptr, "Load sound file", "*");
         }},
    };
    for (const Chooser& c : choosers) {
        SCOPED_TRACE(c.what);
        GtkChooserUser user(file);
        const wxString chosen = c.choose();
        EXPECT_TRUE(user.picked());
        EXPECT_EQ(toFileSystemPath(chosen), file);
    }
}
