#include "core/files/soundfont.h"

#include "core/files/bytesource.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr uint32_t kHeaderRecordBytes = 46;
constexpr std::size_t kHeadersPerBlock = 1024;
constexpr std::size_t kDataBlockBytes = 1 << 20;

struct SampleHeader {
    uint8_t name[SoundFontSample::kNameBytes];
    uint32_t start;
    uint32_t end; // one past the last word
    uint32_t startLoop;
    uint32_t endLoop;
    uint32_t sampleRate;
    uint8_t recordedKey;
    int8_t pitchCorrection;
    uint16_t sampleType;
};

uint32_t u32At(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

SampleHeader decodeHeader(const uint8_t* record)
{
    SampleHeader header;
    std::memcpy(header.name, record, sizeof header.name);
    header.start = u32At(record + 20);
    header.end = u32At(record + 24);
    header.startLoop = u32At(record + 28);
    header.endLoop = u32At(record + 32);
    header.sampleRate = u32At(record + 36);
    header.recordedKey = record[40];
    header.pitchCorrection = static_cast<int8_t>(record[41]);
    header.sampleType = static_cast<uint16_t>(record[44] | (record[45] << 8)); // 42..43: link, unused
    return header;
}

bool isRomSample(uint16_t sampleType)
{
    return sampleType == 0x8001 || sampleType == 0x8002 || sampleType == 0x8004 || sampleType == 0x8008;
}

// 2048 + raw / 16 with the quotient truncated toward zero, as the instrument's import did.
uint16_t rawToWord(int16_t raw)
{
    return static_cast<uint16_t>(2048 + raw / 16);
}

// Walks the chunks of a RIFF "sfbk" file and lists its samples. Every size comes from
// the file and is checked against the bytes the source really holds before it is used.
class SoundFontParser
{
public:
    SoundFontParser(ByteSource& source, std::vector<SoundFontSample>& samples) : m_source(source), m_samples(samples)
    {
    }

    // False when the bytes do not begin with "RIFF".
    bool parse()
    {
        char id[4];
        if (!m_source.readId(0, id) || std::memcmp(id, "RIFF", 4) != 0)
            return false;
        if (m_source.readId(8, id) && std::memcmp(id, "sfbk", 4) == 0)
            walkTopLevel(12);
        return true;
    }

private:
    void walkTopLevel(uint64_t position)
    {
        for (;;) {
            char id[4];
            uint32_t size = 0;
            if (!m_source.readId(position, id) || !m_source.readU32(position + 4, size))
                return;
            const uint64_t data = position + 8;
            if (std::memcmp(id, "LIST", 4) == 0) {
                if (!m_source.holds(data, size))
                    return; // the file ends inside the list
                processList(data, size);
            }
            position = data + size;
        }
    }

    void processList(uint64_t start, uint32_t size)
    {
        char type[4];
        if (size < 4 || !m_source.readId(start, type))
            return;
        if (std::memcmp(type, "INFO", 4) != 0 && std::memcmp(type, "sdta", 4) != 0 &&
            std::memcmp(type, "pdta", 4) != 0)
            return;
        const uint64_t end = start + size;
        uint64_t position = start + 4;
        while (position < end) {
            char id[4];
            uint32_t subSize = 0;
            if (end - position < 8 || !m_source.readId(position, id) || !m_source.readU32(position + 4, subSize))
                return;
            if (subSize > end - position - 8)
                return; // runs past its list
            processSubChunk(id, position + 8, subSize);
            position += 8 + static_cast<uint64_t>(subSize);
        }
    }

    void processSubChunk(const char id[4], uint64_t start, uint32_t size)
    {
        if (std::memcmp(id, "smpl", 4) == 0)
            readSampleData(start, size);
        else if (std::memcmp(id, "shdr", 4) == 0)
            readHeaders(start, size);
        // Everything else (version, names, presets, instruments) is not needed.
    }

    // The raw words stay in the file: each listed sample is converted straight from
    // there, so no copy of the whole sample data is ever held.
    void readSampleData(uint64_t start, uint32_t size)
    {
        m_sampleDataStart = start;
        m_sampleDataWords = size / 2;
    }

    void readHeaders(uint64_t start, uint32_t size)
    {
        const std::size_t count = size / kHeaderRecordBytes;
        std::vector<uint8_t> block(std::min(count, kHeadersPerBlock) * kHeaderRecordBytes);
        for (std::size_t done = 0; done < count && !m_budgetSpent;) {
            const std::size_t records = std::min(count - done, kHeadersPerBlock);
            if (!m_source.read(start + done * kHeaderRecordBytes, block.data(), records * kHeaderRecordBytes))
                return;
            for (std::size_t i = 0; i < records; ++i)
                addSample(decodeHeader(block.data() + i * kHeaderRecordBytes));
            done += records;
        }
    }

    void addSample(const SampleHeader& header)
    {
        // Zero-length (the closing record), ROM and out-of-range samples are not listed.
        if (m_budgetSpent || header.start >= header.end || header.end > m_sampleDataWords ||
            isRomSample(header.sampleType))
            return;
        const uint32_t length = header.end - header.start;
        if (m_wordsListed + length > SoundFont::kWordBudgetFactor * m_sampleDataWords) {
            m_budgetSpent = true;
            return;
        }
        std::vector<uint16_t> words;
        if (!convertWords(header.start, length, words))
            return;
        m_samples.emplace_back(header.startLoop - header.start, header.endLoop - header.start, header.sampleRate,
                               std::move(words), header.name, header.pitchCorrection, header.recordedKey);
        m_wordsListed += length;
    }

    bool convertWords(uint32_t first, uint32_t length, std::vector<uint16_t>& words)
    {
        // Appending instead of resizing first: zero-filling 50 MB of fresh memory only to
        // overwrite it costs a whole extra pass over pages the reader touches anyway.
        words.clear();
        words.reserve(length);
        m_block.resize(std::min<std::size_t>(kDataBlockBytes, std::size_t{length} * 2));
        const std::size_t wordsPerBlock = m_block.size() / 2;
        for (uint32_t done = 0; done < length;) {
            const auto count = static_cast<uint32_t>(std::min<std::size_t>(length - done, wordsPerBlock));
            const uint64_t offset = m_sampleDataStart + (uint64_t{first} + done) * 2;
            if (!m_source.read(offset, m_block.data(), std::size_t{count} * 2))
                return false;
            for (uint32_t i = 0; i < count; ++i) {
                const auto raw = static_cast<uint16_t>(m_block[2 * i] | (m_block[2 * i + 1] << 8));
                words.push_back(rawToWord(static_cast<int16_t>(raw)));
            }
            done += count;
        }
        return true;
    }

    ByteSource& m_source;
    std::vector<SoundFontSample>& m_samples;
    uint64_t m_sampleDataStart = 0; // where the raw 16-bit words begin in the source
    uint64_t m_sampleDataWords = 0;
    std::vector<uint8_t> m_block;   // raw bytes on their way to words
    uint64_t m_wordsListed = 0;
    bool m_budgetSpent = false;
};

} // namespace

bool SoundFont::load(const char* path)
{
    FileByteSource source;
    if (!path || !source.open(path)) {
        m_samples.clear();
        return false;
    }
    return readFrom(source);
}

bool SoundFont::loadFromMemory(const uint8_t* data, std::size_t size)
{
    MemoryByteSource source(data, data ? size : 0);
    return readFrom(source);
}

bool SoundFont::readFrom(ByteSource& source)
{
    // The old list goes first: a large file should not have to fit twice.
    m_samples.clear();
    m_samples.shrink_to_fit();
    return SoundFontParser(source, m_samples).parse();
}
