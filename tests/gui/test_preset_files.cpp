// The preset page's Load, Save and Copy: .p2p files through the pages' dialogs, the
// shared overwrite question, atomic saves, refused short files, and the copy dialog.
#include "test_preset_fixture.h"

#include "core/files/atomicfile.h"
#include "preset/presetcopydialog.h"
#include "support/scriptedsampledialogs.h"
#include "support/tempdir.h"

#include <cstring>
#include <functional>
#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/spinctrl.h>

namespace {


// Runs the shell with scripted sample dialogs that record every question in `asked` (kind,
// message, caption, overwrite flag) and answer from the queued `paths` and `answers`; an empty
// `paths` acts as a cancelled dialog, and every file lives under the temporary directory.
class PresetFilesTest : public PresetTest
{
protected:
    void TearDown() override
    {
        // Clears any byte limit a test set on the atomic writer before the base teardown, so a
        // forced write failure never carries into the next test.
        AtomicFileWriter::failAfterBytes(-1);
        PresetTest::TearDown();
    }

    // With `instrument` true the image gets the shared clock and a SimLink joins the simulated
    // instrument, wire and clock, which the online tests need before ID_ONLINE; the parameter
    // hides the member, hence `this->instrument`.
    void startWithDialogs(bool instrument = false)
    {
        ShellOptions options;
        options.seams.sampleDialogs = &dialogs;
        startWith(options);
        if (instrument) {
            panel()->getImage()->setClock(clock);
            link = std::make_unique<SimLink>(this->instrument, *wire, clock);
        }
    }

    // A preset whose every byte differs from the defaults, the reserved ones included.
    void fill(unsigned preset, unsigned char seed)
    {
        // Byte k is seed + 13k cut to eight bits: with seed 0x41, byte 0 is 0x41, byte 1 is 0x4E
        // and byte 20 is 0x145, kept as 0x45.
        for (std::size_t k = 0; k < PresetRecord::kSize; ++k)
            record(preset)[k] = static_cast<unsigned char>(seed + 13 * k);
        // Set after the loop so the keyboard mode holds a known value, which the window later
        // shows as "Split"; the parameter bytes are then rebuilt so they agree with the record.
        record(preset).keyboard_mode = 1;
        image()->updateParamBytesFromStruct();
    }

    void command(const wxString& label) { guitest::chooseMenuItem(page(), page()->m_pageMenu, label); }

    // Messages of one kind of question, in the order they were asked.
    std::vector<std::string> asked(const std::string& kind) const
    {
        std::vector<std::string> messages;
        for (const auto& question : dialogs.asked)
            if (question.kind == kind)
                messages.push_back(question.message);
        return messages;
    }

    ScriptedSampleDialogs dialogs;
    TempDir dir{"karvenna-p2p-gui"};
};

TEST_F(PresetFilesTest, APresetSavedFromOnePresetLoadsIntoTheCurrentOne)
{
    startWithDialogs();
    showPresetsTab();
    fill(2, 0x41);
    const PresetRecord saved = record(2);
    panel()->activatePreset(2);
    // Given without its extension, so the program must add ".p2p" to reach the 94-byte file
    // checked below.
    dialogs.paths = {dir.file("three")};
    command("Save");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].message, "Save Preset File");
    EXPECT_EQ(dialogs.asked[0].caption, "Preset Files (*.p2p)|*.p2p");
    EXPECT_FALSE(dialogs.asked[0].confirmOverwrite) << "the program asks about the file it writes";
    EXPECT_EQ(readFileBytes(dir.file("three.p2p")).size(), 94u);

    // Loading after switching to preset 6 shows that the file goes into the current preset, not
    // back into preset 2.
    panel()->activatePreset(6);
    const PresetRecord presetSix = record(6);
    dialogs.paths = {dir.file("three.p2p")};
    guitest::chooseMenuItem(page(), page()->m_midiMenu, "Load"); // any group's menu will do
    EXPECT_EQ(asked("open"), std::vector<std::string>{"Load preset file"});
    EXPECT_EQ(0, std::memcmp(record(6).bytes(), saved.bytes(), PresetRecord::kSize));
    EXPECT_NE(0, std::memcmp(record(6).bytes(), presetSix.bytes(), PresetRecord::kSize));
    EXPECT_EQ(page()->m_kybModeChoice->GetStringSelection(), "Split") << "the window shows it";
    EXPECT_TRUE(asked("error").empty());
}

