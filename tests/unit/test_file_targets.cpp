// Where a save lands and what it refuses, and what every reader refuses at once: a save
// through a symbolic link replaces the file the link leads to and keeps the link; a
// device, a pipe, a folder or a file its owner may not write is never replaced; a named
// pipe given to a reader is refused instead of blocking the program.
#include "app/configfile.h"
#include "core/base/logger.h"
#include "core/files/atomicfile.h"
#include "core/files/bytesource.h"
#include "core/files/soundfont.h"
#include "core/files/wave.h"
#include "core/image/ziduz2000.h"
#include "core/import/sampleimportfile.h"
#include "samples/filequestions.h"
#include "support/logcapture.h"
#include "support/pipereleaser.h"
#include "support/tempdir.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
const Bytes kOld = {'o', 'l', 'd'};
const Bytes kNew = {'n', 'e', 'w', '!'};

mode_t modeOf(const fs::path& path)
{
    struct stat info {};
    lstat(path.c_str(), &info);
    return info.st_mode;
}

// Everything in the folder and the folders below it.
std::size_t filesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(
        std::distance(fs::recursive_directory_iterator(folder), fs::recursive_directory_iterator()));
}

bool isLink(const fs::path& path)
{
    return S_ISLNK(modeOf(path));
}

// Saves `bytes` to `path` with the writer; its error, empty on success.
std::string save(const fs::path& path, const Bytes& bytes)
{
    AtomicFileWriter writer(path.string());
    writer.write(bytes.data(), bytes.size());
    writer.commit();
    return writer.error();
}

// ---- Through symbolic links --------------------------------------------------------

struct LinkCase {
    const char* name;
    // Builds the situation in `dir` and returns the path the save is aimed at and the
    // file that must receive the bytes.
    std::function<std::pair<fs::path, fs::path>(const fs::path& dir)> build;
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveThroughLink : public ::testing::TestWithParam<LinkCase>
{
protected:
    TempDir dir{"karvenna-links"};
};

TEST_P(SaveThroughLink, ReplacesTheFileTheLinkLeadsToAndKeepsTheLink)
{
    fs::create_directories(dir.path / "dotfiles");
    const auto [aimed, real] = GetParam().build(dir.path);
    ASSERT_TRUE(isLink(aimed));
    const bool existed = fs::exists(real);
    const std::size_t entries = filesIn(dir.path);

    EXPECT_EQ(save(aimed, kNew), "");
    EXPECT_TRUE(isLink(aimed)) << "the link stays a link";
    EXPECT_EQ(readFileBytes(real), kNew);
    EXPECT_EQ(readFileBytes(aimed), kNew);
    EXPECT_EQ(filesIn(dir.path), entries + (existed ? 0 : 1)) << "no temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Links, SaveThroughLink,
    ::testing::Values(
        LinkCase{"AbsoluteLink",
                 [](const fs::path& d) {
                     writeFileBytes(d / "dotfiles" / "real.cfg", kOld);
                     fs::create_symlink(d / "dotfiles" / "real.cfg", d / "link.cfg");
                     return std::make_pair(d / "link.cfg", d / "dotfiles" / "real.cfg");
                 }},
        LinkCase{"RelativeLink",
                 [](const fs::path& d) {
                     writeFileBytes(d / "dotfiles" / "real.cfg", kOld);
                     fs::create_symlink("dotfiles/real.cfg", d / "link.cfg");
                     return std::make_pair(d / "link.cfg", d / "dotfiles" / "real.cfg");
                 }},
        LinkCase{"ChainOfLinks",
                 [](const fs::path& d) {
                     writeFileBytes(d / "dotfiles" / "real.cfg", kOld);
                     fs::create_symlink("real.cfg", d / "dotfiles" / "second.cfg");
                     fs::create_symlink(d / "dotfiles" / "second.cfg", d / "link.cfg");
                     return std::make_pair(d / "link.cfg", d / "dotfiles" / "real.cfg");
                 }},
        LinkCase{"LinkToAFileNotThereYet",
                 [](const fs::path& d) {
                     fs::create_symlink(d / "dotfiles" / "real.cfg", d / "link.cfg");
                     return std::make_pair(d / "link.cfg", d / "dotfiles" / "real.cfg");
                 }}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

TEST(SaveTarget, AFailedSaveThroughALinkLeavesTheFileItLeadsTo)
{
    TempDir dir{"karvenna-links"};
    fs::create_directories(dir.path / "dotfiles");
    writeFileBytes(dir.path / "dotfiles" / "real.cfg", kOld);
    fs::create_symlink(dir.path / "dotfiles" / "real.cfg", dir.path / "link.cfg");
    AtomicFileWriter::failAfterBytes(2);
    const std::string error = save(dir.path / "link.cfg", kNew);
    AtomicFileWriter::failAfterBytes(-1);
    EXPECT_NE(error, "");
    EXPECT_TRUE(isLink(dir.path / "link.cfg"));
    EXPECT_EQ(readFileBytes(dir.path / "dotfiles" / "real.cfg"), kOld);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path / "dotfiles"), fs::directory_iterator()), 1);
}

