// The .p2k loader on arbitrary bytes: it must reject what is not a complete data file
// without touching the image, and lay out whatever a complete one holds without reading
// or writing outside its buffers.
#include "core/image/ziduz2000.h"
#include "quietimage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietImage target;
    Ziduz2000& image = target.image;

    if (!image.loadFromBytes(data, size))
        return 0;
    // Everything the pages read right after a load.
    for (unsigned char slot = 0; slot < Ziduz2000::kSlots; ++slot) {
        if (image.getSampleWords(slot) > Ziduz2000::kSlotWords)
            std::abort();
        const unsigned short* words = image.getSampleData(slot);
        for (uint32_t i = 0; i < image.m_sample_length_words_au32[slot]; ++i)
            if (words[i] > Ziduz2000::kMaxWord)
                std::abort();
        if (image.getSampleName(slot)[Ziduz2000::kMaxNameChars] != '\0')
            std::abort();
    }
    for (const auto& sound : image.m_soundparam_au8)
        for (unsigned char nibble : sound)
            if (nibble >= 0x80)
                std::abort();
    return 0;
}
