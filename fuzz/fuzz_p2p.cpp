// The .p2p loader on arbitrary bytes: fewer than 94 bytes change no preset at all;
// anything longer becomes the current preset's record, reserved bytes included, its
// stored pairs made canonical, and every other preset stays as it was.
#include "core/files/bytesource.h"
#include "core/files/presetfile.h"
#include "core/image/ziduz2000.h"
#include "fuzzcheck.h"
#include "quietimage.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietImage target;
    Ziduz2000& image = target.image;
    const unsigned current = size > 1 ? data[1] % Ziduz2000::kPresets : 0;

    unsigned char stored[Ziduz2000::kPresets][Ziduz2000::kPresetParamBytes];
    std::memcpy(stored, image.m_presetparam_au8, sizeof stored);
    MemoryByteSource source(data, size);
    PresetFile::Pairs pairs{};
    if (!PresetFile::read(source, pairs)) {
        check(size < PresetFile::kBytes);
        check(std::memcmp(stored, image.m_presetparam_au8, sizeof stored) == 0);
        return 0;
    }
    check(PresetFile::apply(image, current, pairs));
    const PresetRecord& record = image.m_preset_ast[current];
    for (std::size_t k = 0; k < PresetRecord::kSize; ++k) {
        check(record[k] == NibblePair::decode(data + 2 * k));
        unsigned char canonical[2];
        NibblePair::encode(record[k], canonical);
        check(std::memcmp(canonical, &image.m_presetparam_au8[current][2 * k], 2) == 0);
    }
    for (unsigned preset = 0; preset < Ziduz2000::kPresets; ++preset)
        check(preset == current ||
              std::memcmp(stored[preset], image.m_presetparam_au8[preset], Ziduz2000::kPresetParamBytes) == 0);
    return 0;
}
