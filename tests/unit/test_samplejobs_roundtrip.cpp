// Whole images and single sounds travel to the simulated instrument and back through the
// sample jobs and arrive unchanged.
#include "samplejobs_support.h"

#include <gtest/gtest.h>

#include <array>

namespace {
using namespace samplejobs;

// Sends an image out with the image-out job, replaces it with a fresh image, fetches it back with
// the image-in or single-sound job, and compares record bytes and slot words with a snapshot taken
// before sending. By its comment, the constant is the slot size at which sixteen slots fill
// standard memory; the full image is fetched back once with the RX handshake off and once with it
// on.
constexpr unsigned kFullStandardSlotWords = 16383; // sixteen of these fill standard memory

// Copies of every sound, map and preset record's bytes, and of each slot's words up to
// getSampleWords, so the image can be replaced and compared afterwards.
struct ImageSnapshot {
    std::array<std::array<unsigned char, SoundRecord::kSize>, Ziduz2000::kSounds> sounds;
    std::array<std::array<unsigned char, MapRecord::kSize>, Ziduz2000::kMaps> maps;
    std::array<std::array<unsigned char, PresetRecord::kSize>, Ziduz2000::kPresets> presets;
    std::array<Words, Ziduz2000::kSlots> words;
};

ImageSnapshot snapshot(const Ziduz2000& image)
{
    ImageSnapshot shot;
    for (unsigned i = 0; i < Ziduz2000::kSounds; ++i)
        std::copy_n(image.m_sound_ast[i].bytes(), SoundRecord::kSize, shot.sounds[i].begin());
    for (unsigned i = 0; i < Ziduz2000::kMaps; ++i)
        std::copy_n(image.m_map_ast[i].bytes(), MapRecord::kSize, shot.maps[i].begin());
    for (unsigned i = 0; i < Ziduz2000::kPresets; ++i)
        std::copy_n(image.m_preset_ast[i].bytes(), PresetRecord::kSize, shot.presets[i].begin());
    for (unsigned char slot = 0; slot < Ziduz2000::kSlots; ++slot)
        shot.words[slot] = imageWords(image, slot, image.getSampleWords(slot));
    return shot;
}

// Reports each difference separately, with items numbered from 1.
void expectSameImage(const ImageSnapshot& sent, const ImageSnapshot& received)
{
    for (unsigned i = 0; i < Ziduz2000::kSounds; ++i)
        EXPECT_EQ(sent.sounds[i], received.sounds[i]) << "sound " << i + 1;
    for (unsigned i = 0; i < Ziduz2000::kMaps; ++i)
        EXPECT_EQ(sent.maps[i], received.maps[i]) << "map " << i + 1;
    for (unsigned i = 0; i < Ziduz2000::kPresets; ++i)
        EXPECT_EQ(sent.presets[i], received.presets[i]) << "preset " << i + 1;
    for (unsigned slot = 0; slot < Ziduz2000::kSlots; ++slot)
        EXPECT_TRUE(sent.words[slot] == received.words[slot]) << "words of slot " << slot + 1;
}

// Random records, and every slot filled with random words at one of the three rates.
void fillFullStandardImage(Ziduz2000& image, unsigned seed)
{
    fillImageRecords(image, seed);
    // Slot rates cycle through the three values by slot % 3, and each slot gets its own seed.
    const unsigned rates[] = {15625, 31250, 41667};
    for (unsigned char slot = 0; slot < Ziduz2000::kSlots; ++slot)
        loadImageSample(image, slot, randomWords(kFullStandardSlotWords, seed * 100 + slot), rates[slot % 3]);
}

TEST(SampleJobsRoundTrip, FullStandardImageOutAndBackArrivesUnchanged)
{
    // The same image goes out in both runs; the handshake flag is set only for the fetch back.
    for (bool handshake : {false, true}) {
        SCOPED_TRACE(handshake ? "RX handshake on" : "RX handshake off");
        Scenario s;
        fillFullStandardImage(*s.image, 7);
        const ImageSnapshot sent = snapshot(*s.image);
        for (unsigned char slot = 0; slot < Ziduz2000::kSlots; ++slot)
            ASSERT_EQ(s.image->getSampleWords(slot), kFullStandardSlotWords);

        ASSERT_TRUE(s.start([](Ziduz2000& image) { return image.transfer2Prophet(); }));
        ASSERT_TRUE(s.runUntilIdle(20000));
        ASSERT_EQ(s.image->getTransferError(), 0u);

        // The fetch lands in a fresh image, so words left over from sending cannot pass the
        // comparison.
        s.freshImage();
        s.image->setRXHandshakeFlag(handshake);
        ASSERT_TRUE(s.start([](Ziduz2000& image) { return image.transfer2PC(); }));
        // Ten times the budget, for sixteen full slots coming back.
        ASSERT_TRUE(s.runUntilIdle(200000));
        ASSERT_EQ(s.image->getTransferError(), 0u);
        expectSameImage(sent, snapshot(*s.image));
        // Besides the final match, the fetch must need no restart and hit no ACK timeout.
        EXPECT_EQ(linesContaining(s.log, "RESTART"), 0);
        EXPECT_EQ(linesContaining(s.log, "ACK timeout"), 0);
    }
}

TEST(SampleJobsRoundTrip, OneSoundOutAndBackThroughTheSingleSoundFetch)
{
    Scenario s;
    fillImageRecords(*s.image, 3);
    const Words words = randomWords(5000, 11);
    // Only sound 5 is fetched back, so only its record and words are compared.
    loadImageSample(*s.image, 5, words, 41667);
    const ImageSnapshot sent = snapshot(*s.image);

    ASSERT_TRUE(s.start([](Ziduz2000& image) { return image.transfer2Prophet(); }));
    ASSERT_TRUE(s.runUntilIdle(20000));

    s.freshImage();
    ASSERT_TRUE(s.start([](Ziduz2000& image) { return image.transferSound2PC(5); }));
    ASSERT_TRUE(s.runUntilIdle(20000));
    ASSERT_EQ(s.image->getTransferError(), 0u);

    const ImageSnapshot received = snapshot(*s.image);
    EXPECT_EQ(sent.sounds[5], received.sounds[5]);
    EXPECT_TRUE(sent.words[5] == received.words[5]);
    // The stored length array must agree with the word count derived from the record.
    EXPECT_EQ(s.image->m_sample_length_words_au32[5], s.image->getSampleWords(5));
}

} // namespace
