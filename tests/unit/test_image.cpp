// The device image: nibble-pair codec, record layout and defaults, memory layout,
// samples, names, points and flags.
#include "core/base/logger.h"
#include "core/image/ziduz2000.h"
#include "support/logcapture.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
// Word i holds i modulo 4096, so a copied word shows where it came from: word 1999 of a ramp holds
// 1999.
std::vector<unsigned short> ramp(uint32_t count)
{
    std::vector<unsigned short> words(count);
    for (uint32_t i = 0; i < count; ++i)
        words[i] = static_cast<unsigned short>(i % 4096);
    return words;
}

// Reads a 24-bit address field as a plain number for comparisons.
uint32_t address(const Address24& field)
{
    return readAddress(field);
}

// The nibble form decodes to exactly the sound records.
bool nibblesMatchSounds(const Ziduz2000& image)
{
    // Decodes each sound's nibble-pair bytes and compares them with the record's own bytes. A
    // setter that changes one form without the other makes this return false.
    for (unsigned s = 0; s < Ziduz2000::kSounds; ++s) {
        unsigned char decoded[SoundRecord::kSize];
        NibblePair::decodeRecord(image.m_soundparam_au8[s], SoundRecord::kSize, decoded);
        if (std::memcmp(decoded, image.m_sound_ast[s].bytes(), SoundRecord::kSize) != 0)
            return false;
    }
    return true;
}

// A headless image: no MIDI, no panel, log lines captured.
class ImageTest : public ::testing::Test
{
protected:
    // The logger is declared first, so it is built before the capture and the image that use it
    // and is destroyed after them.
    Logger logger;
    LogCapture log{logger};
    std::unique_ptr<Ziduz2000> image = std::make_unique<Ziduz2000>(nullptr, nullptr, &logger);

    // Stores a ramp of count words at the given rate. setSampleData also lays the sound out in
    // memory, as MemoryLayout checks.
    void store(unsigned char slot, uint32_t count, unsigned rate = 31250)
    {
        auto words = ramp(count);
        image->setSampleData(slot, words.data(), count, rate);
    }
};
} // namespace

// ---- Nibble pairs --------------------------------------------------------------------

TEST(NibblePair, EveryByteRoundTripsThroughSevenBitPairs)
{
    // The expected pairs keep bits 0–3 in pair[0] and move bits 4–7 down one place to bits 3–6 of
    // pair[1], so both bytes stay below 0x80. For example, 0xA5 gives 0x05 and 0x52 & 0x78 = 0x50.
    for (unsigned b = 0; b < 256; ++b) {
        unsigned char pair[2];
        NibblePair::encode(static_cast<unsigned char>(b), pair);
        EXPECT_LT(pair[0], 0x80) << b;
        EXPECT_LT(pair[1], 0x80) << b;
        EXPECT_EQ(pair[0], b & 0x0F) << b;
        EXPECT_EQ(pair[1], (b >> 1) & 0x78) << b;
        EXPECT_EQ(NibblePair::decode(pair), b);
    }
}

TEST(NibblePair, KnownVectors)
{
    struct Case {
        unsigned char byte, lo, hi;
    };
    const Case encodes[] = {{0xFF, 0x0F, 0x78}, {0x80, 0x00, 0x40}, {0x58, 0x08, 0x28}, {0xA5, 0x05, 0x50}};
    for (const Case& c : encodes) {
        unsigned char pair[2];
        NibblePair::encode(c.byte, pair);
        EXPECT_EQ(pair[0], c.lo) << int(c.byte);
        EXPECT_EQ(pair[1], c.hi) << int(c.byte);
    }
    // Decoding does not mask: stray bits of the low byte are ORed in.
    const Case decodes[] = {{0xFF, 0x0F, 0x78}, {0x10, 0x10, 0x00}, {0x15, 0x15, 0x00}, {0x7F, 0x7F, 0x00},
                            {0xFF, 0x7F, 0x7F}, {0x01, 0x01, 0x80}};
    // The expected bytes fit lo ORed with hi shifted left one, kept to eight bits. {0x7F, 0x7F}
    // gives 0x7F | 0xFE = 0xFF, and the top bit of 0x80 falls out, so {0x01, 0x80} gives 0x01.
    for (const Case& c : decodes) {
        const unsigned char pair[2] = {c.lo, c.hi};
        EXPECT_EQ(NibblePair::decode(pair), c.byte) << int(c.lo) << "," << int(c.hi);
    }
}

