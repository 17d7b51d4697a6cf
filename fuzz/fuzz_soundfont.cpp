// Feeds arbitrary bytes to the SoundFont reader: it must stay inside the input, list only
// 12-bit words, and never hold more words than its budget allows for the input's size.
#include "core/files/soundfont.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SoundFont font;
    font.loadFromMemory(data, size);
    uint64_t total = 0;
    for (const SoundFontSample& sample : font.getSampleList()) {
        check(sample.getLength() > 0);
        const uint16_t* words = sample.getSampleData();
        for (uint32_t i = 0; i < sample.getLength(); ++i)
            check(words[i] <= 4095);
        check(sample.getNameText().size() <= SoundFontSample::kNameBytes);
        total += sample.getLength();
    }
    check(total <= SoundFont::kWordBudgetFactor * (size / 2));
    return 0;
}
