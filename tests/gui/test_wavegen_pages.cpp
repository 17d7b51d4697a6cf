// The wave generator's model page and oscillator pages in the running program: what each
// control writes into the engine, that it renders once per event, and what the pages
// show in a run without a settings file.
#include "test_shell_fixture.h"
#include "support/controlevents.h"

#include "core/files/wavegensettings.h"
#include "synth/dadsr.h"
#include "synth/dco.h"
#include "wavegen/dcoset.h"
#include "synth/enginesettings.h"
#include "synth/freqlookup.h"
#include "wavegen/synmodel.h"
#include "synth/synthengine.h"
#include "wavegen/wavegen.h"

#include <algorithm>
#include <functional>

namespace {

using guitest::chooseComboItem;
using guitest::chooseRadio;
using guitest::moveSlider;
using WaveGenSettings::Settings;

class WaveGenPagesTest : public ShellTest
{
protected:
    // The base setup runs first and start() follows; only then are the wave generator and its
    // model page fetched, so that every test works on the pages of the running program.
    void SetUp() override
    {
        ShellTest::SetUp();
        start();
        gen = panel()->getWaveGen();
        model = gen->getSynModel();
    }

    // A word of 2048 is silence: the audio path maps it to 0.0. The sample is audible when any
    // rendered word differs from 2048. An empty sample counts as silent.
    bool audible() const
    {
        const uint16_t* words = gen->getSampleData();
        return std::any_of(words, words + gen->getSampleWords(), [](uint16_t w) { return w != 2048; });
    }