TEST_F(ImageTest, NamedFieldsLandOnTheirNibblePairs)
{
    struct Case {
        const char* field;
        unsigned char* byte;
        const unsigned char* pairs;
        std::size_t index;
    };
    const Case cases[] = {
        {"sound 3 root_key", &image->m_sound_ast[2].root_key, image->m_soundparam_au8[2], 46},
        {"sound 16 sample_rate", &image->m_sound_ast[15].sample_rate, image->m_soundparam_au8[15], 72},
        {"sound 1 finish_addr low", &image->m_sound_ast[0].finish_addr[2], image->m_soundparam_au8[0], 43},
        {"sound 9 hi_key_map8", &image->m_sound_ast[8].hi_key_map8, image->m_soundparam_au8[8], 63},
        {"sound 5 relative_mix_map1", &image->m_sound_ast[4].relative_mix_map1, image->m_soundparam_au8[4], 64},
        {"map G flags", &image->m_map_ast[15][MapRecord::kFlagsByte], image->m_mapparam_au8[15], 20},
        {"preset 12 left_channel", &image->m_preset_ast[11].left_channel, image->m_presetparam_au8[11], 30},
        {"preset 1 arp_split_point", &image->m_preset_ast[0].arp_split_point, image->m_presetparam_au8[0], 24},
        {"preset 2 lfo_freq", &image->m_preset_ast[1].lfo_freq, image->m_presetparam_au8[1], 4},
        {"preset 3 lfo_init_amount", &image->m_preset_ast[2].lfo_init_amount, image->m_presetparam_au8[2], 5},
        {"preset 4 target_pitch", &image->m_preset_ast[3].target_pitch, image->m_presetparam_au8[3], 7},
        {"preset 5 target_vca", &image->m_preset_ast[4].target_vca, image->m_presetparam_au8[4], 9},
        {"preset 6 keyboard_transpose", &image->m_preset_ast[5].keyboard_transpose, image->m_presetparam_au8[5], 12},
        {"preset 7 velocity_switch_threshold", &image->m_preset_ast[6].velocity_switch_threshold,
         image->m_presetparam_au8[6], 14},
        {"preset 8 pitchwheel_range", &image->m_preset_ast[7].pitchwheel_range, image->m_presetparam_au8[7], 26},
        {"preset 9 midi_flags", &image->m_preset_ast[8].midi_flags, image->m_presetparam_au8[8], 28},
    };
    // Each case writes 0xA5 into a named field, re-encodes every record, and expects 0x05, 0x50 at
    // pair offset 2 × index. Earlier cases' 0xA5 values stay set, which is harmless because each
    // case checks only its own pair.
    for (const Case& c : cases) {
        *c.byte = 0xA5;
        image->updateParamBytesFromStruct();
        EXPECT_EQ(c.pairs[2 * c.index], 0x05) << c.field;
        EXPECT_EQ(c.pairs[2 * c.index + 1], 0x50) << c.field;
    }
    // And back: the byte index of the record matches the field.
    image->m_soundparam_au8[6][2 * 46] = 0x0C;
    image->m_soundparam_au8[6][2 * 46 + 1] = 0x08;
    image->updateStructsFromParamBytes();
    EXPECT_EQ(image->m_sound_ast[6].root_key, 0x1C);
    EXPECT_EQ(image->m_sound_ast[6][46], 0x1C);
}

// ---- Construction and clearing ----------------------------------------------------------

