// The .p2k loader on arbitrary bytes: it must reject what is not a complete data file
// without touching the image, and lay out whatever a complete one holds without reading
// or writing outside its buffers.
//
// Every input goes in as it is. One shorter than a whole data file also goes in laid over
// the file of an empty image, so that a run from an empty corpus, which seldom grows an
// input to the 8 KB of records, still reaches the records, counts, words and names.
#include "core/image/ziduz2000.h"
#include "fuzzcheck.h"
#include "quietimage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace {

std::vector<uint8_t> emptyImageFile()
{
    QuietImage blank;
    char path[] = "/tmp/karvenna-fuzz-p2k-XXXXXX";
    const int fd = mkstemp(path);
    check(fd >= 0);
    close(fd);
    check(blank.image.save(path));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path);
    return bytes;
}

void loadAndCheck(Ziduz2000& image, const uint8_t* data, size_t size)
{
    if (!image.loadFromBytes(data, size))
        return;
    // Everything the pages read right after a load.
    for (unsigned char slot = 0; slot < Ziduz2000::kSlots; ++slot) {
        check(image.getSampleWords(slot) <= Ziduz2000::kSlotWords);
        const unsigned short* words = image.getSampleData(slot);
        for (uint32_t i = 0; i < image.m_sample_length_words_au32[slot]; ++i)
            check(words[i] <= Ziduz2000::kMaxWord);
        check(image.getSampleName(slot)[Ziduz2000::kMaxNameChars] == '\0');
    }
    for (const auto& sound : image.m_soundparam_au8)
        for (unsigned char nibble : sound)
            check(nibble < 0x80);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietImage target;
    static const std::vector<uint8_t> empty = emptyImageFile();
    loadAndCheck(target.image, data, size);
    if (size < empty.size()) {
        std::vector<uint8_t> laidOver = empty;
        std::copy(data, data + size, laidOver.begin());
        loadAndCheck(target.image, laidOver.data(), laidOver.size());
    }
    return 0;
}
