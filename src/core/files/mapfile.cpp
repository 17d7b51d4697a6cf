/*
 * Moves one map's record bytes between the image and a .p2m file. The byte handling is left to
 * RecordFile, and each entry checks the map index against Ziduz2000::kMaps first.
 */
#include "core/files/mapfile.h"

#include "core/files/recordfile.h"
#include "core/image/ziduz2000.h"

static_assert(MapFile::kBytes == Ziduz2000::kMapParamBytes);

namespace MapFile {

bool read(ByteSource& source, Pairs& pairs)
{
    return RecordFile::read(source, pairs.data(), kBytes);
}

bool apply(Ziduz2000& image, unsigned map, const Pairs& pairs)
{
    if (map >= Ziduz2000::kMaps)
        return false;
    RecordFile::apply(image, image.m_mapparam_au8[map], pairs.data(), kBytes);
    return true;
}

bool load(Ziduz2000& image, unsigned map, const std::string& path)
{
    Pairs pairs{};
    // The index is checked before any file is opened, and the pairs are applied only once all 44
    // bytes were read.
    return map < Ziduz2000::kMaps && RecordFile::load(path, pairs.data(), kBytes) && apply(image, map, pairs);
}

bool save(const Ziduz2000& image, unsigned map, const std::string& path)
{
    return map < Ziduz2000::kMaps && RecordFile::save(path, image.m_mapparam_au8[map], kBytes);
}

} // namespace MapFile
