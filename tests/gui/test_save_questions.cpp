// The question before a save replaces a file: asked once, about the file that is written,
// whichever of the pages' save commands wrote it, also when the name typed exists too.
#include "test_shell_fixture.h"

#include "app/filechooser.h"
#include "core/image/ziduz2000.h"
#include "map/mapparam.h"
#include "preset/presetparam.h"
#include "samples/samples.h"
#include "samples/wavpaths.h"
#include "sound/soundparam.h"
#include "support/realinput.h"
#include "support/scriptedsampledialogs.h"

#include <deque>
#include <dlfcn.h>
#include <functional>
#include <string>
#include <vector>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace {

class SaveQuestionsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ShellOptions options;
        options.seams.sampleDialogs = &dialogs;
        startWith(options);
        // Sound 1 holds words, so both wave exports have something to write.
        std::vector<unsigned short> words(300, 1000);
        panel()->getImage()->setSampleData(0, words.data(), static_cast<unsigned>(words.size()), 31250);
        panel()->updateGUI();
    }

    std::string file(const std::string& name) const { return (folder / name).string(); }

    // Every question asked besides the chooser itself.
    std::vector<ScriptedSampleDialogs::Question> questions() const
    {
        std::vector<ScriptedSampleDialogs::Question> found;
        for (const auto& question : dialogs.asked)
            if (question.kind != "save")
                found.push_back(question);
        return found;
    }

    ScriptedSampleDialogs dialogs;
};

struct SaveCommand {
    const char* name;
    const char* extension;
    std::function<void(MyPanel&)> save;
};

const std::vector<SaveCommand>& saveCommands()
{
    static const std::vector<SaveCommand> commands = {
        {"sound file", ".p2s", [](MyPanel& p) { wxCommandEvent e; p.getSoundPage()->OnSave(e); }},
        {"sound page's wave export", ".wav", [](MyPanel& p) { wxCommandEvent e; p.getSoundPage()->OnExport(e); }},
        {"samples page's wave export", ".wav", [](MyPanel& p) { p.getSamplesPage()->save(0); }},
        {"map file", ".p2m", [](MyPanel& p) { wxCommandEvent e; p.getMapPage()->OnSave(e); }},
        {"preset file", ".p2p", [](MyPanel& p) { wxCommandEvent e; p.getPresetPage()->OnSave(e); }},
    };
    return commands;
}

// "x" typed while both "x" and "x.ext" exist, and "x.ext" typed as it stands.
TEST_F(SaveQuestionsTest, OneQuestionAboutTheFileWritten)
{
    struct Case {
        const char* name;
        bool appended;
        bool yes;
    };
    const Case cases[] = {{"appended, kept", true, false}, {"appended, replaced", true, true}, {"typed", false, true}};
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    for (const SaveCommand& command : saveCommands()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command.name) + ", " + c.name);
            const std::string written = file("x") + command.extension;
            writeFileBytes(file("x"), old);
            writeFileBytes(written, old);
            dialogs.asked.clear();
            dialogs.paths = {c.appended ? file("x") : written};
            dialogs.answers = {c.yes, c.yes};
            command.save(*panel());

            const auto asked = questions();
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].kind, "yesno");
            EXPECT_NE(asked[0].message.find(written + " already exists"), std::string::npos) << asked[0].message;
            EXPECT_EQ(readFileBytes(file("x")), old) << "never written";
            EXPECT_EQ(readFileBytes(written) != old, c.yes);
        }
    }
}

// ---- The toolkit's own question, answered with Return -----------------------------------

// The pages' choosers answered from the script, their replace question asked by the
// toolkit.
class ToolkitQuestionDialogs : public ScriptedSampleDialogs
{
public:
    bool askYesNo(wxWindow* parent, const wxString& message, const wxString& caption) override
    {
        return SampleDialogs::toolkit().askYesNo(parent, message, caption);
    }
};

// The data file's chooser answered from the script, its replace question asked by the
// toolkit.
class ToolkitQuestionChooser : public WxFileChooser
{
public:
    wxString chooseFileToSave(wxWindow*) override { return path; }
    wxString path;
};