// A hard link is a second name of the same file: the save gives its own name a new file,
// and the other name keeps the old contents.
TEST(SaveTarget, AHardLinkKeepsTheOldContents)
{
    TempDir dir{"karvenna-links"};
    writeFileBytes(dir.path / "song.p2k", kOld);
    fs::create_hard_link(dir.path / "song.p2k", dir.path / "backup.p2k");
    EXPECT_EQ(save(dir.path / "song.p2k", kNew), "");
    EXPECT_EQ(readFileBytes(dir.path / "song.p2k"), kNew);
    EXPECT_EQ(readFileBytes(dir.path / "backup.p2k"), kOld);
}

// ---- Refused targets -----------------------------------------------------------------

struct RefusedCase {
    const char* name;
    // Builds the target in `dir` and returns the path the save is aimed at; an empty path
    // when the machine does not allow the situation (a device node needs privileges).
    std::function<fs::path(const fs::path& dir)> build;
    // The reason the error gives, where it is the system's own; what the system answers
    // when asked whether the target may be written (0: as it is).
    const char* reason = nullptr;
    int systemRefusal = 0;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedTarget : public ::testing::TestWithParam<RefusedCase>
{
protected:
    TempDir dir{"karvenna-refused"};
};

TEST_P(RefusedTarget, IsLeftUntouchedWithAnError)
{
    const fs::path aimed = GetParam().build(dir.path);
    if (aimed.empty())
        GTEST_SKIP() << "this machine does not allow the situation";
    std::vector<std::pair<fs::path, mode_t>> before;
    for (const auto& entry : fs::directory_iterator(dir.path))
        before.emplace_back(entry.path(), modeOf(entry.path()));

    AtomicFileWriter::refuseWritingWith(GetParam().systemRefusal);
    const std::string error = save(aimed, kNew);
    AtomicFileWriter::refuseWritingWith(0);
    EXPECT_NE(error.find("cannot be opened for writing"), std::string::npos) << error;
    if (GetParam().reason != nullptr) {
        EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    }
    std::vector<std::pair<fs::path, mode_t>> after;
    for (const auto& entry : fs::directory_iterator(dir.path))
        after.emplace_back(entry.path(), modeOf(entry.path()));
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "nothing renamed over, nothing left behind";
    if (fs::is_regular_file(aimed)) {
        EXPECT_EQ(readFileBytes(aimed), kOld);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedTarget,
    ::testing::Values(
        RefusedCase{"NamedPipe",
                    [](const fs::path& d) {
                        mkfifo((d / "pipe.p2k").c_str(), 0666);
                        return d / "pipe.p2k";
                    }},
        RefusedCase{"Folder",
                    [](const fs::path& d) {
                        fs::create_directory(d / "folder.p2k");
                        return d / "folder.p2k";
                    }},
        // A device node of the test's own (the numbers of /dev/null), never a system one.
        RefusedCase{"DeviceNode",
                    [](const fs::path& d) {
                        if (mknod((d / "device.cfg").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                            return fs::path();
                        return d / "device.cfg";
                    }},
        RefusedCase{"LinkToADeviceNode",
                    [](const fs::path& d) {
                        if (mknod((d / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                            return fs::path();
                        fs::create_symlink(d / "device", d / "Karvenna.cfg");
                        return d / "Karvenna.cfg";
                    }},
        RefusedCase{"ReadOnlyFile",
                    [](const fs::path& d) {
                        writeFileBytes(d / "song.p2k", kOld);
                        chmod((d / "song.p2k").c_str(), 0444);
                        return d / "song.p2k";
                    },
                    "Permission denied"},
        // A file the owner may write, where the system refuses: it gives its own reason.
        RefusedCase{"OnAReadOnlyFileSystem",
                    [](const fs::path& d) {
                        writeFileBytes(d / "kit_01.wav", kOld);
                        return d / "kit_01.wav";
                    },
                    "Read-only file system", EROFS},
        RefusedCase{"LinkToAReadOnlyFile",
                    [](const fs::path& d) {
                        writeFileBytes(d / "real.wav", kOld);
                        chmod((d / "real.wav").c_str(), 0444);
                        fs::create_symlink("real.wav", d / "take.wav");
                        return d / "take.wav";
                    }}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(SaveTarget, ALoopOfLinksIsRefused)
{
    TempDir dir{"karvenna-links"};
    fs::create_symlink(dir.path / "b.p2k", dir.path / "a.p2k");
    fs::create_symlink(dir.path / "a.p2k", dir.path / "b.p2k");
    EXPECT_NE(save(dir.path / "a.p2k", kNew), "");
    EXPECT_TRUE(isLink(dir.path / "a.p2k"));
    EXPECT_TRUE(isLink(dir.path / "b.p2k"));
    EXPECT_EQ(dir.entries(), 2u);
}

// ---- Modes ---------------------------------------------------------------------------

TEST(SaveTarget, ASavedFileKeepsTheModeOfTheFileItReplacesAndANewOneFollowsTheUmask)
{
    TempDir dir{"karvenna-modes"};
    for (mode_t kept : {0600, 0640, 0664}) {
        writeFileBytes(dir.path / "song.p2k", kOld);
        chmod((dir.path / "song.p2k").c_str(), kept);
        EXPECT_EQ(save(dir.path / "song.p2k", kNew), "");
        EXPECT_EQ(modeOf(dir.path / "song.p2k") & 07777, kept);
    }
    for (mode_t mask : {022, 077}) {
        const mode_t previous = umask(mask);
        const fs::path fresh = dir.path / ("new-" + std::to_string(mask) + ".p2k");
        EXPECT_EQ(save(fresh, kNew), "");
        umask(previous);
        EXPECT_EQ(modeOf(fresh) & 07777, 0666 & ~mask);
    }
}

// ---- The program's own saves through a link ------------------------------------------

struct SaverCase {
    const char* name;
    const char* fileName;
    // Saves through `path`; true on success, with the reason in `error` otherwise.
    std::function<bool(const fs::path& path, std::string& error)> save;
};

void PrintTo(const SaverCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgramSaves : public ::testing::TestWithParam<SaverCase>
{
protected:
    TempDir dir{"karvenna-saves"};
};

TEST_P(ProgramSaves, GoThroughALinkAndRefuseAReadOnlyFile)
{
    const SaverCase& c = GetParam();
    fs::create_directories(dir.path / "dotfiles");
    const fs::path real = dir.path / "dotfiles" / c.fileName;
    const fs::path link = dir.path / c.fileName;
    writeFileBytes(real, kOld);
    fs::create_symlink(real, link);
    std::string error;

    ASSERT_TRUE(c.save(link, error)) << error;
    EXPECT_TRUE(isLink(link));
    const Bytes saved = readFileBytes(real);
    EXPECT_GT(saved.size(), kOld.size());

    AtomicFileWriter::failAfterBytes(10);
    EXPECT_FALSE(c.save(link, error));
    AtomicFileWriter::failAfterBytes(-1);
    EXPECT_TRUE(isLink(link));
    EXPECT_EQ(readFileBytes(real), saved) << "a failed save leaves the file whole";

    chmod(real.c_str(), 0444);
    error.clear();
    EXPECT_FALSE(c.save(link, error));
    EXPECT_NE(error.find("cannot be opened for writing"), std::string::npos) << error;
    EXPECT_EQ(readFileBytes(real), saved);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path / "dotfiles"), fs::directory_iterator()), 1);
}

// The image's saves report through the log; the reason is the line's end.
bool saveImage(const fs::path& path, std::string& error, bool wave)
{
    Logger logger;
    LogCapture log(logger);
    Ziduz2000 image(nullptr, nullptr, &logger);
    std::vector<unsigned short> words(500, 3000);
    image.setSampleData(0, words.data(), unsigned(words.size()), 31250);
    const bool ok = wave ? image.saveWave(0, path.c_str()) : image.save(path.c_str());
    if (!ok)
        error = log.lines.empty() ? "" : log.lines.back();
    return ok;
}

INSTANTIATE_TEST_SUITE_P(
    Savers, ProgramSaves,
    ::testing::Values(
        SaverCase{"DataFile", "song.p2k",
                  [](const fs::path& path, std::string& error) { return saveImage(path, error, false); }},
        SaverCase{"WaveExport", "take.wav",
                  [](const fs::path& path, std::string& error) { return saveImage(path, error, true); }},
        SaverCase{"SettingsFile", "Karvenna.cfg",
                  [](const fs::path& path, std::string& error) {
                      return ConfigFile(path.string())
                          .replaceWith(std::vector<unsigned char>(ConfigFile::kSize, 0x22), error);
                  }}),
    [](const ::testing::TestParamInfo<SaverCase>& info) { return info.param.name; });

// ---- Readers refuse what is not a regular file, at once --------------------------------

struct ReaderCase {
    const char* name;
    std::function<bool(const std::string& path)> read; // true when the reader took the file
};

void PrintTo(const ReaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReaderRefuses : public ::testing::TestWithParam<ReaderCase>
{
protected:
    TempDir dir{"karvenna-readers"};
};

// A reader that waited on the pipe would hang the test; the releaser turns that fault
// into a failed check.
TEST_P(ReaderRefuses, APipeAFolderOrALinkToAPipeAtOnce)
{
    PipeReleaser pipe(dir.path / "pipe.p2k");
    ASSERT_TRUE(pipe.made());
    fs::create_symlink(pipe.path(), dir.path / "link.wav");
    fs::create_directory(dir.path / "folder.sf2");
    for (const fs::path& path : {pipe.path(), dir.path / "link.wav", dir.path / "folder.sf2"}) {
        bool taken = true;
        EXPECT_LT(PipeReleaser::millisecondsOf([&] { taken = GetParam().read(path.string()); }), PipeReleaser::kAtOnceMs) << path;
        EXPECT_FALSE(taken) << path;
    }
    EXPECT_FALSE(pipe.releasedAReader());
}

INSTANTIATE_TEST_SUITE_P(
    Readers, ReaderRefuses,
    ::testing::Values(ReaderCase{"ByteSource", [](const std::string& p) { return FileByteSource().open(p.c_str()); }},
                      ReaderCase{"DataFile",
                                 [](const std::string& p) {
                                     Logger logger;
                                     return Ziduz2000(nullptr, nullptr, &logger).load(p.c_str());
                                 }},
                      ReaderCase{"Wave", [](const std::string& p) { return Wave(nullptr).load(p.c_str(), Wave::CHANNEL_BOTH); }},
                      ReaderCase{"SoundFont", [](const std::string& p) { return SoundFont().load(p.c_str()); }},
                      ReaderCase{"ImportKind",
                                 [](const std::string& p) {
                                     return SampleImportFile::kindByContent(p) != SampleImportFile::Kind::Unknown;
                                 }},
                      ReaderCase{"SettingsFile", [](const std::string& p) { return ConfigFile(p).openForReading(); }}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

// ---- File names are bytes -----------------------------------------------------------

TEST(FileNames, AreShownReadablyWhateverTheirEncoding)
{
    const std::pair<std::string, std::string> cases[] = {
        {"song.p2k", "song.p2k"},
        {"caf\xc3\xa9.p2k", "caf\xc3\xa9.p2k"}, // UTF-8 stays
        {"caf\xe9.p2k", "caf\xc3\xa9.p2k"},      // Latin-1 reads as such
        {"/a/\xff\xfe", "/a/\xc3\xbf\xc3\xbe"},
        {"", ""},
    };
    for (const auto& [bytes, shown] : cases)
        EXPECT_EQ(std::string(displayName(bytes).utf8_str()), shown) << bytes;
}

// A chooser's name that the encoding can hold comes back as the same bytes; one it cannot
// hold comes back as text that names another file, never as nothing (which would read as
// a cancelled chooser).
TEST(FileNames, AChosenNameIsKeptOrNamesNoFile)
{
    const wxMBConv& latin1 = wxConvISO8859_1;
    EXPECT_EQ(toFileSystemPath(chosenPathFrom("/a/caf\xe9.p2k", wxString(), latin1), latin1), "/a/caf\xe9.p2k");
    const wxString unheld = chosenPathFrom("/a/caf\xe9.p2k", wxString(), wxConvUTF8);
    EXPECT_FALSE(unheld.empty());
    EXPECT_NE(toFileSystemPath(unheld, wxConvUTF8), "/a/caf\xe9.p2k");
    EXPECT_EQ(chosenPathFrom("/a/caf\xe9.p2k", "/a/shown", wxConvUTF8), "/a/shown") << "the toolkit's own answer next";
    EXPECT_EQ(chosenPathFrom("", "/a/b.p2k", wxConvUTF8), "/a/b.p2k");
}

} // namespace
