/*
 * Holds the shared read, load, save and apply steps of the fixed-length record files. The preset
 * and map files pass in their own byte counts.
 */
#include "core/files/recordfile.h"

#include "core/files/atomicfile.h"
#include "core/files/bytesource.h"
#include "core/image/ziduz2000.h"

#include <cstring>

namespace RecordFile {

bool read(ByteSource& source, unsigned char* pairs, std::size_t count)
{
    // The explicit holds check makes a short source fail before any byte is copied into pairs.
    return source.holds(0, count) && source.read(0, pairs, count);
}

bool load(const std::string& path, unsigned char* pairs, std::size_t count)
{
    FileByteSource source;
    return source.open(path.c_str()) && read(source, pairs, count);
}

bool save(const std::string& path, const unsigned char* pairs, std::size_t count)
{
    AtomicFileWriter writer(path);
    return writer.write(pairs, count) && writer.commit();
}

void apply(Ziduz2000& image, unsigned char* stored, const unsigned char* pairs, std::size_t count)
{
    // The stored bytes must be in place before decoding. The memory layout is redone only after
    // the structs reflect them.
    std::memmove(stored, pairs, count);
    image.updateStructsFromParamBytes();
    image.remapMemory();
}

} // namespace RecordFile
