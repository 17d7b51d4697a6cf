// Feeds arbitrary bytes to the wave generator settings block's reader as what a read of
// the configuration file delivered (any length, the block cut anywhere): the whole fields
// come from the bytes and every other field keeps its value; what is written from the
// result reads back to the same settings and writes again to the same bytes. The engine
// then plays what was read: whatever the block holds, a short sample renders in bounded
// time with every word in 12 bits.
#include "core/files/wavegensettings.h"
#include "core/image/ziduz2000.h"
#include "fuzzcheck.h"
#include "synth/dco.h"
#include "synth/enginesettings.h"
#include "synth/synthengine.h"
#include "synth/waverenderer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
constexpr uint32_t kRenderedWords = 256;
constexpr uint16_t kLargestWord = 4095;

// The settings loaded as the wave generator loads them, then one sample in the FM model
// (the block's algorithm) and one in the block's own model, or "Additive" where that is FM.
void renderEachModel(const WaveGenSettings::Settings& settings)
{
    static WaveRenderer renderer;
    static std::vector<uint16_t> buffer(WaveRenderer::kBufferWords);
    wavegen_sample_rate = static_cast<uint16_t>(Ziduz2000::rateInHz(static_cast<int>(settings.sampleRate)));
    SYNENG_vInit();
    EngineSettings::apply(settings);
    DCO_vUpdateRuntime();
    const DCO_synmode_t stored = DCO_synmode_e;
    for (const DCO_synmode_t model : {DCO_FM, stored == DCO_FM ? DCO_ADDITIVE : stored}) {
        DCO_synmode_e = model;
        const uint32_t words = renderer.render(buffer.data(), kRenderedWords, WaveRenderer::LENGTH_FIXED, settings.note);
        check(words == kRenderedWords);
        check(std::all_of(buffer.begin(), buffer.begin() + words, [](uint16_t word) { return word <= kLargestWord; }));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace WaveGenSettings;
    const Settings current = defaultSettings();
    const std::size_t count = std::min(size, kBlockSize);
    const Settings read = readOver(current, data, count);

    const Block written = encode(read);
    check(decode(written) == read);
    check(encode(decode(written)) == written);

    // Up to the last whole field the written block holds the bytes read, padding aside;
    // from there on it is the current settings' block.
    const std::size_t whole = wholeFieldLength(count);
    const Block before = encode(current);
    Block raw{};
    std::copy(data, data + whole, raw.begin());
    const Block fromBytes = encode(decode(raw));
    for (std::size_t i = 0; i < kBlockSize; ++i)
        check(written[i] == (i < whole ? fromBytes[i] : before[i]));

    renderEachModel(read);
    return 0;
}