    // These are fetched in SetUp and not owned here.
    WaveGen* gen = nullptr;
    SynModel* model = nullptr;
};

// Each case is one control of oscillator page 1. `use` drives that control through a real event.
// `expect` applies to a captured snapshot the changes that this control alone should make.
struct ControlCase {
    const char* name;
    std::function<void(DCOSet*)> use;
    std::function<void(Settings&)> expect; // what changes, all of oscillator index 1
};

// googletest calls this to print a failing parameter, so the case name is shown instead of raw
// bytes.
void PrintTo(const ControlCase& c, std::ostream* out)
{
    *out << c.name;
}

class DcoTwoControl : public WaveGenPagesTest, public ::testing::WithParamInterface<ControlCase> {};

// Every other setting of the engine, the other oscillators' above all, stays as it was.
TEST_P(DcoTwoControl, WritesOnlyItsOwnFieldOfOscillatorTwoAndRendersOnce)
{
    // The snapshot is taken before the control moves. The expected changes are applied to it
    // afterwards, so comparing whole snapshots catches a write to any other field as well as a
    // missing one.
    const ControlCase& c = GetParam();
    Settings expected = EngineSettings::capture();
    const unsigned long renders = gen->getRenderCount();
    c.use(gen->getDCOSet(1));
    // Each event renders exactly once, not zero times and not twice.
    EXPECT_EQ(gen->getRenderCount(), renders + 1);
    c.expect(expected);
    EXPECT_TRUE(EngineSettings::capture() == expected);
}

// Note 36 plays on all four oscillators; fine tune moves linearly toward note 37 (69296 mHz).
INSTANTIATE_TEST_SUITE_P(
    Cases, DcoTwoControl,
    ::testing::Values(
        ControlCase{"wave", [](DCOSet* p) { chooseRadio(p->m_waveRadio, 3); },
                    [](Settings& s) { s.oscillators[1].waveform_e = 3; }},
        ControlCase{"volume", [](DCOSet* p) { moveSlider(p->m_volumeSlider, 64); },
                    [](Settings& s) { s.oscillators[1].level_u8 = 64; }},
        ControlCase{"transpose", [](DCOSet* p) { moveSlider(p->m_transposeSlider, -12); },
                    [](Settings& s) {
                        // Transposing by -12 moves the played note 36 to note 24, so the frequency
                        // becomes the lookup value for note 24.
                        s.tuning[1].transpose_i8 = -12;
                        s.oscillators[1].freq_mHz_u32 = FREQ_u32GetFreq(24);
                    }},
        ControlCase{"tune", [](DCOSet* p) { moveSlider(p->m_tuneSlider, 25); },
                    [](Settings& s) {
                        s.tuning[1].fine_i8 = 25;
                        // A fine tune of 25 goes a quarter of the way from 65406 toward 69296 mHz.
                        // With integer arithmetic that is 25 * 3890 / 100 = 972, so the frequency
                        // is 66378 mHz.
                        s.oscillators[1].freq_mHz_u32 = 65406 + 25 * (69296 - 65406) / 100;
                    }},
        ControlCase{"tune_down", [](DCOSet* p) { moveSlider(p->m_tuneSlider, -50); },
                    [](Settings& s) {
                        s.tuning[1].fine_i8 = -50;
                        // A negative fine tune moves toward note 35 instead. The product (-50)
                        // times (a negative difference) is positive, so half of that gap is
                        // subtracted from note 36's frequency. The division truncates toward zero.
                        s.oscillators[1].freq_mHz_u32 = FREQ_u32GetFreq(36) - (-50 * (int(FREQ_u32GetFreq(35)) - 65406)) / 100;
                    }},
        ControlCase{"sub", [](DCOSet* p) { moveSlider(p->m_subSlider, 100); },
                    [](Settings& s) { s.oscillators[1].sub_level_u8 = 100; }},
        ControlCase{"modulation_wave", [](DCOSet* p) { chooseRadio(p->m_modWaveRadio, 2); },
                    [](Settings& s) { s.volumeLfos[1].waveform_e = 2; }},
        ControlCase{"modulation", [](DCOSet* p) { moveSlider(p->m_modulationSlider, 90); },
                    [](Settings& s) { s.volumeLfos[1].level_u8 = 90; }},
        ControlCase{"frequency", [](DCOSet* p) { moveSlider(p->m_frequencySlider, 2500); },
                    [](Settings& s) { s.volumeLfos[1].freq_mHz_u32 = 2500; }},
        ControlCase{"frequency_lowest", [](DCOSet* p) { moveSlider(p->m_frequencySlider, 5); },
                    [](Settings& s) { s.volumeLfos[1].freq_mHz_u32 = 5; }},
        ControlCase{"attack", [](DCOSet* p) { moveSlider(p->m_attackSlider, 7); },
                    [](Settings& s) { s.outputEnvelopes[1].attack_u64 = 7; }},
        ControlCase{"decay_by_a_click", [](DCOSet* p) { moveSlider(p->m_decaySlider, 9, wxEVT_SCROLL_PAGEUP); },
                    [](Settings& s) { s.outputEnvelopes[1].decay_u64 = 9; }},
        ControlCase{"sustain", [](DCOSet* p) { moveSlider(p->m_sustainSlider, 1000, wxEVT_SCROLL_CHANGED); },
                    [](Settings& s) { s.outputEnvelopes[1].sustain_u16 = 1000; }},
        ControlCase{"mod", [](DCOSet* p) { moveSlider(p->m_modSlider, 50, wxEVT_SCROLL_THUMBRELEASE); },
                    [](Settings& s) { s.outputEnvelopes[1].amount_u8 = 50; }}),
    [](const auto& info) { return std::string(info.param.name); });

// "Frequency" goes through the frequency rule: the LFO's period follows at once and both
// it and its oscillator start their cycles afresh.
TEST_F(WaveGenPagesTest, FrequencySetsTheLfosPeriodAtTheCurrentRate)
{
    // Radio index 1 sets the 31250 Hz rate. The LFO period in samples is the rate times 1000 over
    // the frequency in mHz: 31250 * 1000 / 500 = 62500.
    chooseRadio(model->m_sampleRateRadio, 1);
    moveSlider(gen->getDCOSet(2)->m_frequencySlider, 500);
    EXPECT_FLOAT_EQ(DCO_volmod_rt_as[2].next_period_f, (31250.0f * 1000.0f) / 500.0f);
}

// Whichever envelope slider moves, all four values come from the sliders as they stand.
TEST_F(WaveGenPagesTest, AnyEnvelopeSliderWritesAllFourValues)
{
    DCOSet* page = gen->getDCOSet(3);
    // SetValue sends no event, so the engine stays untouched until a real slider event arrives.
    page->m_attackSlider->SetValue(11);
    page->m_decaySlider->SetValue(22);
    page->m_sustainSlider->SetValue(3333);
    page->m_modSlider->SetValue(44);
    EXPECT_EQ(DADSR_dcoout_data_as[3].attack_u64, 0u) << "no event yet";
    // Only the decay slider gets an event. The other three values reach the engine because the
    // handler reads every envelope slider.
    moveSlider(page->m_decaySlider, 23);
    EXPECT_EQ(DADSR_dcoout_data_as[3].attack_u64, 11u);
    EXPECT_EQ(DADSR_dcoout_data_as[3].decay_u64, 23u);
    EXPECT_EQ(DADSR_dcoout_data_as[3].sustain_u16, 3333);
    EXPECT_EQ(DADSR_dcoout_data_as[3].amount_u8, 44);
}

TEST_F(WaveGenPagesTest, ModelAlgorithmAndFeedbackGoIntoTheEngine)
{
    // Model index 5 selects FM synthesis in the engine.
    chooseRadio(model->m_modelRadio, 5);
    EXPECT_EQ(DCO_synmode_e, DCO_FM);
    // Every model from 0 to 5 is tried. Each slider event renders once, so the algorithm render
    // plus two feedback renders make three.
    for (int modelIndex = 0; modelIndex <= 5; ++modelIndex) {
        chooseRadio(model->m_modelRadio, modelIndex);
        unsigned long renders = gen->getRenderCount();
        moveSlider(model->m_fmAlgorithmSlider, 7);
        EXPECT_EQ(gen->getRenderCount(), renders + 1) << "also where the model does not use it: " << modelIndex;
        moveSlider(model->m_fmFeedbackSlider, 33);
        moveSlider(model->m_fmFeedbackSlider, 33);
        EXPECT_EQ(gen->getRenderCount(), renders + 3) << "a repeated value renders again: " << modelIndex;
    }
    // The loop ends on model 5, so the FM values and the enabled algorithm slider are the ones
    // that model shows.
    EXPECT_EQ(DCO_fm_algorithm_u8, 7);
    EXPECT_EQ(DCO_fm_feedback_u8, 33);
    EXPECT_TRUE(model->m_fmAlgorithmSlider->IsEnabled());
}

TEST_F(WaveGenPagesTest, IntervalModesDisableTheLengthSliderAndFixedLengthEnablesIt)
{
    moveSlider(model->m_sampleLengthSlider, 5000);
    EXPECT_EQ(gen->getSampleWords(), 5000u);
    // Mode 1 derives the length from oscillator 2's period. At 41667 Hz, note 36 lasts 637.05
    // samples, which gives 637 whole samples plus 2 words, or 639.
    chooseComboItem(model->m_lengthModeCombo, 1);
    EXPECT_FALSE(model->m_sampleLengthSlider->IsEnabled());
    EXPECT_EQ(gen->getLengthMode(), 1u);
    // Note 36 at 41667 Hz: a period of 637.05 samples, 637 + 2 words.
    EXPECT_EQ(gen->getSampleWords(), 639u);
    chooseComboItem(model->m_lengthModeCombo, 3);
    // Mode 3 takes four whole periods without the two extra words: 637 * 4 = 2548.
    EXPECT_EQ(gen->getSampleWords(), 637u * 4);
    chooseComboItem(model->m_lengthModeCombo, 0);
    EXPECT_TRUE(model->m_sampleLengthSlider->IsEnabled());
    // The slider was disabled rather than overwritten, so returning to fixed length brings its
    // 5000 back.
    EXPECT_EQ(model->m_sampleLengthSlider->GetValue(), 5000) << "the slider keeps its own value";
    EXPECT_EQ(gen->getSampleWords(), 5000u) << "fixed length renders what the slider shows";
}

TEST_F(WaveGenPagesTest, TextTypedIntoTheLengthModeBoxChangesNothing)
{
    const unsigned long renders = gen->getRenderCount();
    // Typing text makes no selection, so the mode, the slider state and the render count all stay
    // as they were.
    guitest::typeIntoCombo(model->m_lengthModeCombo, "DCO2 interval");
    EXPECT_EQ(gen->getLengthMode(), 0u);
    EXPECT_TRUE(model->m_sampleLengthSlider->IsEnabled());
    EXPECT_EQ(gen->getRenderCount(), renders);
}

TEST_F(WaveGenPagesTest, TheRateRadioMovesTheEngineRateAndTheBand)
{
    // The page's rate index and the engine's rate in Hz move together: index 0 gives 15625 Hz and
    // index 2 gives 41667 Hz.
    chooseRadio(model->m_sampleRateRadio, 0);
    EXPECT_EQ(gen->getSampleRate(), 0u);
    EXPECT_EQ(wavegen_sample_rate, 15625);
    chooseRadio(model->m_sampleRateRadio, 2);
    EXPECT_EQ(wavegen_sample_rate, 41667);
}

// Without a settings file the pages show what the engine holds, so shaping an envelope
// does not silence the oscillator.
TEST_F(WaveGenPagesTest, WithoutASettingsFileThePagesShowTheEngine)
{
    DCOSet* first = gen->getDCOSet(0);
    // With no settings file, each control starts from the engine's own value rather than from the
    // layout's default.
    EXPECT_EQ(first->m_sustainSlider->GetValue(), 32767);
    EXPECT_EQ(first->m_modSlider->GetValue(), 127);
    EXPECT_EQ(first->m_volumeSlider->GetValue(), 127);
    EXPECT_EQ(first->m_frequencySlider->GetValue(), 1000);
    EXPECT_EQ(first->m_waveRadio->GetSelection(), 0);
    EXPECT_EQ(first->m_modWaveRadio->GetSelection(), 0) << "the engine's saw, not the layout's noise";
    EXPECT_EQ(gen->getDCOSet(1)->m_volumeSlider->GetValue(), 0);
    EXPECT_EQ(gen->getDCOSet(1)->m_sustainSlider->GetValue(), 32767);
    EXPECT_EQ(model->m_fmFeedbackSlider->GetValue(), 127);
    EXPECT_EQ(model->m_modelRadio->GetSelection(), 4);
    EXPECT_EQ(model->m_sampleLengthSlider->GetValue(), 1023) << "its minimum, for 1000 words";
    EXPECT_EQ(model->m_lengthModeCombo->GetSelection(), 0);
    EXPECT_EQ(model->m_sampleRateRadio->GetSelection(), 2);

    // An attack event writes all four envelope values from the sliders. Since those sliders
    // already show the engine's full sustain and amount, the oscillator stays audible.
    moveSlider(first->m_attackSlider, 20);
    EXPECT_EQ(DADSR_dcoout_data_as[0].sustain_u16, 32767);
    EXPECT_EQ(DADSR_dcoout_data_as[0].amount_u8, 127);
    EXPECT_TRUE(audible());
}

TEST_F(WaveGenPagesTest, ShowingTheEngineWritesNothingAndRendersNothing)
{
    const Settings before = EngineSettings::capture();
    const unsigned long renders = gen->getRenderCount();
    // Refreshing the page and choosing page values directly only changes what the page shows. The
    // engine snapshot and the render count stay the same.
    gen->updateGUI();
    model->setLengthMode(2);
    model->setSampleRate(0);
    EXPECT_TRUE(EngineSettings::capture() == before);
    EXPECT_EQ(gen->getRenderCount(), renders);
    // Length mode 2 still disables the length slider on the page, but the generator's own mode
    // stays 0.
    EXPECT_FALSE(model->m_sampleLengthSlider->IsEnabled());
    EXPECT_EQ(gen->getLengthMode(), 0u) << "the page's selection only";
}

} // namespace
