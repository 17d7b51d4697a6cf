/*
 * Moves one preset's record bytes between the image and a .p2p file through RecordFile, and copies
 * one preset's stored bytes onto another inside the image. Every entry checks its preset indices
 * before touching anything.
 */
#include "core/files/presetfile.h"

#include "core/files/recordfile.h"
#include "core/image/ziduz2000.h"

#include <cstring>

static_assert(PresetFile::kBytes == Ziduz2000::kPresetParamBytes);

namespace PresetFile {

bool read(ByteSource& source, Pairs& pairs)
{
    return RecordFile::read(source, pairs.data(), kBytes);
}

bool apply(Ziduz2000& image, unsigned preset, const Pairs& pairs)
{
    if (preset >= Ziduz2000::kPresets)
        return false;
    RecordFile::apply(image, image.m_presetparam_au8[preset], pairs.data(), kBytes);
    return true;
}

bool load(Ziduz2000& image, unsigned preset, const std::string& path)
{
    Pairs pairs{};
    return preset < Ziduz2000::kPresets && RecordFile::load(path, pairs.data(), kBytes) &&
           apply(image, preset, pairs);
}

bool save(const Ziduz2000& image, unsigned preset, const std::string& path)
{
    return preset < Ziduz2000::kPresets && RecordFile::save(path, image.m_presetparam_au8[preset], kBytes);
}

bool copy(Ziduz2000& image, unsigned from, unsigned to)
{
    if (from >= Ziduz2000::kPresets || to >= Ziduz2000::kPresets)
        return false;
    // memmove keeps from == to harmless. Unlike apply, copy only decodes the records and does not
    // lay sample memory out again.
    std::memmove(image.m_presetparam_au8[to], image.m_presetparam_au8[from], kBytes);
    image.updateStructsFromParamBytes();
    return true;
}

} // namespace PresetFile