TEST_F(PresetFilesTest, SavingAsksOnceBeforeAFileIsReplaced)
{
    startWithDialogs();
    const std::vector<uint8_t> old(94, 0x01);
    struct Case {
        const char* name;
        std::string chosen;
        std::string saved;
        std::size_t programQuestions;
        bool yes;
    };
    // A folder whose name ends in ".p2p" must not count as a file name that already has the
    // extension; the check after the loop makes sure no "presets.p2p.p2p" appears.
    std::filesystem::create_directories(dir.path / "presets.p2p");
    const Case cases[] = {
        // The program asks about the file it writes, whether it appended to the name or not.
        {"appended, replaced", dir.file("x"), dir.file("x.p2p"), 1, true},
        {"appended, kept", dir.file("y"), dir.file("y.p2p"), 1, false},
        {"typed", dir.file("z.p2p"), dir.file("z.p2p"), 1, true},
        {"folder named .p2p", dir.file("presets.p2p/w"), dir.file("presets.p2p/w.p2p"), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case finds an old file at the final path, so every save meets the overwrite
        // question.
        writeFileBytes(c.saved, old);
        dialogs.asked.clear();
        dialogs.paths = {c.chosen};
        dialogs.answers = {c.yes};
        command("Save");
        EXPECT_EQ(asked("yesno").size(), c.programQuestions);
        EXPECT_EQ(readFileBytes(c.saved).size(), 94u);
        // The old bytes survive exactly when the answer was no.
        EXPECT_EQ(readFileBytes(c.saved) == old, !c.yes);
        dialogs.answers.clear();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("presets.p2p.p2p")));
}

TEST_F(PresetFilesTest, AFailedSaveReportsAndKeepsTheOldFile)
{
    startWithDialogs();
    const std::vector<uint8_t> old(94, 0x02);
    writeFileBytes(dir.file("old.p2p"), old);
    // The writer fails after 10 bytes; since it writes atomically, the old file must come through
    // whole.
    AtomicFileWriter::failAfterBytes(10);
    dialogs.paths = {dir.file("old.p2p")};
    dialogs.answers = {true}; // replace it
    command("Save");
    EXPECT_EQ(asked("error"), std::vector<std::string>{"Could not save Preset File"});
    EXPECT_EQ(readFileBytes(dir.file("old.p2p")), old);
    dialogs.paths = {};
    command("Save"); // cancelled: nothing at all
    EXPECT_EQ(asked("error").size(), 1u);
}

TEST_F(PresetFilesTest, AShortOrEmptyFileChangesNothingAndSendsNothing)
{
    startWithDialogs();
    panel()->activatePreset(4);
    fill(4, 0x22);
    panel()->setOnlineUpdateActive(true);
    // Empties the sent list, so that afterwards any message at all counts as a leak.
    wire->takeSentMessages();
    const PresetRecord before = record(4);
    unsigned char stored[Ziduz2000::kPresetParamBytes];
    std::memcpy(stored, image()->m_presetparam_au8[4], sizeof stored);
    // Tries a 40-byte file and an empty one; both must be refused with one error, with the record,
    // the raw parameter bytes, the transfer state and the wire all unchanged.
    for (std::size_t size : {std::size_t(40), std::size_t(0)}) {
        SCOPED_TRACE(size);
        dialogs.asked.clear();
        dialogs.paths = {dir.write("short.p2p", std::vector<uint8_t>(size, 0x05))};
        command("Load");
        EXPECT_EQ(asked("error"), std::vector<std::string>{"Could not load Preset File"});
        EXPECT_EQ(0, std::memcmp(record(4).bytes(), before.bytes(), PresetRecord::kSize));
        EXPECT_EQ(0, std::memcmp(image()->m_presetparam_au8[4], stored, sizeof stored));
        EXPECT_FALSE(panel()->getTransferInProgress());
        EXPECT_TRUE(wire->takeSentMessages().empty());
    }
}

TEST_F(PresetFilesTest, OnlineALoadedFileGoesToTheCurrentPresetOfTheInstrument)
{
    startWithDialogs(true);
    fill(2, 0x63);
    const PresetRecord fromThree = record(2);
    dialogs.paths = {dir.file("three.p2p")};
    panel()->activatePreset(2);
    command("Save");
    panel()->activatePreset(6);
    sendMenuCommand(ID_ONLINE);
    // Going online starts transfers of its own, which are run to the end first so that the load's
    // transfer stands alone and the count of sent presets is one.
    ASSERT_TRUE(runTransfers());
    dialogs.paths = {dir.file("three.p2p")};
    command("Load");
    ASSERT_TRUE(panel()->getTransferInProgress());
    ASSERT_TRUE(runTransfers());
    EXPECT_EQ(presetsSent(), 1u);
    EXPECT_EQ(0, std::memcmp(instrument.memory().preset(6).data(), fromThree.bytes(), PresetRecord::kSize));
}