TEST_F(ImageTest, ClearRestoresEveryDefault)
{
    // Expected records written out byte by byte, independent of the code under test.
    unsigned char sound[76] = {1, 1, 63, 255, 0, 128, 1, 1, 63, 255, 0, 128, 0x00, 0x3F, 0x7F, 0xFF, 128, 0, 128, 128};
    // Aggregate initialisation already zeroed the rest of the array, so only the non-zero defaults
    // past the first 20 bytes need setting.
    sound[45] = 128;
    sound[46] = 60;
    std::fill(sound + 48, sound + 56, 88);
    std::fill(sound + 64, sound + 72, 255);
    unsigned char map[22];
    std::fill(std::begin(map), std::end(map), 128);
    // The empty braces zero the whole preset, so the bytes set below are its only non-zero
    // defaults.
    unsigned char preset[47] = {};
    preset[3] = 1;
    preset[6] = 128;
    preset[11] = 60;
    preset[19] = 1;
    preset[26] = 2;
    preset[27] = 2;
    // Byte 28 is the preset's midi_flags index, and 0x77 is the same default the construction test
    // reads from a new image.
    preset[28] = 0x77;

    // Dirties everything a clear must reset: a stored sample, a name, every record byte (0xAA) and
    // a length word. Extended memory is set as well, to show that clear leaves the memory mode
    // alone.
    store(4, 5000);
    image->setExtendedMemory(true);
    image->setSampleName("dirty", 4);
    for (auto& r : image->m_sound_ast)
        std::memset(r.bytes(), 0xAA, SoundRecord::kSize);
    for (auto& r : image->m_map_ast)
        std::memset(r.bytes(), 0xAA, MapRecord::kSize);
    for (auto& r : image->m_preset_ast)
        std::memset(r.bytes(), 0xAA, PresetRecord::kSize);
    image->m_sample_length_words_au32[7] = 1234;

    image->clear();

    // The records and their nibble pairs must both come back. Pair bytes 92 and 93 carry record
    // byte 46, the root key of 60.
    for (unsigned s = 0; s < Ziduz2000::kSounds; ++s) {
        EXPECT_EQ(0, std::memcmp(image->m_sound_ast[s].bytes(), sound, sizeof sound)) << "sound " << s;
        unsigned char pair[2];
        NibblePair::encode(sound[46], pair);
        EXPECT_EQ(image->m_soundparam_au8[s][92], pair[0]);
        EXPECT_EQ(image->m_soundparam_au8[s][93], pair[1]);
    }
    for (unsigned m = 0; m < Ziduz2000::kMaps; ++m)
        EXPECT_EQ(0, std::memcmp(image->m_map_ast[m].bytes(), map, sizeof map)) << "map " << m;
    for (unsigned p = 0; p < Ziduz2000::kPresets; ++p) {
        EXPECT_EQ(0, std::memcmp(image->m_preset_ast[p].bytes(), preset, sizeof preset)) << "preset " << p;
        EXPECT_EQ(image->m_presetparam_au8[p][56], 0x07); // 0x77 at byte 28
        EXPECT_EQ(image->m_presetparam_au8[p][57], 0x38);
    }
    // Every slot's words are expected back at 2048, the value that also fills the words past a
    // stored sample, not only the words of slot 4 where the sample was stored.
    for (unsigned char slot = 0; slot < Ziduz2000::kSlots; ++slot) {
        EXPECT_EQ(image->getSampleName(slot)[0], '\0');
        EXPECT_EQ(image->m_sample_length_words_au32[slot], 0u);
        const unsigned short* words = image->getSampleData(slot);
        EXPECT_TRUE(std::all_of(words, words + Ziduz2000::kSlotWords, [](unsigned short w) { return w == 2048; }))
            << "slot " << int(slot);
        EXPECT_EQ(image->getSampleWords(slot), 0u);
    }
    EXPECT_TRUE(image->getExtendedMemory()); // the memory mode survives a clear
}

TEST(ImageConstruction, HeadlessWithNothingAttachedAndSelectRequestPending)
{
    // A new image already holds its defaults and has a select request pending without any clear,
    // even with the logger left null as well.
    Ziduz2000 image(nullptr, nullptr, nullptr);
    EXPECT_TRUE(image.selectRequestPending());
    EXPECT_FALSE(image.getExtendedMemory());
    EXPECT_EQ(image.m_preset_ast[0].midi_flags, 0x77);
    std::vector<unsigned short> words(10, 100);
    image.setSampleData(0, words.data(), 10, 31250); // logs through its own silent logger
    EXPECT_EQ(image.getEndPoint(0), 10u);
}

