#include "core/import/sampleimportfile.h"

#include "core/files/bytesource.h"

#include <cstring>

namespace SampleImportFile {

// A RIFF file starts "RIFF", the 32-bit size of what follows, then its 4-byte form type.
Kind kindByContent(const std::string& path)
{
    FileByteSource file;
    char id[4];
    if (!file.open(path.c_str()) || !file.readId(0, id) || std::memcmp(id, "RIFF", 4) != 0 || !file.readId(8, id))
        return Kind::Unknown;
    if (std::memcmp(id, "WAVE", 4) == 0)
        return Kind::Wave;
    if (std::memcmp(id, "sfbk", 4) == 0)
        return Kind::SoundFont;
    return Kind::Unknown;
}

} // namespace SampleImportFile
