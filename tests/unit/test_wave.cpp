/*
 * Checks Wave in both directions: the writer turns 12-bit words, a sample rate and a loop into a
 * RIFF WAVE image, and the reader turns such images back into 12-bit words centred on 2048. The
 * images come from memory or disk. The writer tests compare exact bytes and the saved file. The
 * reader tests build files with the RiffBuilder helpers, convert single frames, place and pad
 * chunks, and cut or corrupt files. They then check the word counts, the silent spare words after
 * the sample and the logged messages.
 */
#include "core/files/atomicfile.h"
#include "core/base/logger.h"
#include "core/files/wave.h"
#include "support/logcapture.h"
#include "support/riffbuilder.h"
#include "support/tempdir.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Reads the little-endian 32-bit field that starts at byte at. The top byte is widened to uint32_t
// before its 24-bit shift, so it lands in bit 31 without passing through a signed int.
uint32_t u32At(const Bytes& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Copies getSampleWords() words from the sample data, or returns an empty vector when the data
// pointer is null. The spare words behind the sample are left out, so comparisons see only the
// sample itself.
std::vector<uint16_t> wordsOf(const Wave& wave)
{
    const uint16_t* data = wave.getSampleData();
    return data ? std::vector<uint16_t>(data, data + wave.getSampleWords()) : std::vector<uint16_t>();
}

// Loads an in-memory image under the name test.wav, which is why logged messages read
// Wave::load(test.wav). The default mode averages the two channels.
Wave readBytes(const Bytes& file, Wave::channel_mode_te mode = Wave::CHANNEL_BOTH, Logger* logger = nullptr)
{
    Wave wave(logger);
    wave.loadFromMemory(file.data(), file.size(), mode, "test.wav");
    return wave;
}

} // namespace

// ----------------------------------------------------------------------------------------
// Writer

TEST(WaveWriter, BuildsTheHeaderAndSamplesOfAMonoFile)
{
    const uint16_t words[] = {0, 2048, 4095};
    Wave wave(words, 3, 31250);
    // Words map to signed 16-bit samples as (w - 2048) * 16: 0 gives 0x8000, 2048 gives 0, and
    // 4095 gives 2047 * 16 = 0x7FF0. The RIFF size 42 is 36 header bytes plus 6 data bytes. 0x7A12
    // is the rate 31250, and 0xF424 is 62500 bytes per second at two bytes a frame.
    const Bytes expected = {'R', 'I', 'F', 'F', 42, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                            1, 0, 1, 0, 0x12, 0x7A, 0, 0, 0x24, 0xF4, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a',
                            6, 0, 0, 0, 0x00, 0x80, 0x00, 0x00, 0xF0, 0x7F};
    EXPECT_EQ(wave.getFileImage(), expected);
}

// One writer case: the loop mode set, the expected image length and RIFF size field, and the loop
// type code expected in the sampler chunk.
struct WriterLoopCase {
    Wave::loop_mode_te mode;
    std::size_t length;
    uint32_t riffSize;
    int samplerType; // -1: no sampler chunk
};