TEST_F(ImageTest, RemapLogsAndMakesNibblePairsCanonical)
{
    // remapMemory decodes the pairs into the records and re-encodes them. The pair 0xFF, 0xFF
    // decodes to 0xFF, whose canonical pair is 0x0F, 0x78.
    image->m_mapparam_au8[3][0] = 0xFF; // a stray high bit from outside
    image->m_mapparam_au8[3][1] = 0xFF;
    image->remapMemory();
    EXPECT_TRUE(log.contains("remapMemory()"));
    EXPECT_EQ(image->m_map_ast[3][0], 0xFF);
    EXPECT_EQ(image->m_mapparam_au8[3][0], 0x0F);
    EXPECT_EQ(image->m_mapparam_au8[3][1], 0x78);
}

// ---- Memory layout ---------------------------------------------------------------------

struct LayoutCase {
    // One layout case: the memory mode, the slots stored and their word counts, and for the slot
    // looked at its begin, end offset, absolute finish and expected word count.
    const char* name;
    bool extended;
    std::vector<std::pair<unsigned char, uint32_t>> samples; // slot, words stored
    unsigned char slot;                                      // the slot looked at
    uint32_t begin, end, finish, words;
};

void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

// Combines the image fixture with parameters, so each layout case starts on a fresh image.
class MemoryLayout : public ImageTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(MemoryLayout, PlacesTheSoundInWholeBlocks)
{
    const LayoutCase& c = GetParam();
    image->setExtendedMemory(c.extended);
    for (const auto& [slot, count] : c.samples)
        store(slot, count);
    // The cases fit a layout of end / 1024 + 1 whole blocks of 1024 words from begin, with
    // getSampleWords equal to finish − begin. For example, 3000 words take 3 blocks, so slot 1
    // runs from 1024 to 4095 and reports 3071. A full 1024 words already takes a second block.
    const SoundRecord& r = image->m_sound_ast[c.slot];
    EXPECT_EQ(address(r.begin_addr), c.begin);
    EXPECT_EQ(address(r.end_point), c.begin + c.end);
    EXPECT_EQ(address(r.finish_addr), c.finish);
    EXPECT_EQ(image->getEndPoint(c.slot), c.end);
    EXPECT_EQ(image->getSampleWords(c.slot), c.words);
    // After a fresh store, the start and both loop starts sit at offset 0 and both loop ends sit
    // on the last word of the blocks.
    EXPECT_EQ(image->getStartPoint(c.slot), 0u);
    EXPECT_EQ(image->getSustainLoopStart(c.slot), 0u);
    EXPECT_EQ(image->getReleaseLoopStart(c.slot), 0u);
    EXPECT_EQ(image->getSustainLoopEnd(c.slot), c.words);
    EXPECT_EQ(image->getReleaseLoopEnd(c.slot), c.words);
    EXPECT_EQ(r.sample_status, 0x30);
    EXPECT_EQ((address(r.finish_addr) + 1) % Ziduz2000::kBlockWords, 0u);
    // Words beyond the stored ones are silence; the stored ones are copied.
    const unsigned short* words = image->getSampleData(c.slot);
    // The last stored word keeps its ramp value, and the word right after it is already silence,
    // 2048.
    EXPECT_EQ(words[c.end - 1], (c.end - 1) % 4096);
    EXPECT_EQ(words[c.end], 2048);
}

