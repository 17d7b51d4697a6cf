// The settings file as the started program sees it: what each byte does at start, what a
// missing, short or damaged file leaves, and what quitting writes back.
#include "test_shell_fixture.h"
#include "support/controlevents.h"
#include "support/keypress.h"

#include "app/mainmenu.h"
#include "core/files/atomicfile.h"
#include "core/audio/audio.h"
#include "core/midi/midi.h"
#include "core/image/ziduz2000.h"
#include "preset/midikeyboarddlg.h"
#include "sound/soundparam.h"
#include "core/files/wavegensettings.h"
#include "synth/dco.h"
#include "wavegen/dcoset.h"
#include "synth/freqlookup.h"
#include "wavegen/synmodel.h"
#include "synth/synthengine.h"
#include "wavegen/wavegen.h"
#include "wavegen/wavekeyboard.h"


namespace {

// Bytes 7 to 10, before this one, hold the audio device; `completeFile` sets them to 1, 0, 0, 0,
// which the complete-file test reads back as device 1.
constexpr std::size_t kKeyboardShown = 11;
constexpr std::size_t kWaveGenBlock = 12;
// The wave generator block fills offsets 12 up to 2925, so it is 2926 - 12 = 2914 bytes long; the
// four switch bytes that follow end a 2930-byte file.
constexpr std::size_t kOnline = 2926;
constexpr std::size_t kExtendedMemory = 2927;
constexpr std::size_t kIntelligentLoopPoints = 2928;
constexpr std::size_t kRxHandshake = 2929;

// Each oscillator plays this note shifted by its own transpose: 58, 60, 65 and 72.
constexpr uint8_t kPreparedNote = 60;
constexpr int8_t kPreparedTranspose[4] = {-2, 0, 5, 12};

// A wave generator block unlike the initial one in every piece, that a load and the
// render after it leave as they are: padding 0, every value in range, pulse widths the
// pulse-width rule keeps, and oscillator frequencies as the key-on of the stored note
// sets them (transposed, fine tune 0).
WaveGenSettings::Block preparedWaveGenBlock()
{
    // Starting from the defaults means any field not set below keeps its initial value.
    WaveGenSettings::Settings s = WaveGenSettings::defaultSettings();
    for (std::size_t i = 0; i < 4; ++i) {
        auto& oscillator = s.oscillators[i];
        // Waveforms 1 to 4 differ from one another, so a mix-up between oscillators shows in the
        // comparison.
        oscillator.waveform_e = uint32_t(i + 1);
        // The frequency the key-on of the transposed note would give, so the render after a load
        // leaves it unchanged and the block survives a start and quit byte for byte.
        oscillator.freq_mHz_u32 = FREQ_u32GetFreq(uint8_t(kPreparedNote + kPreparedTranspose[i]));
        oscillator.pwm_u16 = uint16_t(20000 + i);
        oscillator.level_u8 = uint8_t(100 + i);
        oscillator.sub_level_u8 = uint8_t(10 * i);
        // Reserved words are set as well, so the byte-for-byte round trip also covers them.
        oscillator.reserved_au32[9] = 0xDEADBEEF;
        s.tuning[i].transpose_i8 = kPreparedTranspose[i];
        s.tuning[i].reserved_au32[0] = 7;
        // All three LFOs of an oscillator share the same waveform, frequency and pulse width.
        for (auto* lfo : {&s.pwmLfos[i], &s.freqLfos[i], &s.volumeLfos[i]}) {
            lfo->waveform_e = 3;
            lfo->freq_mHz_u32 = uint32_t(2500 + i);
            lfo->pwm_u16 = 12000;
        }
        s.volumeLfos[i].level_u8 = uint8_t(40 + i);
        s.outputEnvelopes[i].attack_u64 = 10 + i;
        s.outputEnvelopes[i].decay_u64 = 20 + i;
        s.outputEnvelopes[i].sustain_u16 = uint16_t(20000 + i);
        s.outputEnvelopes[i].amount_u8 = uint8_t(90 + i);
        s.pwmEnvelopes[i].decay_u64 = 3;
        s.freqEnvelopes[i].delay_u64 = 4;
    }
    s.filterEnvelope.attack_u64 = 5;
    s.resonanceEnvelope.attack_u64 = 6;
    s.vcaEnvelope.attack_u64 = 31;
    s.resonanceLfo.freq_mHz_u32 = 700;
    s.cutoffLfo.freq_mHz_u32 = 800;
    // Model 5 is the FM model, as the decay test's assertion confirms.
    s.synthesisModel = 5;
    s.fmAlgorithm = 3;
    s.note = kPreparedNote;
    s.sampleWords = 5000;
    s.lengthMode = 0;
    s.sampleRate = 1;
    return WaveGenSettings::encode(s);
}

// A complete file: font size, MIDI block, audio device 1, window shown, the prepared wave
// generator block and the four switches.
std::vector<unsigned char> completeFile(unsigned char fontSize, bool keyboardShown, std::array<unsigned char, 4> switches)
{
    // Font size, then MIDI in 0, out 0, channel 5, mode 1, port 3 and burst speed 12. Next come
    // the four audio-device bytes and the keyboard-shown byte at offset 11.
    std::vector<unsigned char> bytes = {fontSize, 0, 0, 5, 1, 3, 12, 1, 0, 0, 0, static_cast<unsigned char>(keyboardShown ? 1 : 0)};
    const WaveGenSettings::Block block = preparedWaveGenBlock();
    bytes.insert(bytes.end(), block.begin(), block.end());
    bytes.insert(bytes.end(), switches.begin(), switches.end());
    return bytes;
}

// The members follow the order of the four switch bytes at offsets 2926 to 2929.
struct Switches {
    bool online, extendedMemory, intelligentLoopPoints, rxHandshake;
};

class ShellConfigTest : public ShellTest
{
protected:
    // Reads each switch from the panel and checks the matching menu item against it. The RX
    // handshake has no menu item checked here, and "apply to all" must always be unchecked because
    // the file never stores it.
    Switches menuAndPanelAgree()
    {
        Switches s{panel()->getOnlineUpdateActive(), panel()->getImage()->getExtendedMemory(),
                   panel()->getSoundPage()->getIntelligentLoopPoints(), panel()->getRXHandshake()};
        EXPECT_EQ(menus()->IsChecked(ID_ONLINE), s.online);
        EXPECT_EQ(menus()->IsChecked(ID_EXTENDED_MEMORY), s.extendedMemory);
        EXPECT_EQ(menus()->IsChecked(ID_INTELLIGENT_LOOP_POINTS), s.intelligentLoopPoints);
        EXPECT_FALSE(menus()->IsChecked(ID_APPLY_TO_ALL)) << "never stored";
        return s;
    }
};

// With no file at all, Intelligent Loop Points starts on and the font is 8. Quitting then writes
// every byte, defaults included.
TEST_F(ShellConfigTest, WithoutAFileTheDefaultsHoldAndQuitWritesACompleteFile)
{
    start();
    EXPECT_TRUE(logged("Could not read config file"));
    Switches s = menuAndPanelAgree();
    EXPECT_FALSE(s.online);
    EXPECT_FALSE(s.extendedMemory);
    EXPECT_TRUE(s.intelligentLoopPoints);
    EXPECT_FALSE(s.rxHandshake);
    // The RX handshake line is only logged when a switch byte is actually read, so a missing file
    // leaves none.
    EXPECT_FALSE(logged("RX handshake")) << "no switch byte was read";
    EXPECT_EQ(frame->GetFont().GetPointSize(), 8);

    closeByCloseBox();
    ASSERT_FALSE(frame);
    std::vector<unsigned char> saved = readConfig();
    ASSERT_EQ(saved.size(), 2930u);
    // Font 8, MIDI in 0, out 0, channel 1, plain MIDI, COM1, divider 16.
    const std::vector<unsigned char> start = {8, 0, 0, 1, 1, 1, 16};
    EXPECT_TRUE(std::equal(start.begin(), start.end(), saved.begin()));
    EXPECT_EQ(saved[kKeyboardShown], 0);
    WaveGenSettings::Block defaults = WaveGenSettings::defaults();
    EXPECT_TRUE(std::equal(defaults.begin(), defaults.end(), saved.begin() + kWaveGenBlock));
    EXPECT_EQ(saved[kOnline], 0);
    EXPECT_EQ(saved[kExtendedMemory], 0);
    EXPECT_EQ(saved[kIntelligentLoopPoints], 1);
    EXPECT_EQ(saved[kRxHandshake], 0);
}

// Uses font 7, the keyboard shown and the switches 1, 1, 0, 1. The file written at quit must equal
// the one read, down to every byte.
TEST_F(ShellConfigTest, ACompleteFileComesBackUnchangedAfterStartAndQuit)
{
    std::vector<unsigned char> file = completeFile(7, true, {1, 1, 0, 1});
    writeConfig(file);
    start();
    EXPECT_EQ(frame->getFontSize(), 7) << "a size the dialog does not offer still counts";
    EXPECT_EQ(frame->GetFont().GetPointSize(), 7);
    EXPECT_EQ(panel()->getMIDI()->getChannel(), 5);
    EXPECT_EQ(panel()->getMIDI()->getBurstSpeed(), 12);
    EXPECT_EQ(panel()->getAudio()->getAudioDeviceID(), 1u);
    EXPECT_TRUE(panel()->getMIDIKeyboard()->IsShown());
    Switches s = menuAndPanelAgree();
    EXPECT_TRUE(s.online && s.extendedMemory && s.rxHandshake);
    EXPECT_FALSE(s.intelligentLoopPoints);

    closeByCloseBox();
    EXPECT_EQ(readConfig(), file);
}

struct SwitchCase {
    const char* name;
    // Any cut length at or after 2926 still holds some switch bytes, while a shorter one holds
    // none.
    std::size_t length;              // the file is cut after this many bytes
    std::array<unsigned char, 4> tail; // the four switch bytes of the uncut file
    Switches expected;
    std::vector<const char*> logLines;
};

class SwitchBytes : public ShellConfigTest, public ::testing::WithParamInterface<SwitchCase> {};

// Writes the whole file, cuts it, and starts the program. For example, a cut at 2928 keeps online
// 1 and extended memory 0. Intelligent Loop Points and RX handshake then repeat that 0, which
// gives true, false, false, false.
TEST_P(SwitchBytes, AMissingByteRepeatsTheOneBeforeIt)
{
    const SwitchCase& c = GetParam();
    std::vector<unsigned char> file = completeFile(8, false, c.tail);
    file.resize(c.length);
    writeConfig(file);
    start();
    Switches s = menuAndPanelAgree();
    EXPECT_EQ(s.online, c.expected.online);
    EXPECT_EQ(s.extendedMemory, c.expected.extendedMemory);
    EXPECT_EQ(s.intelligentLoopPoints, c.expected.intelligentLoopPoints);
    EXPECT_EQ(s.rxHandshake, c.expected.rxHandshake);
    for (const char* line : c.logLines)
        EXPECT_TRUE(logged(line)) << line;
}

// "ends_after_online" keeps only the online byte 1, so all four switches come out on. Cuts before
// offset 2926 turn all four off.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchBytes,
    ::testing::Values(
        SwitchCase{"complete", 2930, {1, 0, 1, 0}, {true, false, true, false},
                   {"Standard memory", "RX handshake inactive"}},
        SwitchCase{"ends_after_extended_memory", 2928, {1, 0, 1, 1}, {true, false, false, false},
                   {"RX handshake inactive"}},
        SwitchCase{"ends_after_online", 2927, {1, 0, 0, 0}, {true, true, true, true},
                   {"Extended memory", "RX handshake active"}},
        SwitchCase{"all_off", 2930, {0, 0, 0, 0}, {false, false, false, false},
                   {"Standard memory", "RX handshake inactive"}},
        SwitchCase{"alternate", 2930, {0, 1, 0, 1}, {false, true, false, true},
                   {"Extended memory", "RX handshake active"}},
        // Cut before the four switches: none was read, so all four are off.
        SwitchCase{"cut_in_midi_block", 5, {1, 1, 1, 1}, {false, false, false, false}, {"Standard memory"}},
        SwitchCase{"cut_in_wave_block", 500, {1, 1, 1, 1}, {false, false, false, false}, {"Standard memory"}},
        // An empty file switches Intelligent Loop Points off, unlike a missing one.
        SwitchCase{"empty", 0, {1, 1, 1, 1}, {false, false, false, false}, {"Standard memory"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FontCase {
    const char* name;
    std::vector<unsigned char> file;
    int pointSize;
    // Whether the log must hold a line about an ignored font size.
    bool ignoredLine;
};

class FontSizeByte : public ShellConfigTest, public ::testing::WithParamInterface<FontCase> {};

// The size in use, whether read or the fallback 8, is what quitting writes back to byte 0.
TEST_P(FontSizeByte, SetsTheWindowFontWhenUsable)
{
    writeConfig(GetParam().file);
    start();
    EXPECT_EQ(frame->GetFont().GetPointSize(), GetParam().pointSize);
    EXPECT_EQ(frame->getFontSize(), GetParam().pointSize);
    EXPECT_EQ(logged("font size"), GetParam().ignoredLine);
    closeByCloseBox();
    EXPECT_EQ(readConfig().at(0), GetParam().pointSize) << "the size used is written back";
}

// A missing byte falls back to 8 without a log line. Any unusable byte, here 0, 3, 13, 34 or 200,
// falls back to 8 and logs that it was ignored.
INSTANTIATE_TEST_SUITE_P(Cases, FontSizeByte,
                         ::testing::Values(FontCase{"twelve", {12}, 12, false}, FontCase{"missing", {}, 8, false},
                                           // Sizes the dialog does not offer still count.
                                           FontCase{"seven", {7}, 7, false}, FontCase{"nine", {9}, 9, false},
                                           // A damaged byte would leave no usable window.
                                           FontCase{"zero", {0}, 8, true}, FontCase{"three", {3}, 8, true},
                                           FontCase{"huge", {200}, 8, true},
                                           // No entry gives these, and the window cannot show its
                                           // pages at them.
                                           FontCase{"thirteen", {13}, 8, true},
                                           FontCase{"thirty_four", {34}, 8, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Points XDG_CONFIG_HOME elsewhere for one test and puts the old value back.
class ScopedXdgConfigHome
{
public:
    // Remembers whether the variable was set and its old value, so the destructor can restore it
    // or remove it.
    explicit ScopedXdgConfigHome(const std::string& value)
    {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            m_had = true;
            m_old = old;
        }
        // The last argument 1 overwrites any value already set.
        setenv("XDG_CONFIG_HOME", value.c_str(), 1);
    }
    ~ScopedXdgConfigHome()
    {
        if (m_had)
            setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

private:
    bool m_had = false;
    std::string m_old;
};

// The real per-user place, chosen by XDG_CONFIG_HOME, rather than the tests' own path.
TEST_F(ShellConfigTest, StartThenQuitWritesTheFileUnderXdgConfigHome)
{
    std::filesystem::path xdg = folder / "xdg";
    ScopedXdgConfigHome scoped(xdg.string());
    // An empty config path makes the program pick its own place, which is the karvenna folder
    // under XDG_CONFIG_HOME.
    configPath.clear();
    start();
    closeByCloseBox();

    std::vector<unsigned char> bytes = readFileBytes(xdg / "karvenna" / ConfigFile::kFileName);
    ASSERT_EQ(bytes.size(), 2930u);
    const std::vector<unsigned char> start = {8, 0, 0, 1, 1, 1, 16};
    EXPECT_TRUE(std::equal(start.begin(), start.end(), bytes.begin()));
    EXPECT_EQ(bytes[kIntelligentLoopPoints], 1);
}

// Each case cuts the file inside the wave generator block and names the number of leading block
// bytes that must be taken from the file.
struct ShortBlockCase {
    const char* name;
    std::size_t blockBytes; // bytes of the wave generator block the file still holds
    std::size_t taken;      // leading bytes of the block taken from the file
};

// Lets GoogleTest print a case by its name alone.
void PrintTo(const ShortBlockCase& c, std::ostream* out)
{
    *out << c.name;
}

class ShortWaveGeneratorBlock : public ShellConfigTest, public ::testing::WithParamInterface<ShortBlockCase> {};

// Everything before the cut comes from the file; a field the cut falls into keeps its
// initial value whole, as does everything after it. The render after the load then sets
// the oscillators' frequencies for the note and tuning it ended up with.
TEST_P(ShortWaveGeneratorBlock, KeepsTheInitialValueOfEveryFieldItDoesNotHoldWhole)
{
    // The expected settings are the encoded defaults with their first `taken` bytes replaced from
    // the file, then decoded. Oscillator frequencies are then retuned for the resulting note, as
    // the render after the load does.
    const ShortBlockCase& c = GetParam();
    std::vector<unsigned char> file = completeFile(8, false, {0, 0, 1, 0});
    file.resize(kWaveGenBlock + c.blockBytes);
    writeConfig(file);
    start();
    WaveGenSettings::Block fileBlock{};
    // Bytes past the cut stay zero here, but only the first `taken` bytes are ever copied into the
    // expectation.
    std::copy(file.begin() + kWaveGenBlock, file.end(), fileBlock.begin());
    WaveGenSettings::Settings expected = WaveGenSettings::defaultSettings();
    WaveGenSettings::Block taken = WaveGenSettings::encode(expected);
    std::copy(fileBlock.begin(), fileBlock.begin() + static_cast<std::ptrdiff_t>(c.taken), taken.begin());
    expected = WaveGenSettings::decode(taken);
    for (int i = 0; i < 4; ++i)
        expected.oscillators[i].freq_mHz_u32 = SYNENG_u32GetTunedFreq(i, expected.note);
    const WaveGenSettings::Settings loaded = WaveGenSettings::decode(panel()->getWaveGen()->settingsBlock());
    EXPECT_TRUE(loaded == expected);
    // Checks that rounding a cut down to the last whole field gives the same count as the case
    // states.
    EXPECT_EQ(WaveGenSettings::wholeFieldLength(c.blockBytes), c.taken);
}

namespace wgs = WaveGenSettings;
// A cut at a field boundary keeps everything before it. A cut one byte or more into a field drops
// back to that field's start: for example, kSampleWords + 2 takes only kSampleWords bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortWaveGeneratorBlock,
    ::testing::Values(
        ShortBlockCase{"ends_between_two_fields", 100, 100},
        ShortBlockCase{"ends_inside_the_sample_words", wgs::kSampleWords + 2, wgs::kSampleWords},
        ShortBlockCase{"ends_after_the_first_byte_of_the_sample_words", wgs::kSampleWords + 1, wgs::kSampleWords},
        ShortBlockCase{"ends_one_byte_short_of_the_sample_rate", wgs::kBlockSize - 1, wgs::kSampleRate},
        ShortBlockCase{"ends_inside_a_pulse_width", wgs::kOscillatorRecord + wgs::kPulseWidth + 1,
                       wgs::kOscillatorRecord + wgs::kPulseWidth},
        ShortBlockCase{"ends_inside_the_vca_release", wgs::kVcaEnvelope + wgs::kRelease + 5,
                       wgs::kVcaEnvelope + wgs::kRelease}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening the keyboard window, then quitting, must set byte 11 to 1. The second start must then
// show the window again.
TEST_F(ShellConfigTest, TheMidiKeyboardWindowShownAtQuitIsShownAtTheNextStart)
{
    start();
    EXPECT_FALSE(panel()->getMIDIKeyboard()->IsShown());
    panel()->MIDIkeyboardDialog();
    guitest::pump(20);
    closeByCloseBox();
    EXPECT_EQ(readConfig().at(kKeyboardShown), 1);

    start();
    EXPECT_TRUE(panel()->getMIDIKeyboard()->IsShown());
}

// The online switch is changed so the failed save would differ from the file on disk.
TEST_F(ShellConfigTest, AFailedSaveLogsAndLeavesTheOldFile)
{
    std::vector<unsigned char> file = completeFile(8, false, {0, 0, 1, 0});
    writeConfig(file);
    start();
    panel()->setOnlineUpdateActive(true);
    // Makes the writer fail after 100 bytes.
    AtomicFileWriter::failAfterBytes(100);
    frame->Close(false);
    // The log is taken before the failure is turned off again with -1, so only the forced failure
    // is in it.
    std::string log = logText();
    AtomicFileWriter::failAfterBytes(-1);
    guitest::pump(50);
    EXPECT_NE(log.find("Could not save config file"), std::string::npos);
    // The failed write must leave the earlier file whole.
    EXPECT_EQ(readConfig(), file);
}

// Sound index 15 appears as "Sound 16" in the title, and the window stays hidden.
TEST_F(ShellConfigTest, WaveGenTitleNamesTheSoundOneBased)
{
    start();
    WaveGen* waveGen = panel()->getWaveGen();
    EXPECT_EQ(waveGen->GetTitle(), "Wave Generator (Sound 1)");
    waveGen->setSound(15);
    EXPECT_EQ(waveGen->GetTitle(), "Wave Generator (Sound 16)");
    EXPECT_EQ(waveGen->getSound(), 15);
    EXPECT_FALSE(waveGen->IsShown());
}

// ---- The wave generator's settings across a restart ----------------------------------

using guitest::chooseRadio;
using guitest::moveSlider;

// Sets the model, FM algorithm, FM feedback, sample rate and one oscillator's waveform, then
// quits. All but the feedback must come back after the restart.
TEST_F(ShellConfigTest, WaveGeneratorChoicesComeBackAfterARestartButFmFeedback)
{
    start();
    WaveGen* gen = panel()->getWaveGen();
    SynModel* model = gen->getSynModel();
    chooseRadio(model->m_modelRadio, 5);
    moveSlider(model->m_fmAlgorithmSlider, 5);
    moveSlider(model->m_fmFeedbackSlider, 0);
    chooseRadio(model->m_sampleRateRadio, 0);
    chooseRadio(gen->getDCOSet(2)->m_waveRadio, 3);
    gen->setNote(60); // as a key press does
    closeByCloseBox();

    const std::vector<unsigned char> saved = readConfig();
    ASSERT_EQ(saved.size(), 2930u);
    WaveGenSettings::Block block{};
    // The block is the span from offset 12 up to the online byte.
    std::copy(saved.begin() + kWaveGenBlock, saved.begin() + kOnline, block.begin());
    const WaveGenSettings::Settings written = WaveGenSettings::decode(block);
    EXPECT_EQ(written.synthesisModel, 5u);
    EXPECT_EQ(written.fmAlgorithm, 5);
    EXPECT_EQ(written.sampleRate, 0u);
    EXPECT_EQ(written.oscillators[2].waveform_e, 3u);
    EXPECT_EQ(saved[kOnline], 0) << "the Online byte right after the block";

    start();
    gen = panel()->getWaveGen();
    model = gen->getSynModel();
    EXPECT_EQ(model->m_modelRadio->GetSelection(), 5);
    EXPECT_EQ(model->m_fmAlgorithmSlider->GetValue(), 5);
    EXPECT_EQ(model->m_sampleRateRadio->GetSelection(), 0);
    EXPECT_EQ(gen->getDCOSet(2)->m_waveRadio->GetSelection(), 3);
    // The feedback is not stored, so after the restart the slider and engine show 127 rather than
    // the 0 that was set.
    EXPECT_EQ(model->m_fmFeedbackSlider->GetValue(), 127) << "not stored";
    EXPECT_EQ(DCO_fm_feedback_u8, 127);
    EXPECT_EQ(DCO_synmode_e, DCO_FM);
    EXPECT_EQ(DCO_fm_algorithm_u8, 5);
    // Sample-rate choice 0 runs the engine at 15625 Hz.
    EXPECT_EQ(wavegen_sample_rate, 15625);
    // At 15625 Hz the keyboard marks 18 keys below the note and 24 above.
    EXPECT_EQ(gen->getCurrentNote(), 60);
    EXPECT_EQ(guitest::keyColour(gen->getKeyboard(), 60), WaveKeyboard::noteColour());
    // Key 42 is 18 below note 60 and is drawn in the black-key band colour, while key 41 just
    // outside the band is white.
    EXPECT_EQ(guitest::keyColour(gen->getKeyboard(), 42, true), WaveKeyboard::blackBandColour());
    EXPECT_EQ(guitest::keyColour(gen->getKeyboard(), 41), *wxWHITE);
    // Key 84 is 24 above the note, the top of the band, and 86 lies outside it.
    EXPECT_EQ(guitest::keyColour(gen->getKeyboard(), 84), WaveKeyboard::bandColour());
    EXPECT_EQ(guitest::keyColour(gen->getKeyboard(), 86), *wxWHITE);
}

// Values no control produces: the program starts, shows what it can and renders within
// the sample buffer.
TEST_F(ShellConfigTest, AHostileWaveGeneratorBlockStartsCleanly)
{
    // Each hostile value is out of range for its control: sample rate 7, length mode 9, the
    // largest word count, waveform 9, model 6 and ratio 127.
    std::vector<unsigned char> file = completeFile(8, false, {0, 0, 1, 0});
    WaveGenSettings::Settings hostile = WaveGenSettings::decode(preparedWaveGenBlock());
    hostile.sampleRate = 7;
    hostile.lengthMode = 9;
    hostile.sampleWords = 0xFFFFFFFF;
    hostile.oscillators[0].waveform_e = 9;
    hostile.volumeLfos[1].waveform_e = 9;
    hostile.synthesisModel = 6;
    for (auto& oscillator : hostile.oscillators)
        oscillator.ratio_i8 = 127;
    const WaveGenSettings::Block block = WaveGenSettings::encode(hostile);
    std::copy(block.begin(), block.end(), file.begin() + kWaveGenBlock);
    writeConfig(file);

    start(); // a render that never ended would hang here, until the test's timeout
    WaveGen* gen = panel()->getWaveGen();
    SynModel* model = gen->getSynModel();
    // An unknown length mode leaves the combo with no selection and the length slider disabled.
    EXPECT_EQ(model->m_lengthModeCombo->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(model->m_sampleLengthSlider->IsEnabled());
    EXPECT_EQ(model->m_sampleRateRadio->GetSelection(), 2) << "left as it was";
    EXPECT_EQ(model->m_modelRadio->GetSelection(), 4) << "left as it was";
    EXPECT_EQ(gen->getDCOSet(0)->m_waveRadio->GetSelection(), 0) << "left as it was";
    // The word count is held at 262144 instead of the stored 0xFFFFFFFF.
    EXPECT_EQ(gen->getSampleWords(), 262144u);
    EXPECT_EQ(wavegen_sample_rate, 41667);
    // The engine holds the waveform value 9 from the file, while the oscillator's radio buttons
    // stay on their first choice.
    EXPECT_EQ(DCO_dco_set_as[0].waveform_e, 9u) << "the engine keeps what it read";
    closeByCloseBox();
    WaveGenSettings::Block saved{};
    const std::vector<unsigned char> again = readConfig();
    std::copy(again.begin() + kWaveGenBlock, again.begin() + kOnline, saved.begin());
    // Quitting writes the held count of 262144, not the one read from the file.
    EXPECT_EQ(WaveGenSettings::decode(saved).sampleWords, 262144u) << "stored as held";
}

// In the FM model output envelopes whose decay passes the float range once modulated the
// operators without end: the program must still start, quit and keep the block as read.
TEST_F(ShellConfigTest, AnFmBlockWithADecayBeyondTheFloatRangeStartsCleanly)
{
    // Starts from the prepared FM block and pushes every output envelope to full sustain with a
    // decay of 2 to the power 28.
    std::vector<unsigned char> file = completeFile(8, false, {0, 0, 1, 0});
    WaveGenSettings::Settings damaged = WaveGenSettings::decode(preparedWaveGenBlock());
    ASSERT_EQ(damaged.synthesisModel, uint32_t(DCO_FM));
    for (auto& envelope : damaged.outputEnvelopes) {
        envelope.sustain_u16 = 65535;
        envelope.decay_u64 = uint64_t(1) << 28;
    }
    const WaveGenSettings::Block block = WaveGenSettings::encode(damaged);
    std::copy(block.begin(), block.end(), file.begin() + kWaveGenBlock);
    writeConfig(file);

    start();
    EXPECT_TRUE(frame->IsShown());
    closeByCloseBox();
    ASSERT_FALSE(frame);
    const std::vector<unsigned char> again = readConfig();
    // The damaged block must come back at offset 12 exactly as it was written.
    EXPECT_TRUE(std::equal(block.begin(), block.end(), again.begin() + kWaveGenBlock));
}

} // namespace
