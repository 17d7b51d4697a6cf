// The .p2m loader on arbitrary bytes: fewer than 44 bytes change nothing; anything longer
// becomes the map's record, stored in canonical nibble pairs, whatever the bytes were.
#include "core/files/bytesource.h"
#include "core/files/mapfile.h"
#include "core/image/ziduz2000.h"
#include "quietimage.h"
#include "fuzzcheck.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietImage target;
    Ziduz2000& image = target.image;
    const unsigned map = size > 0 ? data[0] % Ziduz2000::kMaps : 0;

    unsigned char before[Ziduz2000::kMaps][Ziduz2000::kMapParamBytes];
    std::memcpy(before, image.m_mapparam_au8, sizeof before);
    MemoryByteSource source(data, size);
    MapFile::Pairs pairs{};
    if (!MapFile::read(source, pairs)) {
        check(size < MapFile::kBytes);
        check(std::memcmp(before, image.m_mapparam_au8, sizeof before) == 0);
        return 0;
    }
    check(MapFile::apply(image, map, pairs));
    for (std::size_t k = 0; k < MapRecord::kSize; ++k) {
        check(image.m_map_ast[map][k] == NibblePair::decode(data + 2 * k));
        check(image.m_mapparam_au8[map][2 * k] < 0x10 && (image.m_mapparam_au8[map][2 * k + 1] & 0x87) == 0);
    }
    for (unsigned other = 0; other < Ziduz2000::kMaps; ++other)
        if (other != map)
            check(std::memcmp(before[other], image.m_mapparam_au8[other], Ziduz2000::kMapParamBytes) == 0);
    return 0;
}