// Slots 0–2 start in the lower half from 0. Slots 8, 9 and 15 start at 0x20000, or at 0x40000 in
// extended mode. A sample too long for its half is cut to fill it.
INSTANTIATE_TEST_SUITE_P(
    Image, MemoryLayout,
    ::testing::Values(
        LayoutCase{"ThousandWordsInSlot3", false, {{2, 1000}}, 2, 0, 1000, 1023, 1023},
        LayoutCase{"SecondSoundFollowsTheFirst", false, {{0, 1000}, {1, 3000}}, 1, 1024, 3000, 4095, 3071},
        LayoutCase{"UpperHalfStandard", false, {{8, 1000}}, 8, 0x20000, 1000, 0x203FF, 1023},
        LayoutCase{"UpperHalfExtended", true, {{8, 1000}}, 8, 0x40000, 1000, 0x403FF, 1023},
        LayoutCase{"ExactlyOneBlock", false, {{0, 1024}}, 0, 0, 1024, 0x7FF, 0x7FF},
        // The cut keeps the sample and its end point inside the half.
        LayoutCase{"CutStandard", false, {{0, 300000}}, 0, 0, 131071, 0x1FFFF, 131071},
        LayoutCase{"CutExtended", true, {{0, 300000}}, 0, 0, 262143, 0x3FFFF, 262143},
        LayoutCase{"CutUpperHalfStandard", false, {{15, 300000}}, 15, 0x20000, 131071, 0x3FFFF, 131071},
        LayoutCase{"CutUpperHalfExtended", true, {{9, 300000}}, 9, 0x40000, 262143, 0x7FFFF, 262143}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST_F(ImageTest, TheCutFollowsTheMemoryMode)
{
    // The cut is a half less one word: 0x20000 − 1 = 131071 in the standard mode, and 0x40000 − 1
    // = 262143 in extended mode.
    EXPECT_EQ(image->getMaxSampleWords(), 131071u);
    image->setExtendedMemory(true);
    EXPECT_EQ(image->getMaxSampleWords(), 262143u);
}

TEST_F(ImageTest, ExtendedMemoryMovesOnlyTheUpperHalf)
{
    // Switching modes moves upper-half sounds with their point offsets intact and leaves slot 0's
    // record byte for byte as it was.
    store(0, 1000);
    store(9, 5000);
    store(12, 2000);
    image->setReleaseLoopStart(9, 100);
    image->setReleaseLoopEnd(9, 4000);
    const SoundRecord lower = image->m_sound_ast[0];

    image->setExtendedMemory(true);
    EXPECT_EQ(0, std::memcmp(image->m_sound_ast[0].bytes(), lower.bytes(), SoundRecord::kSize));
    const SoundRecord& s10 = image->m_sound_ast[9];
    EXPECT_EQ(address(s10.begin_addr), 0x40000u);
    EXPECT_EQ(address(s10.release_loop_start), 0x40000u + 100);
    EXPECT_EQ(address(s10.release_loop_end), 0x40000u + 4000);
    // Slot 9's 5000 words take 5000 / 1024 + 1 = 5 blocks, so its finish is begin + 5119, and slot
    // 12 begins 5120 words up.
    EXPECT_EQ(address(s10.finish_addr), 0x40000u + 5119);
    EXPECT_EQ(address(image->m_sound_ast[12].begin_addr), 0x40000u + 5120);
    EXPECT_EQ(image->getReleaseLoopEnd(9), 4000u);

    // Switching back puts the upper sounds on the standard base with the same spacing.
    image->setExtendedMemory(false);
    EXPECT_EQ(address(image->m_sound_ast[9].begin_addr), 0x20000u);
    EXPECT_EQ(address(image->m_sound_ast[12].begin_addr), 0x20000u + 5120);
}

TEST_F(ImageTest, RateCodesAndIndices)
{
    struct Case {
        unsigned hz;
        unsigned char code;
        Ziduz2000::sample_rate_te index;
    };
    // On storing, 15625 maps to 0xFF, 31250 maps to 0x00, and every other rate, 44100 and 0
    // included, maps to 0x01.
    const Case cases[] = {{15625, 0xFF, Ziduz2000::SAMPLE_RATE_15625},
                          {31250, 0x00, Ziduz2000::SAMPLE_RATE_31250},
                          {41667, 0x01, Ziduz2000::SAMPLE_RATE_41667},
                          {44100, 0x01, Ziduz2000::SAMPLE_RATE_41667},
                          {0, 0x01, Ziduz2000::SAMPLE_RATE_41667}};
    for (const Case& c : cases) {
        store(5, 100, c.hz);
        EXPECT_EQ(image->m_sound_ast[5].sample_rate, c.code) << c.hz;
        EXPECT_EQ(image->getSampleRate(5), c.index) << c.hz;
    }
    // Codes from outside other than 0xFF and 0 count as 41.667 kHz.
    for (unsigned char code : {0x02, 0x7F, 0x80, 0xFE}) {
        image->m_sound_ast[5].sample_rate = code;
        EXPECT_EQ(image->getSampleRate(5), Ziduz2000::SAMPLE_RATE_41667) << int(code);
    }
    // rateInHz takes the rate index, not the stored code. Index 7, past the three rates, still
    // gives 41667.
    EXPECT_EQ(Ziduz2000::rateInHz(0), 15625u);
    EXPECT_EQ(Ziduz2000::rateInHz(1), 31250u);
    EXPECT_EQ(Ziduz2000::rateInHz(2), 41667u);
    EXPECT_EQ(Ziduz2000::rateInHz(7), 41667u);
}

TEST_F(ImageTest, StoringClampsWordsAndAcceptsTheSlotsOwnWords)
{
    const unsigned short loud[] = {0, 4095, 4096, 0xFFFF};
    // Words above 4095 are stored as 4095. The fifth word read back lies past the four stored and
    // is silence.
    image->setSampleData(1, loud, 4, 31250);
    const unsigned short* words = image->getSampleData(1);
    EXPECT_EQ(std::vector<unsigned short>(words, words + 5), (std::vector<unsigned short>{0, 4095, 4095, 4095, 2048}));

    // Re-storing a slot from its own words (say after editing them in place) keeps them.
    store(2, 3000);
    // The source lies inside the destination slot, ten words in. The stored words must be the old
    // 10 to 2009, not words already overwritten by the copy.
    image->setSampleData(2, image->getSampleData(2) + 10, 2000, 31250);
    EXPECT_EQ(image->getSampleData(2)[0], 10);
    EXPECT_EQ(image->getSampleData(2)[1999], 2009);
    EXPECT_EQ(image->getSampleData(2)[2000], 2048);

    image->setSampleData(3, nullptr, 500, 31250); // no words: an empty sample
    EXPECT_EQ(image->getEndPoint(3), 0u);
    // An empty sample still reports one block's worth, 1023 words, the same as a 1000-word one.
    EXPECT_EQ(image->getSampleWords(3), 1023u);
}

TEST_F(ImageTest, DeleteEmptiesTheRecordButKeepsTheWords)
{
    store(0, 2000);
    store(1, 1500);
    image->setSampleName("kick", 0);
    // A length word set by hand, so the test can show that deleteSample leaves it alone.
    image->m_sample_length_words_au32[0] = 2047;
    image->m_sound_ast[0].transpose_map3 = 5;
    image->updateParamBytesFromStruct();
    const std::vector<unsigned short> before(image->getSampleData(0), image->getSampleData(0) + 2000);

    // Deleting resets the record and frees its blocks but keeps the slot's words, and the next
    // used sound moves down into the freed space.
    image->deleteSample(0);

    const SoundRecord& r = image->m_sound_ast[0];
    EXPECT_EQ(r.sample_status, 0);
    for (unsigned map = 0; map < 8; ++map)
        EXPECT_EQ(image->m_sound_ast[0][SoundRecord::kTransposeMap1 + map], 88);
    // The emptied record's address fields, with finish on the last word of the first block.
    const std::pair<const Address24*, uint32_t> fields[] = {
        {&r.begin_addr, 0},         {&r.start_point, 0},      {&r.sustain_loop_start, 1}, {&r.sustain_loop_end, 2},
        {&r.release_loop_start, 1}, {&r.release_loop_end, 3}, {&r.end_point, 0},          {&r.finish_addr, 0x3FF}};
    for (const auto& [field, value] : fields)
        EXPECT_EQ(address(*field), value);
    using Getter = uint32_t (Ziduz2000::*)(unsigned char) const;
    // Once the record is empty, every size and point getter reports 0, whatever the address fields
    // hold.
    for (Getter get : {&Ziduz2000::getSampleWords, &Ziduz2000::getStartPoint, &Ziduz2000::getEndPoint,
                       &Ziduz2000::getSustainLoopStart, &Ziduz2000::getSustainLoopEnd,
                       &Ziduz2000::getReleaseLoopStart, &Ziduz2000::getReleaseLoopEnd})
        EXPECT_EQ((image.get()->*get)(0), 0u);
    EXPECT_EQ(image->getSampleName(0)[0], '\0');
    EXPECT_EQ(image->m_sample_length_words_au32[0], 2047u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), image->getSampleData(0)));
    // The next used sound moves down into the freed blocks.
    EXPECT_EQ(address(image->m_sound_ast[1].begin_addr), 0u);
    EXPECT_TRUE(nibblesMatchSounds(*image));
}

