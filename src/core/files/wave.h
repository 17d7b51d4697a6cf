#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteSource;
class Logger;

// The program's WAV file reader and writer.
//
// As a writer (built from 12-bit words) it holds the complete bytes of a mono 16-bit PCM
// WAV file, optionally with a sampler chunk carrying one loop, and saves them atomically.
// As a reader (built with the Logger) it turns 8-, 16- or 24-bit PCM, mono or stereo,
// into 12-bit words (0..4095, 2048 = silence) with the file's rate and its first loop.
// A reader is never saved.
class Wave
{
public:
    // Values are fixed: pages and files store them as numbers. The fixed underlying type
    // keeps any number a caller casts in well defined; unknown values are handled.
    enum loop_mode_te : int {
        LOOP_FORWARD = 0,
        LOOP_REVERSE = 1,
        LOOP_BACK_AND_FORTH = 2,
        LOOP_NONE = 3,
    };

    // Which channel of a stereo file becomes the words; a mono file ignores it.
    enum channel_mode_te : int {
        CHANNEL_BOTH = 0, // both channels averaged
        CHANNEL_LEFT = 1,
        CHANNEL_RIGHT = 2,
    };

    // Frames a reader keeps at most, and the spare words (2048) behind them.
    static constexpr uint32_t kMaxFrames = 1052672;
    static constexpr uint32_t kSpareWords = 4096;

    // Writer: words above 4095 are taken as 4095. No loop until the setters say so.
    Wave(const uint16_t* words, uint32_t count, uint32_t rate);

    // Reader: no words, rate 0, no loop.
    explicit Wave(Logger* logger);

    // Writer: each setter stores its value and rebuilds the file image.
    void setLoopType(loop_mode_te mode);
    void setLoopStart(uint32_t start);
    void setLoopEnd(uint32_t end);
    void updateWaveResource();

    // Writer: replaces the file at path atomically; false (old file untouched) on any
    // error, the reason in getSaveError().
    bool save(const char* path);
    const std::string& getSaveError() const { return m_saveError; }
    const std::vector<uint8_t>& getFileImage() const { return m_fileImage; }

    // Reader: false only when the file cannot be opened (the object is then unchanged);
    // true otherwise, also when the file turns out to hold no words.
    bool load(const char* path, channel_mode_te mode);
    // Reader: what the last read found wrong with the file ("has 32 bits per sample; …"),
    // as its log line says it after the file's name; empty when nothing was wrong.
    const std::string& getLoadProblem() const { return m_loadProblem; }
    // Reader over bytes already in memory; `name` stands for the path in log lines.
    void loadFromMemory(const uint8_t* data, std::size_t size, channel_mode_te mode, const char* name);

    uint32_t getSampleWords() const { return m_wordCount; }
    uint32_t getSampleRate() const { return m_sampleRate; }
    // Reader: the words, followed by kSpareWords words of 2048 (never null). Writer: null.
    const uint16_t* getSampleData() const { return m_words.empty() ? nullptr : m_words.data(); }
    loop_mode_te getLoopMode() const { return m_loopMode; }
    uint32_t getLoopStart() const { return m_loopStart; }
    uint32_t getLoopEnd() const { return m_loopEnd; }

private:
    void readFrom(ByteSource& source, const char* name, channel_mode_te mode);

    Logger* m_logger = nullptr;
    std::vector<uint8_t> m_fileImage; // writer
    std::vector<int16_t> m_pcm;       // writer: the samples as written
    std::vector<uint16_t> m_words;    // reader: words plus spare words
    uint32_t m_wordCount = 0;
    uint32_t m_sampleRate = 0;
    uint32_t m_loopStart = 0;
    uint32_t m_loopEnd = 0;
    loop_mode_te m_loopMode = LOOP_NONE;
    std::string m_saveError;
    std::string m_loadProblem;
};
