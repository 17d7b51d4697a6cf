// The synthesis engine against values worked out by hand, step by step from the engine's
// rules in single precision, for small voices: each model and each FM algorithm over its
// first samples, and one envelope through all its stages. A wrong level, weight, divisor
// or lost feedback memory changes at least one of these numbers.
#include "support/synthstart.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using synthtest::startEngine;

// Four rising saws of period 8 through full output envelopes, at phases 0, 2, 4 and 6,
// with distinct volumes so a level taken from the wrong oscillator shows. The modulation
// update retunes oscillator 4 after its wrap, which only matters after these samples.
void fourSaws(const uint8_t levels[4])
{
    for (int i = 0; i < 4; ++i) {
        DCO_dco_set_as[i].level_u8 = levels[i];
        DCO_dco_rt_as[i].period_f = 8.0f;
        DCO_dco_rt_as[i].next_period_f = 8.0f;
        DCO_dco_rt_as[i].phase_f = 2.0f * static_cast<float>(i);
        DADSR_dcoout_rt_as[i].output_f = 32767.0f;
    }
}

TEST(SynthWorkedValues, EveryModelAndFmAlgorithmGivesItsFirstSamples)
{
    constexpr uint8_t kTwoSounding[4] = {127, 96, 0, 0};
    constexpr uint8_t kFourSounding[4] = {127, 96, 64, 32};
    const struct {
        const char* name;
        DCO_synmode_t model;
        uint8_t algorithm;
        const uint8_t* levels;
        float samples[4];
    } cases[] = {
        {"12 Ring mod", DCO_RING_12, 0, kTwoSounding, {24384.7441f, 9144.93066f, 0.744163334f, -3047.81396f}},
        {"1234 Ring mod", DCO_RING_1234, 0, kFourSounding, {-0.0930119008f, 428.572693f, -0.0930119008f, 428.572693f}},
        {"12 XOR", DCO_XOR_12, 0, kTwoSounding, {-11776.0f, -22144.0f, -32512.0f, -10368.0f}},
        {"1234 XOR", DCO_XOR_1234, 0, kFourSounding, {-9217.0f, 29440.0f, -512.0f, 20734.0f}},
        {"Additive", DCO_ADDITIVE, 0, kFourSounding, {-40705.25f, -20289.873f, -16257.9961f, 4157.38086f}},
        {"FM 0", DCO_FM, 0, kFourSounding, {44730.5312f, -46627.1172f, -24323.7305f, 14362.6543f}},
        {"FM 1", DCO_FM, 1, kFourSounding, {87365.4609f, -100590.57f, -52839.5664f, 19292.4648f}},
        {"FM 2", DCO_FM, 2, kFourSounding, {56922.5312f, -46578.9336f, -30347.6406f, 5278.70117f}},
        {"FM 3", DCO_FM, 3, kFourSounding, {48826.5391f, -42579.418f, -36708.3398f, 1929.73633f}},
        {"FM 4", DCO_FM, 4, kFourSounding, {56923.1562f, -50674.1211f, -38539.1406f, -7008.61133f}},
        {"FM 5", DCO_FM, 5, kFourSounding, {87363.9688f, -85377.6406f, -22423.9648f, -117869.094f}},
        {"FM 6", DCO_FM, 6, kFourSounding, {24442.5371f, 75271.5f, -33686.5703f, -27096.9883f}},
        {"FM 7", DCO_FM, 7, kFourSounding, {54874.7812f, -48634.7773f, -24224.0273f, 15516.1777f}},
        {"FM 8", DCO_FM, 8, kFourSounding, {44730.5312f, 13374.5869f, -25740.5508f, -35739.0781f}},
        {"FM 9", DCO_FM, 9, kFourSounding, {105649.367f, -60972.5273f, -65033.4258f, 28432.7461f}},
        {"FM 10", DCO_FM, 10, kFourSounding, {97524.0938f, -81287.9375f, -65031.9375f, 16244.0938f}},
        {"FM 11", DCO_FM, 11, kFourSounding, {52794.2852f, -46643.6719f, -6917.90234f, 12885.4395f}},
        {"FM 12", DCO_FM, 12, kFourSounding, {87363.9688f, -92370.4531f, -27978.75f, 59309.3555f}},
        {"FM 13", DCO_FM, 13, kFourSounding, {113777.117f, -48780.6484f, -81290.4219f, 16239.877f}},
    };
    for (const auto& c : cases) {
        startEngine();
        DCO_synmode_e = c.model;
        DCO_fm_algorithm_u8 = c.algorithm;
        fourSaws(c.levels);
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(DCO_i32GetDCOsOutput(), c.samples[n]) << c.name << ", sample " << n;
    }
}

// Delay, attack and decay of one step each (16 ticks), sustain 8192, release of one step,
// at depth 100: the output after the given tick of each stage.
TEST(SynthWorkedValues, AnEnvelopeRunsThroughEveryStage)
{
    DADSR_data_t data{};
    data.delay_u64 = 1;
    data.attack_u64 = 1;
    data.decay_u64 = 1;
    data.sustain_u16 = 8192;
    data.release_u64 = 1;
    data.amount_u8 = 100;
    DADSR_rt_t rt{};
    const struct {
        int tick;
        DADSR_state_t state;
        float output;
    } held[] = {{16, DADSR_ATTACK, 0.0f},         {17, DADSR_ATTACK, 100.784325f}, {20, DADSR_ATTACK, 1612.54919f},
                {32, DADSR_DECAY, 25800.7871f},   {33, DADSR_DECAY, 23457.5742f},  {36, DADSR_DECAY, 17334.9902f},
                {40, DADSR_DECAY, 11287.9922f},   {48, DADSR_SUSTAIN, 6450.39355f}, {60, DADSR_SUSTAIN, 6450.39355f}},
      released[] = {{1, DADSR_RELEASE, 5669.2915f}, {4, DADSR_RELEASE, 3628.34644f}, {8, DADSR_RELEASE, 1612.59839f},
                    {16, DADSR_RELEASE, 0.0f},      {17, DADSR_OFF, 0.0f}};
    DADSRH_vKeyOnEvent(&data, &rt);
    int tick = 0;
    for (const auto& row : held) {
        while (tick < row.tick) {
            DADSRH_vHandlerDADSR(&data, &rt);
            ++tick;
        }
        EXPECT_EQ(rt.state_e, row.state) << "tick " << row.tick;
        EXPECT_EQ(rt.output_f, row.output) << "tick " << row.tick;
    }
    DADSRH_vKeyOffEvent(&rt);
    tick = 0;
    for (const auto& row : released) {
        while (tick < row.tick) {
            DADSRH_vHandlerDADSR(&data, &rt);
            ++tick;
        }
        EXPECT_EQ(rt.state_e, row.state) << "tick " << row.tick << " after key-off";
        EXPECT_EQ(rt.output_f, row.output) << "tick " << row.tick << " after key-off";
    }
}

} // namespace