// Presses Return in every message box once GTK has shown it and given it the keyboard, as
// a user who only confirms what the box offers. A box that never gets the keyboard is
// answered with "Cancel" after a bound that only guards against a hang.
class ReturnInMessageBoxes : public wxModalDialogHook
{
public:
    ReturnInMessageBoxes()
    {
        Register();
        m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { poll(); });
    }
    ~ReturnInMessageBoxes() override { m_poll.Stop(); }

    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            shown.push_back(box->GetMessage().ToStdString());
            m_box = box;
            m_waited.Start();
            m_poll.Start(kPollMs);
        }
        return wxID_NONE; // shown for real
    }
    void Exit(wxDialog* dialog) override
    {
        if (dialog == m_box) {
            m_poll.Stop();
            m_box = nullptr;
        }
    }

    std::vector<std::string> shown;
    bool gaveUp = false;

private:
    static constexpr int kPollMs = 10;
    static constexpr long kHangMs = 20000;

    void poll()
    {
        using Respond = void (*)(void*, int);
        static const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        if (m_box == nullptr)
            return;
        void* widget = m_box->GetHandle();
        if (m_waited.Time() > kHangMs) {
            gaveUp = true;
            m_poll.Stop();
            respond(widget, -6 /* GTK_RESPONSE_CANCEL */);
            return;
        }
        if (!guitest::shownOnScreen(widget))
            return;
        if (!guitest::holdsKeyboard(widget)) {
            guitest::askForKeyboard(widget);
            return;
        }
        m_poll.Stop();
        wxUIActionSimulator().Char(WXK_RETURN);
    }

    wxDialog* m_box = nullptr;
    wxTimer m_poll;
    wxStopWatch m_waited;
};

class SaveQuestionsRealInput : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ShellOptions options;
        options.seams.sampleDialogs = &dialogs;
        options.seams.fileChooser = &chooser;
        startWith(options);
        std::vector<unsigned short> words(300, 1000);
        panel()->getImage()->setSampleData(0, words.data(), static_cast<unsigned>(words.size()), 31250);
        panel()->updateGUI();
    }

    std::string file(const std::string& name) const { return (folder / name).string(); }

    ToolkitQuestionDialogs dialogs;
    ToolkitQuestionChooser chooser;
};

// Return answers with the box's default button: every save keeps the file that is there.
TEST_F(SaveQuestionsRealInput, ReturnAtTheReplaceQuestionKeepsTheFileInEverySave)
{
    struct Save {
        const char* name;
        const char* written; // the file the save writes when "x" is chosen
        std::function<void(MyPanel&)> save;
    };
    const Save saves[] = {
        {"data file", "x.p2k", [](MyPanel& p) { p.OnSave(); }},
        {"sound file", "x.p2s", [](MyPanel& p) { wxCommandEvent e; p.getSoundPage()->OnSave(e); }},
        {"map file", "x.p2m", [](MyPanel& p) { wxCommandEvent e; p.getMapPage()->OnSave(e); }},
        {"preset file", "x.p2p", [](MyPanel& p) { wxCommandEvent e; p.getPresetPage()->OnSave(e); }},
        {"sound page's wave export", "x.wav", [](MyPanel& p) { wxCommandEvent e; p.getSoundPage()->OnExport(e); }},
        {"samples page's wave export", "x.wav", [](MyPanel& p) { p.getSamplesPage()->save(0); }},
        {"save all", "x_01.wav", [](MyPanel& p) { p.getSamplesPage()->saveAll(); }},
    };
    ASSERT_EQ(WavPaths::numberedFile(file("x"), 0), file("x_01.wav"));
    frame->Raise();
    ASSERT_TRUE(guitest::pumpUntil([this] { return frame->IsShownOnScreen(); }));
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    for (const Save& save : saves) {
        SCOPED_TRACE(save.name);
        writeFileBytes(file(save.written), old);
        chooser.path = file("x");
        dialogs.paths = {file("x")};
        ReturnInMessageBoxes boxes;
        save.save(*panel());
        ASSERT_FALSE(boxes.gaveUp) << "the question never had the keyboard";
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].find(save.written), std::string::npos) << boxes.shown[0];
        EXPECT_EQ(readFileBytes(file(save.written)), old) << "Return replaced the file";
    }
}

} // namespace
