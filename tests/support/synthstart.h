#pragma once
// The synthesis engine as a freshly started program holds it: every runtime record and
// carried memory zero, the noise generator at its first seed, then the engine's own
// initialisation. Tests start from here so that one test's render does not colour the
// next (noise, LFO phases and feedback memories carry over between renders).
#include "synth/dadsr.h"
#include "synth/dco.h"
#include "synth/synthengine.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>
#include <cstdint>

namespace synthtest {

inline void clearRuntime()
{
    auto clear = [](auto& array) { std::fill(std::begin(array), std::end(array), std::remove_reference_t<decltype(array[0])>{}); };
    clear(DCO_dco_rt_as);
    clear(DCO_volmod_rt_as);
    clear(DCO_pwmmod_rt_as);
    clear(DCO_freqmod_rt_as);
    DCO_cutoffmod_dco_rt_s = DCO_rt_t{};
    DCO_resomod_dco_rt_s = DCO_rt_t{};
    clear(DADSR_dcoout_rt_as);
    clear(DADSR_pwmmod_rt_as);
    clear(DADSR_freqmod_rt_as);
    DADSR_filtmod_rt_s = DADSR_rt_t{};
    DADSR_resmod_rt_s = DADSR_rt_t{};
    DADSR_vcamod_rt_s = DADSR_rt_t{};
    clear(SYNENG_buf_au32);
}

// The engine at program start, running at `rate` Hz.
inline void startEngine(uint16_t rate = SYNENG_DEFAULT_RATE)
{
    clearRuntime();
    randSeed = DCO_RAND_SEED_AT_START;
    wavegen_sample_rate = rate;
    SYNENG_vInit();
}

// Every model, and in the FM model every algorithm.
struct ModelCase {
    std::string name;
    DCO_synmode_t model;
    uint8_t algorithm;
};

inline std::vector<ModelCase> everyModelAndAlgorithm()
{
    std::vector<ModelCase> all = {{"12 Ring mod", DCO_RING_12, 0},
                                  {"1234 Ring mod", DCO_RING_1234, 0},
                                  {"12 XOR", DCO_XOR_12, 0},
                                  {"1234 XOR", DCO_XOR_1234, 0},
                                  {"Additive", DCO_ADDITIVE, 0}};
    for (uint8_t algorithm = 0; algorithm <= 13; ++algorithm)
        all.push_back({"FM algorithm " + std::to_string(algorithm), DCO_FM, algorithm});
    return all;
}

inline void selectModel(const ModelCase& c)
{
    DCO_synmode_e = c.model;
    DCO_fm_algorithm_u8 = c.algorithm;
}

// The heaviest voice the pages allow: four sines at volume 127 with sub-oscillators at
// 64, each with a 10 Hz sine volume LFO at depth 127.
inline void heaviestVoice()
{
    for (int i = 0; i < 4; ++i) {
        DCO_dco_set_as[i].waveform_e = DCO_SINE;
        DCO_dco_set_as[i].level_u8 = 127;
        DCO_dco_set_as[i].sub_level_u8 = 64;
        DCO_volmod_set_as[i].waveform_e = DCO_SINE;
        DCO_volmod_set_as[i].level_u8 = 127;
        DCO_volmod_set_as[i].freq_mHz_u32 = 10000;
    }
    DCO_vUpdateRuntime();
}

} // namespace synthtest
