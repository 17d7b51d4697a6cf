#pragma once
// Builders for the small RIFF files (WAV, SoundFont 2) the reader tests and fuzz seeds use.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

class RiffBuilder
{
public:
    RiffBuilder& id(const char* text)
    {
        bytes.insert(bytes.end(), text, text + 4);
        return *this;
    }
    RiffBuilder& u8(uint8_t value)
    {
        bytes.push_back(value);
        return *this;
    }
    RiffBuilder& u16(uint32_t value)
    {
        u8(static_cast<uint8_t>(value & 0xFF));
        return u8(static_cast<uint8_t>((value >> 8) & 0xFF));
    }
    RiffBuilder& u32(uint32_t value)
    {
        u16(value & 0xFFFF);
        return u16(value >> 16);
    }
    RiffBuilder& raw(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    // ID, size and payload; `pad` adds the RIFF pad byte after an odd-sized payload.
    RiffBuilder& chunk(const char* chunkId, const Bytes& payload, bool pad = true)
    {
        id(chunkId).u32(static_cast<uint32_t>(payload.size())).raw(payload);
        if (pad && payload.size() % 2 == 1)
            u8(0);
        return *this;
    }
    // A chunk whose size field says `declared`, whatever follows.
    RiffBuilder& chunkDeclaring(const char* chunkId, uint32_t declared, const Bytes& payload)
    {
        return id(chunkId).u32(declared).raw(payload);
    }

    Bytes bytes;
};

// "RIFF", the size of everything after it, the form type, then the body.
inline Bytes riffFile(const char* form, const Bytes& body)
{
    RiffBuilder out;
    out.id("RIFF").u32(static_cast<uint32_t>(body.size() + 4)).id(form).raw(body);
    return out.bytes;
}

// ----- WAV

struct WavFormat {
    uint16_t channels = 1;
    uint32_t rate = 31250;
    uint16_t bits = 16;
    uint32_t fmtSize = 16;   // declared size of the format chunk
    uint16_t blockAlign = 0; // 0: channels × bytes per sample
};

inline Bytes fmtChunk(const WavFormat& f)
{
    const uint16_t align = f.blockAlign ? f.blockAlign : static_cast<uint16_t>(f.channels * (f.bits / 8));
    RiffBuilder payload;
    payload.u16(1).u16(f.channels).u32(f.rate).u32(f.rate * align).u16(align).u16(f.bits);
    while (payload.bytes.size() < f.fmtSize)
        payload.u8(0);
    payload.bytes.resize(std::min<std::size_t>(payload.bytes.size(), f.fmtSize));
    RiffBuilder out;
    out.chunk("fmt ", payload.bytes);
    return out.bytes;
}

inline Bytes dataChunk(const Bytes& frames, bool pad = true)
{
    RiffBuilder out;
    out.chunk("data", frames, pad);
    return out.bytes;
}

// A sampler chunk with one loop of the given type (or none when loops is 0).
inline Bytes smplChunk(uint32_t type, uint32_t start, uint32_t end, uint32_t loops = 1)
{
    RiffBuilder payload;
    for (int i = 0; i < 7; ++i)
        payload.u32(0);
    payload.u32(loops).u32(0);
    if (loops > 0)
        payload.u32(1).u32(type).u32(start).u32(end).u32(0).u32(0);
    RiffBuilder out;
    out.chunk("smpl", payload.bytes);
    return out.bytes;
}

inline Bytes wavFile(const WavFormat& f, const Bytes& frames, const Bytes& after = {})
{
    Bytes body = fmtChunk(f);
    Bytes data = dataChunk(frames);
    body.insert(body.end(), data.begin(), data.end());
    body.insert(body.end(), after.begin(), after.end());
    return riffFile("WAVE", body);
}

inline Bytes s16Frames(const std::vector<int16_t>& values)
{
    RiffBuilder out;
    for (int16_t v : values)
        out.u16(static_cast<uint16_t>(v));
    return out.bytes;
}

// ----- SoundFont 2

struct Sf2Header {
    std::string name;
    uint32_t start = 0, end = 0, startLoop = 0, endLoop = 0;
    uint32_t rate = 44100;
    uint8_t key = 60;
    int8_t pitch = 0;
    uint16_t link = 0;
    uint16_t type = 1; // mono
};

inline Bytes shdrRecords(const std::vector<Sf2Header>& headers, bool closingRecord = true)
{
    RiffBuilder out;
    std::vector<Sf2Header> all = headers;
    if (closingRecord)
        all.push_back(Sf2Header{"EOS", 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (const auto& h : all) {
        char name[20] = {};
        std::memcpy(name, h.name.data(), std::min<std::size_t>(h.name.size(), 20));
        out.bytes.insert(out.bytes.end(), name, name + 20);
        out.u32(h.start).u32(h.end).u32(h.startLoop).u32(h.endLoop).u32(h.rate);
        out.u8(h.key).u8(static_cast<uint8_t>(h.pitch)).u16(h.link).u16(h.type);
    }
    return out.bytes;
}

// A LIST chunk of the given type holding already built sub-chunks.
inline Bytes listChunk(const char* type, const Bytes& subChunks)
{
    RiffBuilder payload;
    payload.id(type).raw(subChunks);
    RiffBuilder out;
    out.chunk("LIST", payload.bytes);
    return out.bytes;
}

inline Bytes subChunk(const char* id, const Bytes& payload)
{
    RiffBuilder out;
    out.chunk(id, payload);
    return out.bytes;
}

// A SoundFont with an INFO list, the sample data and the sample headers.
inline Bytes sf2File(const std::vector<int16_t>& sampleData, const std::vector<Sf2Header>& headers)
{
    RiffBuilder ifil;
    ifil.u16(2).u16(1);
    Bytes body = listChunk("INFO", subChunk("ifil", ifil.bytes));
    Bytes sdta = listChunk("sdta", subChunk("smpl", s16Frames(sampleData)));
    Bytes pdta = listChunk("pdta", subChunk("shdr", shdrRecords(headers)));
    body.insert(body.end(), sdta.begin(), sdta.end());
    body.insert(body.end(), pdta.begin(), pdta.end());
    return riffFile("sfbk", body);
}

// A small valid SoundFont listing `headers` samples ("Sample 1", ...) of 4 words each over
// one block of about as many words (the reader lists at most four times the words a file
// holds).
inline Bytes sf2WithManyHeaders(unsigned headers)
{
    std::vector<int16_t> data(headers + 4);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<int16_t>((i % 20) * 1000 - 10000);
    std::vector<Sf2Header> list;
    list.reserve(headers);
    for (unsigned i = 0; i < headers; ++i) {
        Sf2Header header;
        header.name = "Sample " + std::to_string(i + 1);
        header.start = i;
        header.end = i + 4;
        header.rate = 31250;
        list.push_back(header);
    }
    return sf2File(data, list);
}