TEST(WaveWriter, AppendsASamplerChunkOnlyForALoop)
{
    // The 50 bytes of a plain mono file of three words grow to 118 with a sampler chunk, which
    // adds 8 header bytes and a 60-byte body. The RIFF size is the length minus 8. Forward,
    // back-and-forth and reverse write types 0, 1 and 2; a mode outside the enum writes no chunk
    // at all.
    const WriterLoopCase cases[] = {
        {Wave::LOOP_NONE, 50, 42, -1},
        {Wave::LOOP_FORWARD, 118, 110, 0},
        {Wave::LOOP_REVERSE, 118, 110, 2},
        {Wave::LOOP_BACK_AND_FORTH, 118, 110, 1},
        {static_cast<Wave::loop_mode_te>(7), 50, 42, -1},
    };
    const uint16_t words[] = {0, 2048, 4095};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Wave wave(words, 3, 31250);
        wave.setLoopStart(1);
        wave.setLoopEnd(2);
        wave.setLoopType(c.mode);
        const Bytes& image = wave.getFileImage();
        ASSERT_EQ(image.size(), c.length);
        EXPECT_EQ(u32At(image, 4), c.riffSize);
        if (c.samplerType < 0)
            continue;
        // The sampler chunk starts right after the 6 data bytes, at offset 50. From there, +36 is
        // the loop count, +44 the cue point ID, +48 the loop type, and +52 and +56 the start and
        // end set above.
        EXPECT_EQ(std::string(image.begin() + 50, image.begin() + 54), "smpl");
        EXPECT_EQ(u32At(image, 54), 60u);
        EXPECT_EQ(u32At(image, 50 + 36), 1u); // one loop
        EXPECT_EQ(u32At(image, 50 + 44), 1u); // cue point ID
        EXPECT_EQ(u32At(image, 50 + 48), static_cast<uint32_t>(c.samplerType));
        EXPECT_EQ(u32At(image, 50 + 52), 1u);
        EXPECT_EQ(u32At(image, 50 + 56), 2u);
    }
}

TEST(WaveWriter, TakesWordsAbove4095As4095)
{
    // Words above 4095 are clamped, not wrapped, so 4096 and 65535 both write the sample of 4095,
    // 0x7FF0, from the first data offset 44 on.
    const uint16_t words[] = {4096, 65535};
    Wave wave(words, 2, 15625);
    const Bytes& image = wave.getFileImage();
    EXPECT_EQ(image[44] | (image[45] << 8), 0x7FF0);
    EXPECT_EQ(image[46] | (image[47] << 8), 0x7FF0);
}

TEST(WaveWriter, RoundTripsWordsAndEveryLoopMode)
{
    // Every seventh word from 0 to 4088, plus 4095, so both ends of the range and many values in
    // between must survive the 16-bit round trip.
    std::vector<uint16_t> words;
    for (uint16_t w = 0; w < 4096; w += 7)
        words.push_back(w);
    words.push_back(4095);
    for (auto mode : {Wave::LOOP_FORWARD, Wave::LOOP_REVERSE, Wave::LOOP_BACK_AND_FORTH, Wave::LOOP_NONE}) {
        SCOPED_TRACE(mode);
        Wave writer(words.data(), static_cast<uint32_t>(words.size()), 41667);
        writer.setLoopStart(10);
        writer.setLoopEnd(500);
        writer.setLoopType(mode);
        Wave reader = readBytes(writer.getFileImage());
        EXPECT_EQ(wordsOf(reader), words);
        EXPECT_EQ(reader.getSampleRate(), 41667u);
        EXPECT_EQ(reader.getLoopMode(), mode);
        // Without a loop the writer adds no sampler chunk, so the reader falls back to start 0 and
        // to the frame count as end.
        EXPECT_EQ(reader.getLoopStart(), mode == Wave::LOOP_NONE ? 0u : 10u);
        EXPECT_EQ(reader.getLoopEnd(), mode == Wave::LOOP_NONE ? words.size() : 500u);
    }
}

TEST(WaveWriter, SavesAtomicallyAndKeepsTheOldFileWhenAWriteFails)
{
    TempDir dir{"karvenna-wave"};
    const std::string path = dir.file("out.wav");
    const uint16_t words[] = {1, 2, 3, 4};
    Wave first(words, 4, 31250);
    ASSERT_TRUE(first.save(path.c_str()));
    EXPECT_EQ(readFileBytes(path), first.getFileImage());

    Wave second(words, 2, 15625);
    // Makes the atomic writer fail after 20 bytes, inside the header. It is set back to -1 before
    // any expectation runs, so the injected failure covers only this one save.
    AtomicFileWriter::failAfterBytes(20);
    const bool saved = second.save(path.c_str());
    AtomicFileWriter::failAfterBytes(-1);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(second.getSaveError().empty());
    // The failed save leaves the first file byte for byte and no temporary file beside it, so the
    // directory holds exactly one entry.
    EXPECT_EQ(readFileBytes(path), first.getFileImage());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1) << "temporary left behind";

    // A path into a folder that does not exist cannot be saved either.
    EXPECT_FALSE(second.save(dir.file("missing/out.wav").c_str()));
}