// Answers the copy dialog as the user would, from inside its modal run.
class CopyDialogAnswer : public wxModalDialogHook
{
public:
    explicit CopyDialogAnswer(std::function<void(PresetCopyDialog*)> answer) : m_answer(std::move(answer))
    {
        Register();
    }
    // Notes only copy dialogs: their title and starting destination, and queues the answer with
    // CallAfter so it runs inside the dialog's modal loop; returning wxID_NONE lets the dialog run
    // as usual.
    int Enter(wxDialog* dialog) override
    {
        if (auto* copy = dynamic_cast<PresetCopyDialog*>(dialog)) {
            ++shown;
            title = copy->GetTitle().ToStdString();
            startValue = copy->m_destination->GetValue();
            wxTheApp->CallAfter([this, copy] { m_answer(copy); });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

    int shown = 0;
    std::string title;
    int startValue = 0;

private:
    std::function<void(PresetCopyDialog*)> m_answer;
};

TEST_F(PresetFilesTest, OnlineACopySendsTheDestinationAndThePageStaysOnItsPreset)
{
    startWithDialogs(true);
    fill(0, 0x17);
    sendMenuCommand(ID_ONLINE);
    ASSERT_TRUE(runTransfers());
    CopyDialogAnswer answer([](PresetCopyDialog* dialog) {
        // The destination counts from 1, so 12 lands in record 11, as the checks below read it.
        dialog->m_destination->SetValue(12);
        guitest::clickToggle(dialog->m_copyButton);
    });
    guitest::chooseMenuItem(page(), page()->m_arpeggiatorMenu, "Copy");
    EXPECT_EQ(answer.shown, 1);
    EXPECT_EQ(answer.title, "Copy Preset");
    EXPECT_EQ(answer.startValue, 1);
    EXPECT_EQ(0, std::memcmp(record(11).bytes(), record(0).bytes(), PresetRecord::kSize));
    // The copy leaves the controller and the page's preset button on preset 0.
    EXPECT_EQ(controller()->getCurrentPreset(), 0);
    EXPECT_TRUE(page()->m_presetButton[0]->GetValue());
    ASSERT_TRUE(runTransfers());
    EXPECT_EQ(presetsSent(), 1u);
    EXPECT_EQ(0, std::memcmp(instrument.memory().preset(11).data(), record(0).bytes(), PresetRecord::kSize));
}

TEST_F(PresetFilesTest, ACopyDialogClosedWithoutCopyCopiesNothing)
{
    startWithDialogs();
    fill(0, 0x30);
    // Destination 5 is record 4, which neither way of closing may touch.
    const PresetRecord five = record(4);
    struct Case {
        const char* name;
        std::function<void(PresetCopyDialog*)> answer;
    };
    const Case cases[] = {
        {"Cancel",
         [](PresetCopyDialog* dialog) {
             dialog->m_destination->SetValue(5);
             guitest::clickToggle(dialog->m_cancelButton);
         }},
        {"close box",
         [](PresetCopyDialog* dialog) {
             dialog->m_destination->SetValue(5);
             dialog->Close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyDialogAnswer answer(c.answer);
        command("Copy");
        EXPECT_EQ(answer.shown, 1);
        EXPECT_EQ(answer.startValue, 1) << "a new dialog for every copy";
        EXPECT_EQ(0, std::memcmp(record(4).bytes(), five.bytes(), PresetRecord::kSize));
    }
}

TEST_F(PresetFilesTest, TheCopyDialogDrawsItsSpinControlWhole)
{
    start();
    auto* dialog = new PresetCopyDialog(controller());
    EXPECT_EQ(dialog->GetTitle(), "Copy Preset");
    EXPECT_EQ(dialog->getDestination(), 1);
    EXPECT_EQ(dialog->m_destination->GetMin(), 1);
    EXPECT_EQ(dialog->m_destination->GetMax(), 12);
    // The spin control is given at least its best width, so its arrows and number are not cut off.
    EXPECT_GE(dialog->m_destination->GetSize().x, dialog->m_destination->GetBestSize().x);
    dialog->Show();
    dialog->Update();
    guitest::pump(300);
    EXPECT_FALSE(guitest::screenshot(dialog, "copy_preset_dialog").empty());
    dialog->Destroy();
    // Destroy leaves the deletion to the event loop, so a short pump lets it finish before the
    // test ends.
    guitest::pump(20);
}

} // namespace
