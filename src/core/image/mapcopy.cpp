/*
 * Copies one map's stored scaling bytes onto another in a Ziduz2000 image. For two maps of one
 * half it can also copy that half's sound mappings. The byte copy must be decoded before the sound
 * edits, which go into the decoded structs. Those edits must then be encoded back, or the stored
 * bytes would lose them.
 */
#include "core/image/mapcopy.h"

#include "core/image/mapscaling.h"
#include "core/image/ziduz2000.h"

#include <cstring>

namespace MapCopy {

bool copy(Ziduz2000& image, unsigned source, unsigned destination, bool withSoundMappings)
{
    // A destination from outside the sixteen maps would write past them.
    if (source >= Ziduz2000::kMaps || destination >= Ziduz2000::kMaps)
        return false;
    // memmove also covers a source equal to the destination, where the copy changes nothing.
    std::memmove(image.m_mapparam_au8[destination], image.m_mapparam_au8[source], Ziduz2000::kMapParamBytes);
    image.updateStructsFromParamBytes();
    if (withSoundMappings && MapScaling::sameHalf(source, destination)) {
        const unsigned from = MapScaling::slotInHalf(source);
        const unsigned to = MapScaling::slotInHalf(destination);
        const unsigned first = MapScaling::firstSoundOfHalf(source);
        // Only the eight sounds of the source's half carry entries for these two slots.
        for (unsigned s = first; s < first + MapScaling::kMapsPerHalf; ++s) {
            SoundRecord& sound = image.m_sound_ast[s];
            sound.hiKeyMap(to) = sound.hiKeyMap(from);
            sound.transposeMap(to) = sound.transposeMap(from);
        }
    }
    // Without this step the stored bytes would keep the old mappings while the structs held the
    // new ones.
    image.updateParamBytesFromStruct();
    return true;
}

} // namespace MapCopy