// ----------------------------------------------------------------------------------------
// Reader: conversion

struct ConversionCase {
    const char* what;
    uint16_t channels;
    uint16_t bits;
    Wave::channel_mode_te mode;
    Bytes frame;
    uint16_t word;
};

TEST(WaveReader, ConvertsOneFrameToATwelveBitWord)
{
    const auto both = Wave::CHANNEL_BOTH, left = Wave::CHANNEL_LEFT, right = Wave::CHANNEL_RIGHT;
    // 8-bit samples are unsigned and shift left by 4, so 255 gives 4080. 16-bit samples are
    // signed, shift arithmetically right by 4 and add 2048: -1 gives 2047, 100 gives 2054 and -301
    // gives -19 + 2048 = 2029. Stereo averages floor before the shift: (100 - 301) / 2 floors to
    // -101, and -101 >> 4 is -7, giving 2041. 24-bit keeps only its top 16 bits, so 0x007FFF
    // becomes 127 and then 2055, and averaging comes after that drop.
    const ConversionCase cases[] = {
        {"8-bit silence", 1, 8, both, {128}, 2048},
        {"8-bit lowest", 1, 8, both, {0}, 0},
        {"8-bit highest", 1, 8, both, {255}, 4080},
        {"8-bit stereo left", 2, 8, left, {10, 200}, 160},
        {"8-bit stereo right", 2, 8, right, {10, 200}, 3200},
        {"8-bit stereo average floors", 2, 8, both, {1, 2}, 16},
        {"16-bit -1", 1, 16, both, {0xFF, 0xFF}, 2047},
        {"16-bit 0", 1, 16, both, {0, 0}, 2048},
        {"16-bit highest", 1, 16, both, {0xFF, 0x7F}, 4095},
        {"16-bit lowest", 1, 16, both, {0x00, 0x80}, 0},
        {"16-bit stereo average floors toward minus", 2, 16, both, {100, 0, 0xD3, 0xFE}, 2041}, // 100, -301
        {"16-bit stereo left", 2, 16, left, {100, 0, 0xD3, 0xFE}, 2054},
        {"16-bit stereo right", 2, 16, right, {100, 0, 0xD3, 0xFE}, 2029},
        {"mode out of range averages", 2, 16, static_cast<Wave::channel_mode_te>(7), {100, 0, 0xD3, 0xFE}, 2041},
        {"mono ignores the mode", 1, 16, right, {100, 0}, 2054},
        {"24-bit drops the low byte", 1, 24, both, {0xFF, 0x7F, 0x00}, 2055},
        {"24-bit negative", 1, 24, both, {0x00, 0x00, 0x80}, 0},
        {"24-bit stereo right", 2, 24, right, {0, 0, 0, 0x55, 0xFF, 0x7F}, 4095},
        {"24-bit stereo average", 2, 24, both, {0, 0x01, 0x00, 0, 0x00, 0x00}, 2048}, // floor(1/2) = 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WavFormat format;
        format.channels = c.channels;
        format.bits = c.bits;
        // wavFile wraps the single frame in a complete file, so exactly one word must come back.
        Wave wave = readBytes(wavFile(format, c.frame), c.mode);
        ASSERT_EQ(wave.getSampleWords(), 1u);
        EXPECT_EQ(wave.getSampleData()[0], c.word);
    }
}