TEST_F(ImageTest, NamesAreCutAt254Characters)
{
    struct Case {
        std::string name;
        std::string stored;
    };
    // Names of 255 characters or more keep their first 254. Shorter names, the empty one included,
    // are stored as given.
    const Case cases[] = {{std::string(300, 'n'), std::string(254, 'n')},
                          {std::string(255, 'x'), std::string(254, 'x')},
                          {std::string(254, 'y'), std::string(254, 'y')},
                          {"Piano C3", "Piano C3"},
                          {"", ""}};
    for (const Case& c : cases) {
        image->setSampleName(std::string(254, 'z').c_str(), 7); // leftovers must not survive
        image->setSampleName(c.name.c_str(), 7);
        const char* stored = image->getSampleName(7);
        EXPECT_EQ(std::string(stored), c.stored);
        EXPECT_TRUE(std::all_of(stored + c.stored.size(), stored + Ziduz2000::kNameBytes, [](char ch) { return ch == 0; }));
    }
    image->setSampleName("self", 7);
    // The slot's own name is used as the source here, so source and destination are one buffer,
    // and the name must survive intact.
    image->setSampleName(image->getSampleName(7), 7);
    EXPECT_STREQ(image->getSampleName(7), "self");
    // A null name leaves an empty one.
    image->setSampleName(nullptr, 7);
    EXPECT_STREQ(image->getSampleName(7), "");
}

