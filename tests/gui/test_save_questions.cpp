// The question before a save replaces a file: asked once, about the file that is written,
// whichever of the pages' save commands wrote it, also when the name typed exists too.
#include "test_shell_fixture.h"

#include "core/image/ziduz2000.h"
#include "map/mapparam.h"
#include "preset/presetparam.h"
#include "samples/samples.h"
#include "sound/soundparam.h"
#include "support/scriptedsampledialogs.h"

#include <functional>
#include <string>
#include <vector>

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

} // namespace
