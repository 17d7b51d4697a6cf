#include "core/files/wave.h"

#include "core/files/atomicfile.h"
#include "core/files/bytesource.h"
#include "core/base/logger.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace {

// ---------------------------------------------------------------------------------------
// Writer

constexpr uint32_t kHeaderBytes = 44;
constexpr uint32_t kSamplerChunkBytes = 68;
// The largest word count whose file sizes still fit the 32-bit RIFF fields.
constexpr uint32_t kMaxWriterWords = (0xFFFFFFFFu - kHeaderBytes - kSamplerChunkBytes) / 2;

class ImageBuilder
{
public:
    explicit ImageBuilder(std::vector<uint8_t>& out) : m_out(out) {}
    void id(const char* text) { m_out.insert(m_out.end(), text, text + 4); }
    void u16(uint32_t value)
    {
        m_out.push_back(static_cast<uint8_t>(value & 0xFF));
        m_out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    }
    void u32(uint32_t value)
    {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }

private:
    std::vector<uint8_t>& m_out;
};

bool hasLoop(Wave::loop_mode_te mode)
{
    return mode == Wave::LOOP_FORWARD || mode == Wave::LOOP_REVERSE || mode == Wave::LOOP_BACK_AND_FORTH;
}

// Sampler chunk loop types: 0 forward, 1 alternating, 2 backward.
uint32_t samplerLoopType(Wave::loop_mode_te mode)
{
    switch (mode) {
    case Wave::LOOP_REVERSE:
        return 2;
    case Wave::LOOP_BACK_AND_FORTH:
        return 1;
    default:
        return 0;
    }
}

Wave::loop_mode_te loopModeFromSamplerType(uint32_t type)
{
    switch (type) {
    case 0:
        return Wave::LOOP_FORWARD;
    case 1:
        return Wave::LOOP_BACK_AND_FORTH;
    case 2:
        return Wave::LOOP_REVERSE;
    default:
        return Wave::LOOP_NONE;
    }
}

// ---------------------------------------------------------------------------------------
// Reader

struct ReadResult {
    std::vector<uint16_t> words; // wordCount words, then the spare words
    uint32_t wordCount = 0;
    uint32_t sampleRate = 0;
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
    Wave::loop_mode_te loopMode = Wave::LOOP_NONE;
};

struct Format {
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
    uint32_t bytesPerSample() const { return bitsPerSample / 8u; }
    uint32_t frameBytes() const { return channels * bytesPerSample(); }
};

struct Chunk {
    uint64_t start = 0; // position of its ID
    uint32_t size = 0;  // declared data size
    uint64_t dataStart() const { return start + 8; }
};

int floorHalf(int value)
{
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

// One channel as the conversion sees it: 8-bit unsigned 0..255, otherwise a signed 16-bit
// value (for 24 bits the upper two bytes; the lowest byte is dropped).
int channelValue(const uint8_t* sample, uint32_t bytesPerSample)
{
    switch (bytesPerSample) {
    case 1:
        return sample[0];
    case 2:
        return static_cast<int16_t>(static_cast<uint16_t>(sample[0] | (sample[1] << 8)));
    default:
        return static_cast<int16_t>(static_cast<uint16_t>(sample[1] | (sample[2] << 8)));
    }
}

uint16_t valueToWord(int value, uint32_t bytesPerSample)
{
    int word = bytesPerSample == 1 ? value * 16 : (value + 32768) / 16;
    return static_cast<uint16_t>(std::clamp(word, 0, 4095));
}

uint16_t frameToWord(const uint8_t* frame, const Format& format, Wave::channel_mode_te mode)
{
    const uint32_t bytes = format.bytesPerSample();
    const int left = channelValue(frame, bytes);
    if (format.channels < 2)
        return valueToWord(left, bytes);
    const int right = channelValue(frame + bytes, bytes);
    switch (mode) {
    case Wave::CHANNEL_LEFT:
        return valueToWord(left, bytes);
    case Wave::CHANNEL_RIGHT:
        return valueToWord(right, bytes);
    default:
        return valueToWord(floorHalf(left + right), bytes);
    }
}

// Chunk IDs are letters and digits, sometimes with '_' or trailing spaces ("fmt ").
bool isPlausibleId(const char id[4])
{
    auto fits = [](char c, bool first) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (!first && c == ' ');
    };
    for (int i = 0; i < 4; ++i)
        if (!fits(id[i], i == 0))
            return false;
    return true;
}

// Walks the chunks of a RIFF/WAVE file held by a ByteSource and converts what it finds.
class WaveParser
{
public:
    WaveParser(ByteSource& source, Logger* logger, const char* name, Wave::channel_mode_te mode)
        : m_source(source), m_logger(logger), m_name(name ? name : ""), m_mode(mode)
    {
    }

