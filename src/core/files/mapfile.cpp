#include "core/files/mapfile.h"

#include "core/files/atomicfile.h"
#include "core/files/bytesource.h"
#include "core/image/ziduz2000.h"

#include <cstring>

static_assert(MapFile::kBytes == Ziduz2000::kMapParamBytes);

namespace MapFile {

bool read(ByteSource& source, Pairs& pairs)
{
    return source.holds(0, kBytes) && source.read(0, pairs.data(), kBytes);
}

bool apply(Ziduz2000& image, unsigned map, const Pairs& pairs)
{
    if (map >= Ziduz2000::kMaps)
        return false;
    std::memcpy(image.m_mapparam_au8[map], pairs.data(), kBytes);
    image.updateStructsFromParamBytes();
    image.remapMemory();
    return true;
}

bool load(Ziduz2000& image, unsigned map, const std::string& path)
{
    FileByteSource source;
    Pairs pairs{};
    return map < Ziduz2000::kMaps && source.open(path.c_str()) && read(source, pairs) && apply(image, map, pairs);
}

bool save(const Ziduz2000& image, unsigned map, const std::string& path)
{
    if (map >= Ziduz2000::kMaps)
        return false;
    AtomicFileWriter writer(path);
    return writer.write(image.m_mapparam_au8[map], kBytes) && writer.commit();
}

} // namespace MapFile
