// "&Load", "&Save" and "&Discard" driven through the menus, with a file chooser that
// answers in the user's place: window titles, the added extension and its overwrite
// question, and what a bad data file leaves behind.
#include "test_shell_fixture.h"

#include "app/filechooser.h"
#include "app/mainmenu.h"
#include "core/files/atomicfile.h"
#include "core/image/ziduz2000.h"
#include "samples/filequestions.h"

#include <deque>

namespace {

// Answers the dialogs from queued replies and records every question about replacing.
struct ScriptedChooser : FileChooser {
    wxString chooseFileToLoad(wxWindow*) override { return next(); }
    wxString chooseFileToSave(wxWindow*) override { return next(); }
    bool confirmReplace(wxWindow*, const wxString& path) override
    {
        replaceQuestions.push_back(std::string(path.utf8_str()));
        return allowReplace;
    }
    wxString next()
    {
        if (paths.empty())
            return {};
        wxString path = paths.front();
        paths.pop_front();
        return path;
    }
    std::deque<wxString> paths; // an empty reply is a cancelled dialog
    std::vector<std::string> replaceQuestions;
    bool allowReplace = true;
};

class ShellFilesTest : public ShellTest
{
protected:
    MyFrame* startWithChooser()
    {
        ShellOptions options;
        options.seams.fileChooser = &chooser;
        return startWith(options);
    }

    // A data file whose sound 3 holds a sample, so that a load is visible in the image.
    std::filesystem::path writeDataFile(const std::string& name)
    {
        Ziduz2000 image(nullptr, nullptr, nullptr);
        std::vector<unsigned short> words(2000, 3000);
        image.setSampleData(2, words.data(), unsigned(words.size()), 31250);
        std::filesystem::path path = folder / name;
        EXPECT_TRUE(image.save(path.string().c_str()));
        return path;
    }

    // The panel's whole image as its data file.
    std::vector<unsigned char> imageBytes()
    {
        std::filesystem::path path = folder / "snapshot.bin";
        EXPECT_TRUE(panel()->getImage()->save(path.string().c_str()));
        std::vector<unsigned char> bytes = readFileBytes(path);
        std::filesystem::remove(path);
        return bytes;
    }

    void chooseAndSend(const std::filesystem::path& path, int command)
    {
        chooser.paths.push_back(wxString(path.string()));
        sendMenuCommand(command);
    }

    ScriptedChooser chooser;
};

TEST_F(ShellFilesTest, SaveLoadAndDiscardTitleTheWindow)
{
    startWithChooser();
    panel()->load(writeDataFile("source.p2k").string().c_str());
    std::vector<unsigned char> loaded = imageBytes();

    chooseAndSend(folder / "song", ID_SAVE);
    EXPECT_EQ(frame->GetTitle(), "Karvenna - song");
    EXPECT_EQ(readFileBytes(folder / "song.p2k"), loaded);
    EXPECT_FALSE(std::filesystem::exists(folder / "song"));

    sendMenuCommand(ID_DISCARD);
    EXPECT_EQ(frame->GetTitle(), "Karvenna");
    EXPECT_NE(imageBytes(), loaded);

    chooseAndSend(folder / "song.p2k", ID_LOAD);
    EXPECT_EQ(frame->GetTitle(), "Karvenna - song.p2k") << "the name only, not the folder";
    EXPECT_EQ(imageBytes(), loaded);
    EXPECT_TRUE(chooser.replaceQuestions.empty());
    EXPECT_TRUE(notifier.boxes.empty());
}

TEST_F(ShellFilesTest, ANameHoldingTheExtensionAnywhereIsWrittenAsGiven)
{
    startWithChooser();
    chooseAndSend(folder / "take.p2k.bak", ID_SAVE);
    EXPECT_TRUE(std::filesystem::exists(folder / "take.p2k.bak"));
    EXPECT_FALSE(std::filesystem::exists(folder / "take.p2k.bak.p2k"));
    EXPECT_EQ(frame->GetTitle(), "Karvenna - take.p2k.bak");
}

TEST_F(ShellFilesTest, CancelledDialogsChangeNothing)
{
    startWithChooser();
    std::vector<unsigned char> before = imageBytes();
    sendMenuCommand(ID_LOAD);
    sendMenuCommand(ID_SAVE);
    EXPECT_EQ(frame->GetTitle(), "Karvenna");
    EXPECT_EQ(imageBytes(), before);
    EXPECT_TRUE(notifier.boxes.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing written";
}

// Saving onto an existing file asks once about the file really written; a "no" writes
// nothing and reports nothing.
struct ReplaceCase {
    const char* name;
    const char* chosen;   // what the dialog returns
    const char* existing; // the file already on disk
    bool allow;
};

class ReplaceQuestion : public ShellFilesTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceQuestion, IsAskedOnceAboutTheWrittenName)
{
    const ReplaceCase& c = GetParam();
    startWithChooser();
    panel()->load(writeDataFile("source.p2k").string().c_str());
    frame->SetTitle("Karvenna - before");
    const std::vector<unsigned char> old = {1, 2, 3};
    writeFileBytes(folder / c.existing, old);
    chooser.allowReplace = c.allow;