TEST_F(ImageTest, PointSettersStoreOffsetsFromBegin)
{
    using Setter = void (Ziduz2000::*)(unsigned char, unsigned int);
    using Getter = uint32_t (Ziduz2000::*)(unsigned char) const;
    struct Case {
        const char* name;
        Setter set;
        Getter get;
        Address24 SoundRecord::*field;
    };
    const Case cases[] = {
        {"start", &Ziduz2000::setStartPoint, &Ziduz2000::getStartPoint, &SoundRecord::start_point},
        {"end", &Ziduz2000::setEndPoint, &Ziduz2000::getEndPoint, &SoundRecord::end_point},
        {"sustain start", &Ziduz2000::setSustainLoopStart, &Ziduz2000::getSustainLoopStart,
         &SoundRecord::sustain_loop_start},
        {"sustain end", &Ziduz2000::setSustainLoopEnd, &Ziduz2000::getSustainLoopEnd, &SoundRecord::sustain_loop_end},
        {"release start", &Ziduz2000::setReleaseLoopStart, &Ziduz2000::getReleaseLoopStart,
         &SoundRecord::release_loop_start},
        {"release end", &Ziduz2000::setReleaseLoopEnd, &Ziduz2000::getReleaseLoopEnd, &SoundRecord::release_loop_end},
    };
    store(10, 4000); // begins at 0x20000
    // Each setter takes an offset from the slot's begin, writes begin + offset into its field and
    // keeps the nibble pairs in step. The getter gives the offset back.
    for (const Case& c : cases) {
        Ziduz2000& im = *image;
        (im.*c.set)(10, 1234);
        EXPECT_EQ((im.*c.get)(10), 1234u) << c.name;
        EXPECT_EQ(address(im.m_sound_ast[10].*c.field), 0x20000u + 1234) << c.name;
        EXPECT_TRUE(nibblesMatchSounds(im)) << c.name;
        (im.*c.set)(10, 0xFFFFFF); // wraps at 24 bits
        // 0x20000 + 0xFFFFFF = 0x101FFFF, and keeping its low 24 bits leaves 0x1FFFF.
        EXPECT_EQ(address(im.m_sound_ast[10].*c.field), 0x1FFFFu) << c.name;
        (im.*c.set)(3, 50); // unused slot: stored, but the getter reports 0
        EXPECT_EQ(address(im.m_sound_ast[3].*c.field), 50u) << c.name;
        EXPECT_EQ((im.*c.get)(3), 0u) << c.name;
    }
}