TEST(WaveReader, ReadsTheFirstTwoOfManyChannelsAndStepsByWholeFrames)
{
    WavFormat format;
    format.channels = 3;
    format.bits = 16;
    format.blockAlign = 0xFFFF; // nonsense: the step comes from channels and width
    // Two frames of (L, R, third): the third channel must neither be read nor shift frame 2.
    const Bytes frames = s16Frames({16, 32, 30000, -16, -32, -30000});
    // Left: 16 >> 4 = 1 gives 2049, and -16 >> 4 = -1 gives 2047. Right: 32 gives 2050, and -32 >>
    // 4 = -2 gives 2046. Both: (16 + 32) / 2 = 24 gives 2049, and -24 >> 4 = -2 gives 2046. Any
    // read of the third channel would change these words.
    for (auto [mode, first, second] : {std::tuple{Wave::CHANNEL_LEFT, 2049, 2047},
                                       std::tuple{Wave::CHANNEL_RIGHT, 2050, 2046},
                                       std::tuple{Wave::CHANNEL_BOTH, 2049, 2046}}) {
        SCOPED_TRACE(mode);
        Wave wave = readBytes(wavFile(format, frames), mode);
        EXPECT_EQ(wordsOf(wave), (std::vector<uint16_t>{static_cast<uint16_t>(first), static_cast<uint16_t>(second)}));
        // With no sampler chunk, the loop end is the frame count.
        EXPECT_EQ(wave.getLoopEnd(), 2u);
    }
}

TEST(WaveReader, FillsTheSpareWordsBehindTheSampleWithSilence)
{
    // kSpareWords words of silence follow the last sample word; they are read through the raw
    // pointer past getSampleWords().
    Wave wave = readBytes(wavFile(WavFormat{}, s16Frames({-32768, 32767})));
    ASSERT_EQ(wave.getSampleWords(), 2u);
    const uint16_t* data = wave.getSampleData();
    for (uint32_t i = 0; i < Wave::kSpareWords; ++i)
        ASSERT_EQ(data[2 + i], 2048) << i;
}

TEST(WaveReader, KeepsAtMostTheFrameLimitButReportsTheDeclaredLoopEnd)
{
    WavFormat format;
    format.bits = 8;
    // Every 8-bit byte 255 converts to 4080, and the file holds ten frames more than kMaxFrames.
    Bytes file = wavFile(format, Bytes(Wave::kMaxFrames + 10, 255));
    // Offset 40 is the size field of the data chunk in this file; memcpy writes the value in host
    // byte order.
    const uint32_t declared = 2000000;
    std::memcpy(&file[40], &declared, 4); // the data chunk claims far more than is there
    Wave wave = readBytes(file);
    EXPECT_EQ(wave.getSampleWords(), Wave::kMaxFrames);
    // The loop end reports the declared 2,000,000 frames, not the frames kept or present. Index
    // kMaxFrames holds the first spare word, which stays silent.
    EXPECT_EQ(wave.getLoopEnd(), declared);
    EXPECT_EQ(wave.getSampleData()[Wave::kMaxFrames - 1], 4080);
    EXPECT_EQ(wave.getSampleData()[Wave::kMaxFrames], 2048);
}

// ----------------------------------------------------------------------------------------
// Reader: chunks and loops