    chooseAndSend(folder / c.chosen, ID_SAVE);
    ASSERT_EQ(chooser.replaceQuestions.size(), 1u);
    EXPECT_EQ(chooser.replaceQuestions[0], (folder / c.existing).string());
    EXPECT_TRUE(notifier.boxes.empty());
    if (c.allow) {
        EXPECT_EQ(readFileBytes(folder / c.existing), imageBytes());
        EXPECT_EQ(frame->GetTitle(), std::string("Karvenna - ") + c.chosen);
    } else {
        EXPECT_EQ(readFileBytes(folder / c.existing), old);
        EXPECT_EQ(frame->GetTitle(), "Karvenna - before");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceQuestion,
                         ::testing::Values(ReplaceCase{"appended_refused", "song", "song.p2k", false},
                                           ReplaceCase{"appended_allowed", "song", "song.p2k", true},
                                           ReplaceCase{"as_chosen_refused", "song.p2k", "song.p2k", false},
                                           ReplaceCase{"as_chosen_allowed", "song.p2k", "song.p2k", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save that cannot be created or breaks off midway reports once, keeps the title and
// leaves any old file whole.
TEST_F(ShellFilesTest, AFailedSaveReportsOnceAndKeepsTheTitleAndTheOldFile)
{
    startWithChooser();
    panel()->load(writeDataFile("source.p2k").string().c_str());
    const std::vector<unsigned char> old = {1, 2, 3};
    writeFileBytes(folder / "song.p2k", old);
    struct Case {
        const char* name;
        std::filesystem::path chosen;
        long long failAfterBytes; // -1: no injected failure
    };
    const Case cases[] = {{"no_such_folder", folder / "no-such-folder" / "song", -1},
                          {"write_breaks_off", folder / "song", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notifier.boxes.clear();
        frame->SetTitle("Karvenna - before");
        AtomicFileWriter::failAfterBytes(c.failAfterBytes);
        chooseAndSend(c.chosen, ID_SAVE);
        AtomicFileWriter::failAfterBytes(-1);
        ASSERT_EQ(notifier.boxes.size(), 1u);
        EXPECT_EQ(notifier.boxes[0].caption, "Error");
        EXPECT_EQ(notifier.boxes[0].message, "Could not save Data File");
        EXPECT_EQ(frame->GetTitle(), "Karvenna - before");
        EXPECT_EQ(readFileBytes(folder / "song.p2k"), old);
    }
}

// A data file that is not one leaves the image byte for byte and the title as they were;
// "&Load" says so once, the silent load of a command-line or dropped file says nothing.
struct BadFileCase {
    const char* name;
    std::function<std::vector<unsigned char>(std::vector<unsigned char>)> damage;
};

class BadDataFile : public ShellFilesTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadDataFile, LeavesImageAndTitleUnchanged)
{
    startWithChooser();
    panel()->load(writeDataFile("good.p2k").string().c_str());
    frame->SetTitle("Karvenna - good");
    std::vector<unsigned char> before = imageBytes();
    std::filesystem::path bad = folder / "bad.p2k";
    writeFileBytes(bad, GetParam().damage(readFileBytes(folder / "good.p2k")));

    chooseAndSend(bad, ID_LOAD);
    ASSERT_EQ(notifier.boxes.size(), 1u);
    EXPECT_EQ(notifier.boxes[0].caption, "Error");
    EXPECT_EQ(notifier.boxes[0].message, "Could not load Data File");
    EXPECT_EQ(imageBytes(), before);
    EXPECT_EQ(frame->GetTitle(), "Karvenna - good");

    EXPECT_FALSE(panel()->load(bad.string().c_str()));
    EXPECT_EQ(notifier.boxes.size(), 1u) << "the silent load shows nothing";
    EXPECT_EQ(imageBytes(), before);
    EXPECT_EQ(frame->GetTitle(), "Karvenna - good");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDataFile,
    ::testing::Values(
        BadFileCase{"truncated_to_half", [](std::vector<unsigned char> b) { b.resize(b.size() / 2); return b; }},
        BadFileCase{"one_byte_short", [](std::vector<unsigned char> b) { b.pop_back(); return b; }},
        BadFileCase{"empty", [](std::vector<unsigned char>) { return std::vector<unsigned char>{}; }},
        BadFileCase{"foreign", [](std::vector<unsigned char>) {
                        std::string text = "RIFF....WAVEfmt this is no data file at all";
                        return std::vector<unsigned char>(text.begin(), text.end());
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellFilesTest, ACommandLineLoadPutsTheWholePathInTheTitle)
{
    std::filesystem::path data = writeDataFile("given.p2k");
    ShellOptions options;
    options.dataFile = data.string();
    options.seams.fileChooser = &chooser;
    startWith(options);
    EXPECT_EQ(frame->GetTitle(), "Karvenna - " + data.string());
}

// File names are bytes: a data file named in Latin-1 ("caf\xe9", no valid UTF-8) loads
// through every way a path comes in and shows its name readably. A name the file
// system's encoding cannot hold gets "&Load"'s usual error.
enum class WayIn { CommandLine, Drop, Load };

class LatinFileName : public ShellFilesTest, public ::testing::WithParamInterface<WayIn>
{
protected:
    void loadThrough(WayIn way, const std::string& path)
    {
        ShellOptions options;
        options.seams.fileChooser = &chooser;
        if (way == WayIn::CommandLine)
            options.dataFile = path;
        startWith(options);
        if (way == WayIn::Drop) {
            auto* files = new wxString[1]{fromFileSystemPath(path)}; // the event owns the list
            wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, files);
            frame->GetEventHandler()->ProcessEvent(drop);
        } else if (way == WayIn::Load) {
            chooser.paths.push_back(fromFileSystemPath(path));
            sendMenuCommand(ID_LOAD);
        }
    }
};

TEST_P(LatinFileName, LoadsAndShowsItsName)
{
    const std::string path = (folder / "caf\xe9.p2k").string();
    std::filesystem::rename(writeDataFile("source.p2k"), path);

    loadThrough(GetParam(), path);
    EXPECT_NE(panel()->getImage()->getSampleWords(2), 0u);
    // A silent load names the whole path, "&Load" the file only.
    const std::string shown =
        GetParam() == WayIn::Load ? "caf\xc3\xa9.p2k" : (folder / "caf\xc3\xa9.p2k").string();
    EXPECT_EQ(std::string(frame->GetTitle().utf8_str()), "Karvenna - " + shown);
    EXPECT_TRUE(notifier.boxes.empty());
}

std::string wayName(const ::testing::TestParamInfo<WayIn>& info)
{
    switch (info.param) {
    case WayIn::CommandLine:
        return "command_line";
    case WayIn::Drop:
        return "drop";
    case WayIn::Load:
        break;
    }
    return "load";
}

INSTANTIATE_TEST_SUITE_P(WaysIn, LatinFileName, ::testing::Values(WayIn::CommandLine, WayIn::Drop, WayIn::Load),
                         wayName);

// Where the file system's encoding is strict UTF-8, a chooser's Latin-1 name cannot be
// held: it comes back as text naming no file, and "&Load" says it could not load.
TEST_F(ShellFilesTest, ANameTheEncodingCannotHoldGetsTheUsualError)
{
    startWithChooser();
    const std::string path = (folder / "caf\xe9.p2k").string();
    std::filesystem::copy_file(writeDataFile("source.p2k"), path);
    const std::vector<unsigned char> before = imageBytes();
    chooser.paths.push_back(chosenPathFrom(path, wxString(), wxConvUTF8));
    sendMenuCommand(ID_LOAD);
    ASSERT_EQ(notifier.boxes.size(), 1u);
    EXPECT_EQ(notifier.boxes[0].message, "Could not load Data File");
    EXPECT_EQ(imageBytes(), before);
    EXPECT_EQ(frame->GetTitle(), "Karvenna");
}

} // namespace