TEST_F(ImageTest, StatusFlagsTouchOnlyTheirBit)
{
    using Setter = void (Ziduz2000::*)(unsigned char, bool);
    using Getter = bool (Ziduz2000::*)(unsigned char) const;
    struct Case {
        const char* name;
        Setter set;
        Getter get;
        unsigned char mask;
    };
    const Case cases[] = {{"release loop", &Ziduz2000::setReleaseLoopActive, &Ziduz2000::releaseLoopEnabled, 0x02},
                          {"back and forth", &Ziduz2000::setBfLoopActive, &Ziduz2000::bfLoopEnabled, 0x04},
                          {"reverse", &Ziduz2000::setReverseActive, &Ziduz2000::reverseEnabled, 0x08}};
    Ziduz2000& im = *image;
    for (const Case& c : cases) {
        // Starting bytes with the bit clear, with every bit set, and with a mix, to show that only
        // the flag's own bit ever changes.
        for (unsigned char start : {0x00, 0xFF, 0x31}) {
            im.m_sound_ast[6].sample_status = start;
            (im.*c.set)(6, true);
            EXPECT_EQ(im.m_sound_ast[6].sample_status, start | c.mask) << c.name;
            EXPECT_TRUE((im.*c.get)(6)) << c.name;
            // Pair byte 88 = 2 × 44 holds the low four bits of record byte 44, which the expected
            // value ties to sample_status, so it must follow the change at once.
            EXPECT_EQ(im.m_soundparam_au8[6][88], (start | c.mask) & 0x0F) << c.name;
            (im.*c.set)(6, false);
            EXPECT_EQ(im.m_sound_ast[6].sample_status, start & ~c.mask) << c.name;
            EXPECT_FALSE((im.*c.get)(6)) << c.name;
        }
    }
    // Bit 0x01 reads as the sustain loop and leaves the release loop off.
    im.m_sound_ast[6].sample_status = 0x01;
    EXPECT_TRUE(im.sustainLoopEnabled(6));
    EXPECT_FALSE(im.releaseLoopEnabled(6));
}

TEST_F(ImageTest, LayoutSurvivesHostileAddresses)
{
    // Addresses from a file or the instrument may be anything: finish before begin,
    // points far away. The layout still yields block-aligned finishes and the word count
    // never exceeds a slot.
    SoundRecord& r = image->m_sound_ast[1];
    r.sample_status = 0x10;
    writeAddress(r.begin_addr, 0xFFFC00);
    writeAddress(r.finish_addr, 0x000010);
    writeAddress(r.end_point, 0x123456);
    image->updateParamBytesFromStruct();
    image->remapMemory();
    // The remap lays the sound out again from 0, and its finish ends on a block boundary even
    // though the finish it was given came before begin.
    EXPECT_EQ(address(r.begin_addr), 0u);
    EXPECT_EQ(address(r.finish_addr) & 0x3FF, 0x3FFu);
    EXPECT_LE(image->getSampleWords(1), Ziduz2000::kSlotWords);
    // The end keeps its offset from the old begin, computed modulo 2^24: 0x123456 − 0xFFFC00 wraps
    // to 0x123856.
    EXPECT_EQ(image->getEndPoint(1), (0x123456u - 0xFFFC00u) & 0xFFFFFF);
}

TEST_F(ImageTest, SlotsOutsideTheImageAreIgnored)
{
    // Slots 16 and 200 lie outside the image. The setters and the delete change nothing, and the
    // getters give null, 0 or false.
    image->setSampleData(16, ramp(10).data(), 10, 31250);
    image->deleteSample(200);
    image->setSampleName("x", 16);
    image->setStartPoint(16, 5);
    EXPECT_EQ(image->getSampleData(16), nullptr);
    EXPECT_EQ(image->getSampleName(16), nullptr);
    EXPECT_EQ(image->getSampleWords(16), 0u);
    EXPECT_FALSE(image->releaseLoopEnabled(16));
}