TEST(WaveReader, SkipsPadBytesAfterOddChunksAndToleratesTheirAbsence)
{
    WavFormat format;
    format.bits = 8;
    const Bytes threeFrames = {0, 128, 255};
    RiffBuilder oddPadded, oddUnpadded;
    // The odd three-byte JUNK chunk is written with its pad byte in one case and without it in the
    // other, and both must still lead the reader to fmt. The three 8-bit frames convert to 0, 2048
    // and 4080.
    oddPadded.chunk("JUNK", {1, 2, 3}, true);
    oddUnpadded.chunk("JUNK", {1, 2, 3}, false);
    struct Case {
        const char* what;
        Bytes body;
    } cases[] = {
        {"padded chunk before fmt", oddPadded.bytes},
        {"unpadded chunk before fmt", oddUnpadded.bytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes body = c.body;
        for (const Bytes& part : {fmtChunk(format), dataChunk(threeFrames), smplChunk(0, 1, 2)})
            body.insert(body.end(), part.begin(), part.end());
        Wave wave = readBytes(riffFile("WAVE", body));
        EXPECT_EQ(wordsOf(wave), (std::vector<uint16_t>{0, 2048, 4080}));
        EXPECT_EQ(wave.getLoopMode(), Wave::LOOP_FORWARD);
    }
    // An odd data chunk, then the sampler chunk with and without the pad byte.
    for (bool pad : {true, false}) {
        SCOPED_TRACE(pad ? "padded data" : "unpadded data");
        Bytes body = fmtChunk(format);
        // When unpadded, the sampler chunk follows the three-byte data chunk directly, and it must
        // still be found, with reverse type 2 and end 3.
        for (const Bytes& part : {dataChunk(threeFrames, pad), smplChunk(2, 0, 3)})
            body.insert(body.end(), part.begin(), part.end());
        Wave wave = readBytes(riffFile("WAVE", body));
        EXPECT_EQ(wave.getSampleWords(), 3u);
        EXPECT_EQ(wave.getLoopMode(), Wave::LOOP_REVERSE);
        EXPECT_EQ(wave.getLoopEnd(), 3u);
    }
}

// Chunk bytes placed around a ten-frame silent data chunk, and the loop the reader must report.
struct LoopCase {
    const char* what;
    Bytes before; // chunks between fmt and data
    Bytes after;  // chunks after data
    Wave::loop_mode_te mode;
    uint32_t start, end;
};

TEST(WaveReader, TakesTheFirstLoopOfASamplerChunkBehindTheData)
{
    RiffBuilder list;
    // A LIST chunk with an odd five-byte body sits in front of the sampler chunk, so the reader
    // must step over it to reach the loop.
    list.chunk("LIST", {'I', 'N', 'F', 'O', 'x'});
    Bytes listThenSmpl = list.bytes;
    const Bytes smpl = smplChunk(1, 3, 9);
    listThenSmpl.insert(listThenSmpl.end(), smpl.begin(), smpl.end());
    Bytes shortSmpl = smplChunk(0, 1, 2);
    // The chunk is cut to a 40-byte body and its size field set to match. The first loop record
    // starts at body offset 36 and needs more than the 4 bytes left, so no loop is taken.
    shortSmpl.resize(8 + 40);
    shortSmpl[4] = 40;

    // Only a sampler chunk after the data sets the loop, and an unknown loop type still keeps its
    // start and end. Every case without a usable loop gets start 0 and end 10, the frame count.
    const LoopCase cases[] = {
        {"forward", {}, smplChunk(0, 2, 5), Wave::LOOP_FORWARD, 2, 5},
        {"alternating", {}, smplChunk(1, 2, 5), Wave::LOOP_BACK_AND_FORTH, 2, 5},
        {"backward", {}, smplChunk(2, 2, 5), Wave::LOOP_REVERSE, 2, 5},
        {"unknown type keeps its points", {}, smplChunk(7, 2, 5), Wave::LOOP_NONE, 2, 5},
        {"behind another chunk", {}, listThenSmpl, Wave::LOOP_BACK_AND_FORTH, 3, 9},
        {"no loop record", {}, smplChunk(0, 0, 0, 0), Wave::LOOP_NONE, 0, 10},
        {"chunk too short for its loop", {}, shortSmpl, Wave::LOOP_NONE, 0, 10},
        {"sampler chunk before the data", smplChunk(0, 2, 5), {}, Wave::LOOP_NONE, 0, 10},
        {"no sampler chunk", {}, {}, Wave::LOOP_NONE, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes body = fmtChunk(WavFormat{});
        body.insert(body.end(), c.before.begin(), c.before.end());
        const Bytes data = dataChunk(s16Frames(std::vector<int16_t>(10, 0)));
        body.insert(body.end(), data.begin(), data.end());
        body.insert(body.end(), c.after.begin(), c.after.end());
        Wave wave = readBytes(riffFile("WAVE", body));
        EXPECT_EQ(wave.getSampleWords(), 10u);
        EXPECT_EQ(wave.getLoopMode(), c.mode);
        EXPECT_EQ(wave.getLoopStart(), c.start);
        EXPECT_EQ(wave.getLoopEnd(), c.end);
    }
}

// ----------------------------------------------------------------------------------------
// Reader: malformed files

struct MalformedCase {
    const char* what;
    Bytes file;
    // Words expected. The data pointer must still be non-null, with silent spare words after these
    // words.
    uint32_t words;
    const char* logged; // nullptr: nothing logged
};

TEST(WaveReader, MalformedFilesGiveNoWordsOrOnlyWhatIsThere)
{
    auto format = [](uint16_t channels, uint16_t bits, uint32_t fmtSize = 16) {
        WavFormat f;
        f.channels = channels;
        f.bits = bits;
        f.fmtSize = fmtSize;
        return f;
    };
    const Bytes fourFrames = s16Frames({1, 2, 3, 4});
    const Bytes good = wavFile(WavFormat{}, fourFrames);
    // The data chunk comes first and the format chunk after it, which the reader rejects without a
    // message.
    Bytes dataFirst = dataChunk(fourFrames);
    const Bytes fmt = fmtChunk(WavFormat{});
    dataFirst.insert(dataFirst.end(), fmt.begin(), fmt.end());
    RiffBuilder hugeJunk;
    // A JUNK chunk whose declared size of 0xFFFFFFFF runs far past the three bytes present.
    hugeJunk.chunkDeclaring("JUNK", 0xFFFFFFFF, {1, 2, 3});

    // Only a missing RIFF tag and bad format fields are logged; a missing or misplaced chunk gives
    // zero words silently. A cut data chunk keeps its whole frames: cutting 3 bytes leaves 5 of
    // the 8 data bytes, which is two frames. Six bytes of stereo 16-bit hold one and a half
    // frames, so one word comes back with no message.
    const MalformedCase cases[] = {
        {"empty file", {}, 0, "Wave::load(test.wav) is no wave file"},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, 0, "is no wave file"},
        {"RIFF but not WAVE", riffFile("AVI ", fmt), 0, nullptr},
        {"no format chunk", riffFile("WAVE", dataChunk(fourFrames)), 0, nullptr},
        {"data before format", riffFile("WAVE", dataFirst), 0, nullptr},
        {"no data chunk", riffFile("WAVE", fmt), 0, nullptr},
        {"chunk size past the end", riffFile("WAVE", hugeJunk.bytes), 0, nullptr},
        {"format chunk under 16 bytes", wavFile(format(1, 16, 14), fourFrames), 0,
         "has a format chunk of 14 bytes; 16 are needed"},
        {"no channels", wavFile(format(0, 16), fourFrames), 0, "declares no channels"},
        {"4 bits", wavFile(format(1, 4), fourFrames), 0, "has 4 bits per sample"},
        {"12 bits", wavFile(format(1, 12), fourFrames), 0, "has 12 bits per sample"},
        {"32 bits", wavFile(format(1, 32), fourFrames), 0, "has 32 bits per sample"},
        {"cut inside the format fields", Bytes(good.begin(), good.begin() + 30), 0, nullptr},
        {"cut inside the data", Bytes(good.begin(), good.end() - 3), 2, "ends inside its data: 2 of 4 frames read"},
        {"cut inside a frame of stereo", wavFile(format(2, 16), s16Frames({1, 2, 3})), 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Logger logger;
        LogCapture capture(logger);
        Wave wave = readBytes(c.file, Wave::CHANNEL_BOTH, &logger);
        EXPECT_EQ(wave.getSampleWords(), c.words);
        ASSERT_NE(wave.getSampleData(), nullptr);
        // The last spare word lies kSpareWords - 1 past the count, so even an empty result must
        // have a buffer with silent spare words.
        EXPECT_EQ(wave.getSampleData()[c.words + Wave::kSpareWords - 1], 2048);
        // The message after << is built only when an expectation fails, so lines[0] is read only
        // when a line exists.
        if (c.logged)
            EXPECT_TRUE(capture.contains(c.logged)) << (capture.lines.empty() ? "" : capture.lines[0]);
        else
            EXPECT_TRUE(capture.lines.empty()) << capture.lines[0];
    }
}

TEST(WaveReader, ATruncatedDataChunkKeepsItsDeclaredLoopEnd)
{
    const Bytes good = wavFile(WavFormat{}, s16Frames({1, 2, 3, 4, 5, 6}));
    // Six frames are 12 data bytes, and cutting 5 leaves 7 bytes, which is three whole frames. The
    // loop end keeps the declared six, and word 3 is the first spare.
    Wave wave = readBytes(Bytes(good.begin(), good.end() - 5));
    EXPECT_EQ(wave.getSampleWords(), 3u);
    EXPECT_EQ(wave.getLoopEnd(), 6u);
    EXPECT_EQ(wave.getSampleData()[3], 2048);
}

TEST(WaveReader, EveryCutOfAValidFileIsReadSafely)
{
    WavFormat format;
    format.channels = 2;
    format.bits = 24;
    // Five stereo 24-bit frames of 6 bytes each, followed by a sampler chunk. Every prefix length
    // from 0 to the whole file is loaded, and no cut may yield more than five words or leave the
    // spare words unset.
    const Bytes file = wavFile(format, Bytes(6 * 5, 0x40), smplChunk(0, 1, 4));
    for (std::size_t cut = 0; cut <= file.size(); ++cut) {
        Wave wave = readBytes(Bytes(file.begin(), file.begin() + cut));
        ASSERT_LE(wave.getSampleWords(), 5u) << cut;
        if (wave.getSampleWords() > 0) {
            ASSERT_EQ(wave.getSampleData()[wave.getSampleWords() + Wave::kSpareWords - 1], 2048) << cut;
        }
    }
}

// ----------------------------------------------------------------------------------------
// Reader: files

TEST(WaveReader, LoadsFromDiskLikeFromMemoryAndFailsOnlyWhenItCannotOpen)
{
    TempDir dir{"karvenna-wave"};
    // The %d%s here, and the %n used later, must come through as literal text in the path and in
    // the logged message.
    const std::string path = dir.file("100%d%s.wav");
    const Bytes file = wavFile(WavFormat{}, s16Frames({-32768, 0, 32767}), smplChunk(1, 0, 2));
    writeFileBytes(path, file);

    Logger logger;
    LogCapture capture(logger);
    Wave wave(&logger);
    ASSERT_TRUE(wave.load(path.c_str(), Wave::CHANNEL_BOTH));
    EXPECT_EQ(wordsOf(wave), (std::vector<uint16_t>{0, 2048, 4095}));
    EXPECT_EQ(wave.getLoopMode(), Wave::LOOP_BACK_AND_FORTH);

    // A path that cannot be opened (missing, or a folder) leaves the last result alone.
    for (const std::string& bad : {dir.file("missing.wav"), dir.path.string()}) {
        EXPECT_FALSE(wave.load(bad.c_str(), Wave::CHANNEL_LEFT)) << bad;
        EXPECT_EQ(wordsOf(wave), (std::vector<uint16_t>{0, 2048, 4095}));
        EXPECT_EQ(wave.getLoopMode(), Wave::LOOP_BACK_AND_FORTH);
    }

    // A file that is no WAV replaces it with nothing and says so, path as literal text.
    const std::string text = dir.file("notes%n.wav");
    writeFileBytes(text, Bytes{'h', 'e', 'l', 'l', 'o'});
    // A readable file that is no wave still returns true, since load fails only when the path
    // cannot be opened. The bad content shows instead in the empty words, the cleared loop and the
    // single logged line.
    EXPECT_TRUE(wave.load(text.c_str(), Wave::CHANNEL_BOTH));
    EXPECT_EQ(wave.getSampleWords(), 0u);
    EXPECT_EQ(wave.getLoopMode(), Wave::LOOP_NONE);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0], "Wave::load(" + text + ") is no wave file");
}
