// Feeds arbitrary bytes to the WAV reader, then writes what it read and reads that back:
// the reader must stay inside the input, produce only 12-bit words within its limits,
// and the writer's file must read back to the same words.
#include "core/base/logger.h"
#include "core/files/wave.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Logger logger;
    logger.setSink([](const char*) {});
    const auto mode = static_cast<Wave::channel_mode_te>(size % 3);

    Wave reader(&logger);
    reader.loadFromMemory(data, size, mode, "fuzz.wav");
    const uint32_t count = reader.getSampleWords();
    check(count <= Wave::kMaxFrames);
    const uint16_t* words = reader.getSampleData();
    if (words) {
        for (uint32_t i = 0; i < count + Wave::kSpareWords; ++i)
            check(words[i] <= 4095 && (i < count || words[i] == 2048));
    }

    Wave writer(words, count, reader.getSampleRate());
    writer.setLoopStart(reader.getLoopStart());
    writer.setLoopEnd(reader.getLoopEnd());
    writer.setLoopType(reader.getLoopMode());
    Wave again(&logger);
    const auto& image = writer.getFileImage();
    again.loadFromMemory(image.data(), image.size(), Wave::CHANNEL_BOTH, "again.wav");
    check(again.getSampleWords() == count);
    for (uint32_t i = 0; i < count; ++i)
        check(again.getSampleData()[i] == words[i]);
    return 0;
}
