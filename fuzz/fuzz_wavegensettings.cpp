// Feeds arbitrary bytes to the wave generator settings block's reader as what a read of
// the configuration file delivered (any length, the block cut anywhere): the whole fields
// come from the bytes and every other field keeps its value; what is written from the
// result reads back to the same settings and writes again to the same bytes.
#include "core/files/wavegensettings.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace WaveGenSettings;
    const Settings current = defaultSettings();
    const std::size_t count = std::min(size, kBlockSize);
    const Settings read = readOver(current, data, count);

    const Block written = encode(read);
    check(decode(written) == read);
    check(encode(decode(written)) == written);

    // Up to the last whole field the written block holds the bytes read, padding aside;
    // from there on it is the current settings' block.
    const std::size_t whole = wholeFieldLength(count);
    const Block before = encode(current);
    Block raw{};
    std::copy(data, data + whole, raw.begin());
    const Block fromBytes = encode(decode(raw));
    for (std::size_t i = 0; i < kBlockSize; ++i)
        check(written[i] == (i < whole ? fromBytes[i] : before[i]));
    return 0;
}
