// The .p2s loader on arbitrary bytes: a file that is not a whole sound file changes
// nothing; a whole one replaces only its sound's record, words and name, with every word
// kept to 12 bits, the name within its field and the records in canonical nibble pairs.
#include "core/files/bytesource.h"
#include "core/files/soundfile.h"
#include "core/image/ziduz2000.h"
#include "fuzzcheck.h"
#include "quietimage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietImage target;
    Ziduz2000& image = target.image;
    const unsigned char sound = size > 0 ? data[size - 1] % Ziduz2000::kSounds : 0;

    unsigned char before[Ziduz2000::kSounds][Ziduz2000::kSoundParamBytes];
    std::memcpy(before, image.m_soundparam_au8, sizeof before);
    MemoryByteSource source(data, size);
    SoundFile::Contents contents;
    if (!SoundFile::read(source, contents)) {
        // Refused only when the bytes end before the name that the count places.
        uint64_t count = 0;
        if (size >= SoundFile::kWordsOffset)
            for (int i = 3; i >= 0; --i)
                count = count << 8 | data[SoundFile::kCountOffset + i];
        check(size < SoundFile::kFixedBytes + 2 * count);
        check(std::memcmp(before, image.m_soundparam_au8, sizeof before) == 0);
        return 0;
    }
    check(contents.words.size() <= Ziduz2000::kSlotWords);
    check(contents.name.size() <= Ziduz2000::kMaxNameChars);
    check(std::all_of(contents.words.begin(), contents.words.end(), [](uint16_t w) { return w <= 4095; }));
    SoundFile::apply(image, sound, contents, nullptr);
    const uint16_t* slot = image.getSampleData(sound);
    check(std::equal(contents.words.begin(), contents.words.end(), slot));
    check(strnlen(image.getSampleName(sound), Ziduz2000::kNameBytes) <= Ziduz2000::kMaxNameChars);
    for (unsigned s = 0; s < Ziduz2000::kSounds; ++s)
        for (std::size_t k = 0; k < Ziduz2000::kSoundParamBytes; k += 2)
            check(image.m_soundparam_au8[s][k] < 0x10 && (image.m_soundparam_au8[s][k + 1] & 0x87) == 0);
    return 0;
}
