#pragma once

class Ziduz2000;

// Copying one map onto another: the 22-byte scaling record always, and within one half of
// the maps, when asked, where that half's eight sounds sit on the keyboard (their high
// key and transpose entries of the source map, relative mix left alone).
namespace MapCopy {

// Source and destination 0..15. The stored bytes of the source map become the
// destination's, the image is decoded, the sound mappings are copied when
// `withSoundMappings` and both maps lie in one half, and the image is encoded again.
// False, with nothing changed, for a map out of range.
bool copy(Ziduz2000& image, unsigned source, unsigned destination, bool withSoundMappings);

} // namespace MapCopy