    ReadResult parse()
    {
        ReadResult result;
        char id[4];
        if (!m_source.readId(0, id) || std::memcmp(id, "RIFF", 4) != 0) {
            logProblem("is no wave file");
            return result;
        }
        if (!m_source.readId(8, id) || std::memcmp(id, "WAVE", 4) != 0)
            return result;
        Chunk fmt;
        if (!findChunk(12, "fmt ", fmt))
            return result;
        Format format;
        if (!readFormat(fmt, format, result))
            return result;
        Chunk data;
        if (!findChunk(nextChunkAfter(fmt), "data", data))
            return result;
        readFrames(data, format, result);
        readLoop(nextChunkAfter(data), result);
        return result;
    }

    // What was found wrong with the file last; empty when nothing was.
    const std::string& problem() const { return m_problem; }

private:
    // One line naming the file and what is wrong with it.
    void logProblem(const std::string& problem)
    {
        m_problem = problem;
        if (m_logger)
            m_logger->log("Wave::load(%s) %s", m_name.c_str(), problem.c_str());
    }

    // A chunk header that looks real: a plausible ID and a size that fits the file.
    bool plausibleChunkAt(uint64_t position)
    {
        char id[4];
        uint32_t size = 0;
        return m_source.readId(position, id) && isPlausibleId(id) && m_source.readU32(position + 4, size) &&
               m_source.holds(position + 8, size);
    }

    // Chunks are padded to an even length. Some writers leave the pad byte out, so when
    // only the unpadded position shows a chunk header, that one is taken.
    uint64_t nextChunkAfter(const Chunk& chunk)
    {
        const uint64_t end = chunk.dataStart() + chunk.size;
        if (chunk.size % 2 == 0)
            return end;
        if (!plausibleChunkAt(end + 1) && plausibleChunkAt(end))
            return end;
        return end + 1;
    }

    // From `position` on, the first chunk with this ID; false at the end of the file.
    bool findChunk(uint64_t position, const char* wanted, Chunk& found)
    {
        for (;;) {
            char id[4];
            Chunk chunk;
            chunk.start = position;
            if (!m_source.readId(position, id) || !m_source.readU32(position + 4, chunk.size))
                return false;
            if (std::memcmp(id, wanted, 4) == 0) {
                found = chunk;
                return true;
            }
            position = nextChunkAfter(chunk);
        }
    }

    bool readFormat(const Chunk& fmt, Format& format, ReadResult& result)
    {
        if (fmt.size < 16) {
            logProblem("has a format chunk of " + std::to_string(fmt.size) + " bytes; 16 are needed");
            return false;
        }
        const uint64_t at = fmt.dataStart();
        if (!m_source.readU16(at + 2, format.channels) || !m_source.readU32(at + 4, format.sampleRate) ||
            !m_source.readU16(at + 14, format.bitsPerSample))
            return false;
        result.sampleRate = format.sampleRate;
        if (format.channels == 0) {
            logProblem("declares no channels");
            return false;
        }
        if (format.bitsPerSample != 8 && format.bitsPerSample != 16 && format.bitsPerSample != 24) {
            logProblem("has " + std::to_string(format.bitsPerSample) + " bits per sample; only 8, 16 and 24 are read");
            return false;
        }
        return true;
    }

    void readFrames(const Chunk& data, const Format& format, ReadResult& result)
    {
        const uint32_t frameBytes = format.frameBytes();
        const uint32_t declared = data.size / frameBytes;
        result.loopEnd = declared;
        const uint32_t wanted = std::min(declared, Wave::kMaxFrames);
        const uint64_t available = (m_source.size() - data.dataStart()) / frameBytes;
        const uint32_t present = static_cast<uint32_t>(std::min<uint64_t>(wanted, available));
        if (present < wanted)
            logProblem("ends inside its data: " + std::to_string(present) + " of " + std::to_string(wanted) +
                       " frames read");

        result.words.assign(static_cast<std::size_t>(present) + Wave::kSpareWords, 2048);
        const uint32_t framesPerBlock = std::max<uint32_t>(1, (1u << 20) / frameBytes);
        std::vector<uint8_t> block(static_cast<std::size_t>(std::min(framesPerBlock, std::max(present, 1u))) *
                                   frameBytes);
        uint32_t done = 0;
        while (done < present) {
            const uint32_t frames = std::min(framesPerBlock, present - done);
            const uint64_t offset = data.dataStart() + static_cast<uint64_t>(done) * frameBytes;
            if (!m_source.read(offset, block.data(), static_cast<std::size_t>(frames) * frameBytes))
                break; // the file changed under us: keep what was converted
            for (uint32_t i = 0; i < frames; ++i)
                result.words[done + i] = frameToWord(block.data() + static_cast<std::size_t>(i) * frameBytes, format,
                                                     m_mode);
            done += frames;
        }
        result.wordCount = done;
        result.words.resize(static_cast<std::size_t>(done) + Wave::kSpareWords, 2048);
    }

