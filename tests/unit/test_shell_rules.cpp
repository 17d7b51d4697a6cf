// Window-free rules of the application shell: the command line, the panel's fit to the
// window, where the settings file lives and how it is replaced, and the wave generator's
// initial settings block and its field layout.
#include "app/commandline.h"
#include "app/configfile.h"
#include "app/panelfit.h"
#include "core/files/atomicfile.h"
#include "support/tempdir.h"
#include "core/files/wavegensettings.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each case names its sub-test through the naming lambda of the suite below. `args` holds the
// whole argument vector with the program name first, and an empty `expected` means that no data
// file is taken.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    std::string expected;
};

class CommandLineRule : public ::testing::TestWithParam<CommandLineCase> {};

// As the cases show, a path is kept only when it is the sole argument after the program name and
// contains the lower-case ".p2k" anywhere in it, even before a further extension or in a folder
// name. Two arguments, an empty argument, "SONG.P2K", "songp2k" or a vector without even the
// program name all give "".
TEST_P(CommandLineRule, KeepsOnlyASingleArgumentHoldingDotP2k)
{
    EXPECT_EQ(dataFileFromCommandLine(GetParam().args), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRule,
    ::testing::Values(CommandLineCase{"none", {"karvenna"}, ""},
                      CommandLineCase{"data_file", {"karvenna", "/home/u/song.p2k"}, "/home/u/song.p2k"},
                      CommandLineCase{"capital_extension", {"karvenna", "SONG.P2K"}, ""},
                      CommandLineCase{"extension_in_the_middle", {"karvenna", "song.p2k.bak"}, "song.p2k.bak"},
                      CommandLineCase{"folder_named_like_it", {"karvenna", "/x.p2k/readme.txt"}, "/x.p2k/readme.txt"},
                      CommandLineCase{"other_file", {"karvenna", "song.wav"}, ""},
                      CommandLineCase{"bare_p2k_without_dot", {"karvenna", "songp2k"}, ""},
                      CommandLineCase{"two_arguments", {"karvenna", "a.p2k", "b.p2k"}, ""},
                      CommandLineCase{"empty_argument", {"karvenna", ""}, ""},
                      CommandLineCase{"nothing_at_all", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The window size is unsigned short, as `fitPanelToFrame` takes it, while the expected panel size
// is int.
struct FitCase {
    unsigned short width, height;
    int panelWidth, panelHeight;
};

class PanelFitRule : public ::testing::TestWithParam<FitCase> {};

TEST_P(PanelFitRule, ShrinksToASmallerWindow)
{
    const FitCase& c = GetParam();
    // The panel's full size of 1265 by 745 is passed in by the caller. The cases show that the
    // panel keeps that size only when the window is at least as wide and as tall as the panel.
    // Otherwise both sides become the window less 10 in width and 76 in height, floored at zero.
    // For example, 1264 by 745 misses by one pixel in width, so both sides shrink, to 1254 by 669.
    PanelFit fit = fitPanelToFrame(c.width, c.height, 1265, 745);
    EXPECT_EQ(fit.width, c.panelWidth);
    EXPECT_EQ(fit.height, c.panelHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelFitRule,
    ::testing::Values(
        // The window's own size: the panel keeps its full size.
        FitCase{1265, 765, 1265, 745}, FitCase{1000, 765, 990, 689},
        // The height is compared with the panel's height, not the window's.
        FitCase{1265, 744, 1255, 668}, FitCase{1265, 745, 1265, 745}, FitCase{1264, 745, 1254, 669},
        FitCase{600, 400, 590, 324},
        // A window smaller than its decorations gives an empty panel, not a negative one.
        FitCase{5, 50, 0, 0}));

TEST(PanelFitRule, FullSizeComesFromTheCaller)
{
    // A window exactly the size of the caller's 800 by 600 panel keeps that size, so no fixed full
    // size is built in.
    PanelFit fit = fitPanelToFrame(800, 600, 800, 600);
    EXPECT_EQ(fit.width, 800);
    EXPECT_EQ(fit.height, 600);
}

// `fromFrame` is a panel already fitted to the frame. `keepInsideClientArea` then takes the
// smaller of it and the client area on each side separately, and a negative or zero client side
// gives 0.
struct ClientCase {
    const char* name;
    PanelFit fromFrame;
    int clientWidth, clientHeight;
    PanelFit expected;
};

class ClientAreaRule : public ::testing::TestWithParam<ClientCase> {};

TEST_P(ClientAreaRule, APanelTallerOrWiderThanTheClientAreaIsCutToIt)
{
    const ClientCase& c = GetParam();
    const PanelFit fit = keepInsideClientArea(c.fromFrame, c.clientWidth, c.clientHeight);
    EXPECT_EQ(fit.width, c.expected.width);
    EXPECT_EQ(fit.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClientAreaRule,
    ::testing::Values(
        // Menu and status bar take 43 pixels: the full-size panel is cut to 722.
        ClientCase{"full_size_on_gtk", {1265, 745}, 1265, 722, {1265, 722}},
        ClientCase{"fits", {1265, 745}, 1265, 745, {1265, 745}},
        ClientCase{"smaller_window", {990, 689}, 1000, 680, {990, 680}},
        ClientCase{"narrow_client", {1265, 745}, 1200, 800, {1200, 745}},
        ClientCase{"no_client_area", {1265, 745}, -5, 0, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// `xdg` and `home` stand for the XDG_CONFIG_HOME and HOME values, and either may be null.
struct PathCase {
    const char* name;
    const char* xdg;
    const char* home;
    std::string expected;
};

class ConfigPathRule : public ::testing::TestWithParam<PathCase> {};

TEST_P(ConfigPathRule, FollowsTheXdgFolders)
{
    // `pathFor` appends karvenna/Karvenna.cfg to XDG_CONFIG_HOME when that value is an absolute
    // path. A null, empty or relative value falls back to `home`/.config, following the XDG base
    // directory rules.
    EXPECT_EQ(ConfigFile::pathFor(GetParam().xdg, GetParam().home), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigPathRule,
    ::testing::Values(PathCase{"xdg_set", "/tmp/cfg", "/home/u", "/tmp/cfg/karvenna/Karvenna.cfg"},
                      PathCase{"xdg_unset", nullptr, "/home/u", "/home/u/.config/karvenna/Karvenna.cfg"},
                      PathCase{"xdg_empty", "", "/home/u", "/home/u/.config/karvenna/Karvenna.cfg"},
                      PathCase{"xdg_relative_is_ignored", "cfg", "/home/u", "/home/u/.config/karvenna/Karvenna.cfg"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigPathRule, WithoutHomeTheUserDatabaseGivesTheFolder)
{
    // With neither value given, the home folder comes from the user database, so only the fixed
    // tail and a leading slash can be checked.
    std::string path = ConfigFile::pathFor(nullptr, nullptr);
    // 30 is the length of "/.config/karvenna/Karvenna.cfg".
    EXPECT_EQ(path.substr(path.size() - 30), "/.config/karvenna/Karvenna.cfg");
    EXPECT_EQ(path.front(), '/');
}

class ConfigFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps runs in parallel processes apart. Clearing it
        // first removes anything a crashed earlier run left behind.
        folder = std::filesystem::temp_directory_path() / ("karvenna-shell-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        // The file sits one folder below `folder`, a folder that does not exist yet, so every save
        // has to create it.
        path = (folder / "karvenna" / "Karvenna.cfg").string();
    }
    void TearDown() override
    {
        // Restores the writer's failure setting with -1, so a failure armed in one test does not
        // reach the next.
        AtomicFileWriter::failAfterBytes(-1);
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::string path;
};

TEST_F(ConfigFileTest, SavingCreatesTheFolderAndReadingGivesTheBytesBackOneByOne)
{
    ConfigFile file(path);
    std::string error;
    // `replaceWith` reports failure through its return value and fills `error` with the reason,
    // which is printed if the assertion fails.
    ASSERT_TRUE(file.replaceWith({8, 1, 2}, error)) << error;
    ASSERT_TRUE(file.openForReading());
    unsigned char byte = 0;
    std::vector<unsigned char> read;
    // `readByte` returns false at the end of the file, which ends the loop after the third byte.
    while (file.readByte(byte))
        read.push_back(byte);
    EXPECT_EQ(read, (std::vector<unsigned char>{8, 1, 2}));
    // A sentinel value, so that the next check can tell whether `readByte` wrote to its argument.
    byte = 77;
    EXPECT_FALSE(file.readByte(byte));
    EXPECT_EQ(byte, 77) << "a byte past the end leaves the buffer as it was";
}

TEST_F(ConfigFileTest, AFailedSaveLeavesTheOldFileWhole)
{
    ConfigFile file(path);
    std::string error;
    // A full-size file of 0x11 bytes, so that any byte of the failed 0x22 write would show in the
    // comparison.
    std::vector<unsigned char> old(ConfigFile::kSize, 0x11);
    ASSERT_TRUE(file.replaceWith(old, error));
    // Makes the writer fail after 100 bytes, part way through the new contents.
    AtomicFileWriter::failAfterBytes(100);
    EXPECT_FALSE(file.replaceWith(std::vector<unsigned char>(ConfigFile::kSize, 0x22), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFileBytes(path), old);
    // The folder holds exactly one entry, the settings file itself, so the partial write was
    // removed along with its failure.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "karvenna"),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

TEST_F(ConfigFileTest, OnlyARegularFileIsRead)
{
    ConfigFile missing(path);
    // A missing file fails to open and leaves no stream handle.
    EXPECT_FALSE(missing.openForReading());
    EXPECT_EQ(missing.handle(), nullptr);

    std::filesystem::create_directories(path); // a folder under the file's name
    ConfigFile folderNamedLikeIt(path);
    EXPECT_FALSE(folderNamedLikeIt.openForReading());

    std::filesystem::remove_all(path);
    // A named pipe under the file's name; opening it for reading could wait for a writer, so it
    // must be refused like the folder.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    ConfigFile pipe(path);
    EXPECT_FALSE(pipe.openForReading()) << "a pipe would block the start";
}

TEST(MemoryStreamTest, CollectsWhatTheBlockWritersPutIntoTheStream)
{
    // `file()` gives a stdio stream, so block writers made for files can write into memory;
    // `finish` then hands over every byte written, in order.
    MemoryStream stream;
    ASSERT_NE(stream.file(), nullptr);
    std::fputc(8, stream.file());
    std::fwrite("abc", 1, 3, stream.file());
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(stream.finish(bytes));
    EXPECT_EQ(bytes, (std::vector<unsigned char>{8, 'a', 'b', 'c'}));
}

// ---- The wave generator's initial settings block ------------------------------------

uint64_t readLE(const WaveGenSettings::Block& block, std::size_t offset, std::size_t bytes)
{
    uint64_t value = 0;
    // Little-endian: byte i is shifted by 8·i bits. For example, the bytes 7E FF 00 00 give
    // 0xFF7E, or 65406, the frequency checked first below.
    for (std::size_t i = 0; i < bytes; ++i)
        value |= uint64_t(block[offset + i]) << (8 * i);
    return value;
}

// `offset` and `bytes` pick the field and its width in the block, and `value` is what `readLE`
// must read there. `what` labels a failure.
struct FieldCase {
    const char* what;
    std::size_t offset;
    std::size_t bytes;
    uint64_t value;
};

TEST(WaveGenDefaults, HoldsTheEngineSettingsAfterTheFirstRender)
{
    using namespace WaveGenSettings;
    const Block block = defaults();
    // Oscillator and LFO sections share the oscillator record stride, and envelope sections share
    // the envelope stride, so record n of a section starts at the section start plus n times the
    // stride.
    const std::size_t osc = kOscillatorRecord;
    const std::size_t env = kEnvelopeRecord;
    // Record-relative constants such as `kLevel` or `kRelease` are added to a section start and
    // record offset. For example, the fourth output envelope's amount sits at kOutputEnvelopes +
    // 3·env + kAmount.
    const FieldCase fields[] = {
        {"oscillator 1 frequency: note 36", kOscillators + kFrequencyMilliHz, 4, 65406},
        {"oscillator 4 frequency: note 36", kOscillators + 3 * osc + kFrequencyMilliHz, 4, 65406},
        {"oscillator 1 heard", kOscillators + kLevel, 1, 127},
        {"oscillator 2 silent", kOscillators + osc + kLevel, 1, 0},
        {"oscillator pulse width", kOscillators + 2 * osc + kPulseWidth, 2, 16383},
        {"oscillator ratio", kOscillators + kRatio, 1, 1},
        {"oscillator fixed frequency", kOscillators + kFixedFrequencyHz, 4, 440},
        {"oscillator waveform saw", kOscillators + kWaveform, 4, 0},
        {"PWM LFO 1 at 1 Hz", kPwmLfos + kFrequencyMilliHz, 4, 1000},
        {"frequency LFO 4 at 1 Hz", kFreqLfos + 3 * osc + kFrequencyMilliHz, 4, 1000},
        {"frequency LFO depth 0", kFreqLfos + kLevel, 1, 0},
        {"volume LFO 2 at 1 Hz", kVolumeLfos + osc + kFrequencyMilliHz, 4, 1000},
        {"resonance LFO at 1 Hz", kFilterLfos + kFrequencyMilliHz, 4, 1000},
        {"cutoff LFO ratio", kFilterLfos + osc + kRatio, 1, 1},
        {"PWM envelope sustain", kPwmEnvelopes + 2 * env + kSustain, 2, 32767},
        {"PWM envelope amount", kPwmEnvelopes + kAmount, 1, 0},
        {"filter envelope release", kFilterEnvelope + kRelease, 8, 0},
        {"VCA attack", kVcaEnvelope + kAttack, 8, 30},
        {"VCA release", kVcaEnvelope + kRelease, 8, 30},
        {"VCA amount", kVcaEnvelope + kAmount, 1, 127},
        {"output envelope 3 release", kOutputEnvelopes + 2 * env + kRelease, 8, 127},
        {"output envelope 4 amount", kOutputEnvelopes + 3 * env + kAmount, 1, 127},
        {"output envelope attack", kOutputEnvelopes + kAttack, 8, 0},
        {"synthesis model additive", kSynthesisModel, 4, 4},
        {"FM algorithm", kFmAlgorithm, 1, 0},
        {"note C1", kNote, 1, 36},
        {"sample words", kSampleWords, 4, 1000},
        {"fixed length", kLengthMode, 4, 0},
        {"rate 41667 Hz", kSampleRate, 4, 2},
    };
    // Every field is checked, even after a mismatch, and `what` names the failing one.
    for (const FieldCase& field : fields)
        EXPECT_EQ(readLE(block, field.offset, field.bytes), field.value) << field.what;
}

TEST(WaveGenDefaults, PaddingReservedWordsAndTuningStayZero)
{
    using namespace WaveGenSettings;
    const Block block = defaults();
    // Half-open ranges: `from` is included and `to` is not.
    struct Range {
        const char* what;
        std::size_t from, to;
    };
    // The oscillator offsets are relative to the first oscillator record and the VCA offsets to
    // the VCA envelope. The tuning range runs from `kTuning` up to the note byte.
    const Range zeros[] = {
        {"oscillator 1 padding after the level", kOscillators + 11, kOscillators + 12},
        {"oscillator 1 sync and envelope modes", kOscillators + 12, kOscillators + 26},
        {"oscillator 1 padding and reserved", kOscillators + 27, kOscillators + 32},
        {"oscillator 1 reserved words", kOscillators + 36, kOscillators + 76},
        {"VCA padding after the sustain", kVcaEnvelope + 26, kVcaEnvelope + 28},
        {"VCA reserved words", kVcaEnvelope + 40, kVcaEnvelope + 88},
        {"tuning records", kTuning, kNote},
    };
    for (const Range& range : zeros)
        for (std::size_t i = range.from; i < range.to; ++i)
            EXPECT_EQ(block[i], 0) << range.what << " at " << i;
}

// ---- The wave generator block's field layout ----------------------------------------

TEST(WaveGenLayout, EveryNamedPlaceStartsAFieldAndTheFieldsFillTheBlock)
{
    using namespace WaveGenSettings;
    // `fieldStarts` lists the offset at which each field of the block begins.
    const std::vector<std::size_t>& starts = fieldStarts();
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.front(), 0u);
    // The list must be sorted for the `binary_search` calls below to be valid.
    EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
    // `adjacent_find` finds two equal neighbours; none means the starts strictly increase, so
    // every field is at least one byte long.
    EXPECT_EQ(std::adjacent_find(starts.begin(), starts.end()), starts.end()) << "no field is empty";
    // The last start lies four bytes before the end, so the final field is the 4-byte sample rate
    // and the fields cover the block without a gap at the end.
    EXPECT_EQ(kBlockSize - starts.back(), 4u) << "the sample rate closes the block";
    const std::size_t osc = kOscillatorRecord;
    const std::size_t env = kEnvelopeRecord;
    // Section starts, two places in the tuning area, and every field of the last volume LFO and
    // the last output envelope; each must be a field start for the layout to line up to the
    // block's end.
    const std::size_t named[] = {
        kOscillators, kPwmLfos, kFreqLfos, kPwmEnvelopes, kFreqEnvelopes, kFilterEnvelope,
        kResonanceEnvelope, kVcaEnvelope, kFilterLfos, kSynthesisModel, kFmAlgorithm, kOutputEnvelopes,
        kVolumeLfos, kTuning, kTuning + 3 * kTuningRecord + 1, kNote, kSampleWords, kLengthMode, kSampleRate,
        kVolumeLfos + 3 * osc + kWaveform, kVolumeLfos + 3 * osc + kFrequencyMilliHz,
        kVolumeLfos + 3 * osc + kPulseWidth, kVolumeLfos + 3 * osc + kLevel, kVolumeLfos + 3 * osc + kRatio,
        kVolumeLfos + 3 * osc + kFixedFrequencyHz, kOutputEnvelopes + 3 * env + kDelay,
        kOutputEnvelopes + 3 * env + kAttack, kOutputEnvelopes + 3 * env + kDecay,
        kOutputEnvelopes + 3 * env + kSustain, kOutputEnvelopes + 3 * env + kRelease,
        kOutputEnvelopes + 3 * env + kAmount};
    for (std::size_t offset : named)
        EXPECT_TRUE(std::binary_search(starts.begin(), starts.end(), offset)) << offset;
}

TEST(WaveGenLayout, ACutRoundsDownToTheStartOfTheFieldItFallsInto)
{
    using namespace WaveGenSettings;
    // Each pair is a byte count and what `wholeFieldLength` must give for it. The result is the
    // largest field start not above the count, that is, the length of the whole fields inside the
    // cut. A count exactly on a start is kept, and one beyond the block gives `kBlockSize`.
    const std::pair<std::size_t, std::size_t> cuts[] = {
        {0, 0},
        {1, 0},                                                  // inside the first waveform
        {kFrequencyMilliHz, kFrequencyMilliHz},                  // between two fields
        {kPulseWidth + 1, kPulseWidth},                          // 16-bit
        {kLevel + 1, kLevel + 1},                                // the padding byte after the level
        {kVcaEnvelope + kRelease + 7, kVcaEnvelope + kRelease}, // 64-bit
        {kFmAlgorithm + 1, kOutputEnvelopes},
        {1000, 1000},                                            // a PWM envelope's start
        {2067, kOutputEnvelopes + kRelease},                     // oscillator 1's release
        {2904, kSampleWords},
        {kSampleWords + 1, kSampleWords},
        {kSampleWords + 3, kSampleWords},
        {kLengthMode, kLengthMode},
        {kBlockSize - 1, kSampleRate},
        {kBlockSize, kBlockSize},
        {kBlockSize + 100, kBlockSize},
    };
    // `read` and `whole` are copied out of each pair by the structured binding; `read` is printed
    // on failure.
    for (auto [read, whole] : cuts)
        EXPECT_EQ(wholeFieldLength(read), whole) << read;
}

} // namespace
