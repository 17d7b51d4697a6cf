/*
 * Builds a SoundFontSample either from a word pointer, whose words are copied into a vector, or
 * from a vector that is moved in. It also turns the fixed name field into text.
 */
#include "core/files/soundfontsample.h"

#include <cstring>
#include <utility>

// A null words pointer gives an empty sample with length 0, whatever length says. A null name
// leaves the name field all zeros.
SoundFontSample::SoundFontSample(uint32_t length, uint32_t loopStart, uint32_t loopEnd, uint32_t rate,
                                 const uint16_t* words, const uint8_t* name, int8_t pitchCorrection, uint8_t rootKey)
    : m_length(words ? length : 0),
      m_loopStart(loopStart),
      m_loopEnd(loopEnd),
      m_sampleRate(rate),
      m_rootKey(rootKey),
      m_words(words ? std::vector<uint16_t>(words, words + length) : std::vector<uint16_t>()),
      m_name{},
      m_pitchCorrection(pitchCorrection)
{
    if (name)
        std::memcpy(m_name, name, kNameBytes);
}

// The length comes from the vector itself, so it always matches m_words.
SoundFontSample::SoundFontSample(uint32_t loopStart, uint32_t loopEnd, uint32_t rate, std::vector<uint16_t>&& words,
                                 const uint8_t* name, int8_t pitchCorrection, uint8_t rootKey)
    : m_length(static_cast<uint32_t>(words.size())),
      m_loopStart(loopStart),
      m_loopEnd(loopEnd),
      m_sampleRate(rate),
      m_rootKey(rootKey),
      m_words(std::move(words)),
      m_name{},
      m_pitchCorrection(pitchCorrection)
{
    if (name)
        std::memcpy(m_name, name, kNameBytes);
}

std::string SoundFontSample::getNameText() const
{
    const void* nul = std::memchr(m_name, '\0', kNameBytes);
    // Without a NUL, all kNameBytes bytes become the name; with one, only the bytes before it do.
    std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - m_name) : kNameBytes;
    return std::string(m_name, length);
}