    // The first loop of a sampler chunk behind the data; none found leaves no loop.
    void readLoop(uint64_t position, ReadResult& result)
    {
        Chunk smpl;
        if (!findChunk(position, "smpl", smpl))
            return;
        // Loop count at 28; the first loop record (cue ID, type, start, end, fraction,
        // play count) at 36..60 of the chunk's data.
        constexpr uint32_t kFirstLoopEnd = 60;
        uint32_t loops = 0, type = 0, start = 0, end = 0;
        const uint64_t at = smpl.dataStart();
        if (smpl.size < kFirstLoopEnd || !m_source.readU32(at + 28, loops) || loops == 0 ||
            !m_source.readU32(at + 40, type) || !m_source.readU32(at + 44, start) || !m_source.readU32(at + 48, end))
            return;
        result.loopMode = loopModeFromSamplerType(type);
        result.loopStart = start;
        result.loopEnd = end;
    }

    ByteSource& m_source;
    Logger* m_logger;
    std::string m_name;
    std::string m_problem;
    Wave::channel_mode_te m_mode;
};

} // namespace

// -------------------------------------------------------------------------------------------
// Writer

Wave::Wave(const uint16_t* words, uint32_t count, uint32_t rate) : m_sampleRate(rate)
{
    if (!words)
        count = 0;
    count = std::min(count, kMaxWriterWords);
    m_pcm.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        m_pcm[i] = static_cast<int16_t>((std::min<int>(words[i], 4095) - 2048) * 16);
    m_wordCount = count;
    updateWaveResource();
}

void Wave::setLoopType(loop_mode_te mode)
{
    m_loopMode = mode;
    updateWaveResource();
}

void Wave::setLoopStart(uint32_t start)
{
    m_loopStart = start;
    updateWaveResource();
}

void Wave::setLoopEnd(uint32_t end)
{
    m_loopEnd = end;
    updateWaveResource();
}

void Wave::updateWaveResource()
{
    const uint32_t dataBytes = static_cast<uint32_t>(m_pcm.size()) * 2;
    const bool withLoop = hasLoop(m_loopMode);
    const uint32_t length = kHeaderBytes + dataBytes + (withLoop ? kSamplerChunkBytes : 0);

    m_fileImage.clear();
    m_fileImage.reserve(length);
    ImageBuilder out(m_fileImage);
    out.id("RIFF");
    out.u32(length - 8);
    out.id("WAVE");
    out.id("fmt ");
    out.u32(16);
    out.u16(1); // PCM
    out.u16(1); // one channel
    out.u32(m_sampleRate);
    out.u32(m_sampleRate * 2);
    out.u16(2);
    out.u16(16);
    out.id("data");
    out.u32(dataBytes);
    for (int16_t sample : m_pcm)
        out.u16(static_cast<uint16_t>(sample));
    if (!withLoop)
        return;
    out.id("smpl");
    out.u32(kSamplerChunkBytes - 8);
    for (int i = 0; i < 7; ++i)
        out.u32(0); // manufacturer, product, period, unity note, pitch fraction, SMPTE format and offset
    out.u32(1);     // one loop
    out.u32(0);     // sampler data
    out.u32(1);     // cue point ID
    out.u32(samplerLoopType(m_loopMode));
    out.u32(m_loopStart);
    out.u32(m_loopEnd);
    out.u32(0); // fraction
    out.u32(0); // play count
}

bool Wave::save(const char* path)
{
    if (!path) {
        m_saveError = "no path given";
        return false;
    }
    AtomicFileWriter writer(path);
    if (!writer.write(m_fileImage.data(), m_fileImage.size()) || !writer.commit()) {
        m_saveError = writer.error();
        return false;
    }
    m_saveError.clear();
    return true;
}

// -------------------------------------------------------------------------------------------
// Reader

Wave::Wave(Logger* logger) : m_logger(logger), m_words(kSpareWords, 2048) {}

bool Wave::load(const char* path, channel_mode_te mode)
{
    FileByteSource source;
    if (!path || !source.open(path))
        return false;
    readFrom(source, path, mode);
    return true;
}

void Wave::loadFromMemory(const uint8_t* data, std::size_t size, channel_mode_te mode, const char* name)
{
    MemoryByteSource source(data, data ? size : 0);
    readFrom(source, name, mode);
}

void Wave::readFrom(ByteSource& source, const char* name, channel_mode_te mode)
{
    // Parsed into a temporary first; the object takes the result in one step.
    WaveParser parser(source, m_logger, name, mode);
    ReadResult result = parser.parse();
    m_loadProblem = parser.problem();
    if (result.words.empty())
        result.words.assign(kSpareWords, 2048); // even no words come with their spare ones
    m_words = std::move(result.words);
    m_wordCount = result.wordCount;
    m_sampleRate = result.sampleRate;
    m_loopStart = result.loopStart;
    m_loopEnd = result.loopEnd;
    m_loopMode = result.loopMode;
}
