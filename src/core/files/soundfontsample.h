#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One sample of a SoundFont 2 file as the import sees it: self-contained 12-bit words
// (0..4095, 2048 = silence) with loop points relative to its own first word.
class SoundFontSample
{
public:
    static constexpr int kNameBytes = 20;

    // Copies `length` words and the 20 name bytes (a null name reads as all zero bytes).
    SoundFontSample(uint32_t length, uint32_t loopStart, uint32_t loopEnd, uint32_t rate, const uint16_t* words,
                    const uint8_t* name, int8_t pitchCorrection, uint8_t rootKey);
    // The same, taking over words already converted (their count is the length).
    SoundFontSample(uint32_t loopStart, uint32_t loopEnd, uint32_t rate, std::vector<uint16_t>&& words,
                    const uint8_t* name, int8_t pitchCorrection, uint8_t rootKey);

    uint32_t getLength() const { return m_length; }
    // Raw differences to the sample's start, as the file gives them (they may wrap).
    uint32_t getLoopStart() const { return m_loopStart; }
    uint32_t getLoopEnd() const { return m_loopEnd; }
    uint32_t getSampleRate() const { return m_sampleRate; }
    uint8_t getRootKey() const { return m_rootKey; }
    int8_t getPitchCorrection() const { return m_pitchCorrection; }
    const uint16_t* getSampleData() const { return m_words.data(); }
    // The name as stored: 20 bytes, NUL-padded, not terminated when all 20 are used.
    const char* getName() const { return m_name; }
    // The name up to its first NUL, at most 20 characters.
    std::string getNameText() const;

private:
    uint32_t m_length;
    uint32_t m_loopStart;
    uint32_t m_loopEnd;
    uint32_t m_sampleRate;
    uint8_t m_rootKey;
    std::vector<uint16_t> m_words;
    char m_name[kNameBytes];
    int8_t m_pitchCorrection;
};
