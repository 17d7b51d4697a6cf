// Purge on a headless image: the kept words, their normalisation in single precision,
// the rebased points, the refusals that change nothing.
#include "core/image/ziduz2000.h"
#include "sound/soundpurge.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The sound index every purge in this file works on.
constexpr unsigned char kSound = 3;

struct Points {
    uint32_t start, end, sustainStart, sustainEnd, releaseStart, releaseEnd;
};

struct Fixture {
    Ziduz2000 image{nullptr, nullptr, nullptr};
    uint16_t* slot() { return image.getSampleData(kSound); }

    // Writes the words at the start of the slot of sound kSound, then sets all six points relative
    // to that slot.
    void sample(const std::vector<uint16_t>& words, const Points& p)
    {
        image.setSampleData(kSound, words.data(), unsigned(words.size()), 31250);
        image.setStartPoint(kSound, p.start);
        image.setEndPoint(kSound, p.end);
        image.setSustainLoopStart(kSound, p.sustainStart);
        image.setSustainLoopEnd(kSound, p.sustainEnd);
        image.setReleaseLoopStart(kSound, p.releaseStart);
        image.setReleaseLoopEnd(kSound, p.releaseEnd);
    }
    Points points() const
    {
        return {image.getStartPoint(kSound),        image.getEndPoint(kSound),
                image.getSustainLoopStart(kSound),  image.getSustainLoopEnd(kSound),
                image.getReleaseLoopStart(kSound), image.getReleaseLoopEnd(kSound)};
    }
};

// A sawtooth with period 200 spanning 1948 to 2147. Any 200 consecutive words reach a peak
// deviation of 100.
std::vector<uint16_t> wave(unsigned count)
{
    std::vector<uint16_t> words(count);
    for (unsigned k = 0; k < count; ++k)
        words[k] = uint16_t(2048 + int(k % 200) - 100); // -100 .. +99 around silence
    return words;
}

// The single-precision rule the instrument's editor uses: d * (2047.5 / peak), cut
// toward zero.
uint16_t normalised(uint16_t word, int peak)
{
    const float scale = 2047.5f / float(peak);
    return uint16_t(int(float(int(word) - 2048) * scale) + 2048);
}

TEST(Purge, KeepsTheRangeNormalisedAndRebasesThePoints)
{
    Fixture f;
    const std::vector<uint16_t> words = wave(3000);
    f.sample(words, {500, 1500, 600, 900, 1000, 1400});
    // Purge moves start to 0 and shifts every point down by the old start 500: 600 and 900 become
    // 100 and 400, 1000 and 1400 become 500 and 900.
    ASSERT_TRUE(SoundPurge::purge(f.image, kSound));

    const Points after = f.points();
    EXPECT_EQ(after.start, 0u);
    EXPECT_EQ(after.end, 1000u);
    EXPECT_EQ(after.sustainStart, 100u);
    EXPECT_EQ(after.sustainEnd, 400u);
    EXPECT_EQ(after.releaseStart, 500u);
    EXPECT_EQ(after.releaseEnd, 900u);
    EXPECT_EQ(f.image.getSampleWords(kSound), 1023u) << "finish closes the first 1024-word block";
    // Over words 500 to 1495 the peak is 100, giving a scale of 2047.5 / 100 = 20.475. Word 1948
    // (deviation -100) becomes int(-2047.5) + 2048 = 1.
    int peak = 0;
    for (unsigned k = 500; k < 1496; ++k)
        peak = std::max(peak, std::abs(int(words[k]) - 2048));
    // Only the first 996 of the 1000 kept words are normalised copies. The last four of the range,
    // and the rest of the slot, read 2048.
    for (unsigned k = 0; k < 996; ++k)
        ASSERT_EQ(f.slot()[k], normalised(words[500 + k], peak)) << k;
    EXPECT_TRUE(std::all_of(f.slot() + 996, f.slot() + Ziduz2000::kSlotWords, [](uint16_t w) { return w == 2048; }));
}

TEST(Purge, PeakThousandAndPeakTwoThousandFortyEight)
{
    struct Case {
        std::vector<uint16_t> words; // the kept range; four more words follow
        std::vector<uint16_t> expected;
    };
    // First case, peak 1000 and scale 2.0475: +1000 gives 2047 and so 4095, -1000 gives 1, +500
    // gives 1023.75 and so 3071, +1 gives 2 and so 2050. Second case, peak 2048 and scale about
    // 0.99976: -2048 gives -2047 and so 1, +1 falls to 0 and so 2048, +2047 gives 2046 and so
    // 4094.
    const std::vector<Case> cases = {
        {{3048, 1048, 2548, 2049, 2047, 2048}, {4095, 1, 3071, 2050, 2046, 2048}},
        {{0, 2049, 4095, 2048}, {1, 2048, 4094, 2048}},
    };
    for (const Case& c : cases) {
        Fixture f;
        std::vector<uint16_t> words = c.words;
        words.insert(words.end(), 4, 2048);
        f.sample(words, {0, uint32_t(words.size()), 0, 1, 0, 1});
        ASSERT_TRUE(SoundPurge::purge(f.image, kSound));
        EXPECT_EQ(std::vector<uint16_t>(f.slot(), f.slot() + c.expected.size()), c.expected);
    }
}

TEST(Purge, FourWordsASilentRangeAndASecondPurge)
{
    Fixture f;
    // A range of exactly four words holds no normalised words. The whole slot reads 2048 and the
    // end becomes 4.
    f.sample(wave(100), {10, 14, 10, 12, 10, 13});
    ASSERT_TRUE(SoundPurge::purge(f.image, kSound));
    EXPECT_TRUE(std::all_of(f.slot(), f.slot() + Ziduz2000::kSlotWords, [](uint16_t w) { return w == 2048; }));
    EXPECT_EQ(f.points().end, 4u);
    EXPECT_EQ(f.image.getSampleWords(kSound), 1023u);

    Fixture silent;
    // With no deviation in the range the words stay at 2048.
    silent.sample(std::vector<uint16_t>(500, 2048), {100, 300, 0, 1, 0, 1});
    ASSERT_TRUE(SoundPurge::purge(silent.image, kSound));
    EXPECT_TRUE(std::all_of(silent.slot(), silent.slot() + 500, [](uint16_t w) { return w == 2048; }));

    Fixture twice;
    twice.sample(wave(3000), {200, 2248, 300, 400, 500, 600});
    ASSERT_TRUE(SoundPurge::purge(twice.image, kSound));
    // After one purge the peak already maps to ±2047: 2047 * (2047.5 / 2047) truncates back to
    // 2047. A second purge must therefore leave the words and the record byte for byte as they
    // were.
    const std::vector<uint16_t> once(twice.slot(), twice.slot() + 3000);
    const SoundRecord record = twice.image.m_sound_ast[kSound];
    ASSERT_TRUE(SoundPurge::purge(twice.image, kSound));
    EXPECT_TRUE(std::equal(once.begin(), once.end(), twice.slot()));
    EXPECT_EQ(std::memcmp(&record, &twice.image.m_sound_ast[kSound], sizeof record), 0);
    EXPECT_EQ(twice.image.getSampleWords(kSound), 3071u) << "the blocks hold words 0 .. 2048";
}

TEST(Purge, LoopPointsBeforeTheStartBecomeZeroAndOnesAfterTheEndKeepTheirDistance)
{
    Fixture f;
    // Old start 1000: the sustain start 100 lies before it and clamps to 0, while 1200 gives 200.
    // The release points 1800 and 1900 lie past the end at 1500 yet still subtract to 800 and 900.
    f.sample(wave(3000), {1000, 1500, 100, 1200, 1800, 1900});
    ASSERT_TRUE(SoundPurge::purge(f.image, kSound));
    const Points after = f.points();
    EXPECT_EQ(after.sustainStart, 0u);
    EXPECT_EQ(after.sustainEnd, 200u);
    EXPECT_EQ(after.releaseStart, 800u);
    EXPECT_EQ(after.releaseEnd, 900u);
}

// A damaged record: loop points stored before the sample's first word lie before the kept
// range as well, and become 0 from the new first word rather than wrapped addresses.
TEST(Purge, LoopPointsBeforeTheSamplesFirstWordBecomeZero)
{
    Fixture f;
    const std::vector<uint16_t> first = wave(3000);
    // Sound 0 takes 3000 words, so the slot of kSound starts after three 1024-word blocks.
    f.image.setSampleData(0, first.data(), unsigned(first.size()), 31250);
    f.sample(wave(3000), {100, 1100, 0, 600, 700, 900});
    SoundRecord& record = f.image.m_sound_ast[kSound];
    const uint32_t begin = readAddress(record.begin_addr);
    ASSERT_EQ(begin, 3072u) << "the slot follows the first sound's three blocks";
    // Raw addresses are written below the slot's begin address, which the point setters cannot
    // express.
    writeAddress(record.sustain_loop_start, begin - 50);
    writeAddress(record.release_loop_start, begin - 1);
    // Brings the image's parameter bytes in line with the edited record before purge reads them.
    f.image.updateParamBytesFromStruct();

    ASSERT_TRUE(SoundPurge::purge(f.image, kSound));
    const uint32_t newBegin = readAddress(record.begin_addr);
    EXPECT_EQ(readAddress(record.sustain_loop_start), newBegin);
    EXPECT_EQ(readAddress(record.release_loop_start), newBegin);
    const Points after = f.points();
    // The ends subtract the old start 100: 600 gives 500 and 900 gives 800.
    EXPECT_EQ(after.sustainEnd, 500u);
    EXPECT_EQ(after.releaseEnd, 800u);
}

TEST(Purge, RefusedPointsChangeNothing)
{
    struct Case {
        const char* name;
        Points points;
    };
    // A range below four words, a backwards range and an end beyond the slot are each refused.
    const Case cases[] = {
        {"three words", {10, 13, 0, 1, 0, 1}},
        {"end before start", {500, 400, 0, 1, 0, 1}},
        {"end beyond the slot", {0, Ziduz2000::kSlotWords + 1, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.sample(wave(1000), c.points);
        // The record and the whole slot are captured so that any partial change made before
        // refusing would show up.
        const SoundRecord record = f.image.m_sound_ast[kSound];
        const std::vector<uint16_t> slot(f.slot(), f.slot() + Ziduz2000::kSlotWords);
        EXPECT_FALSE(SoundPurge::purge(f.image, kSound));
        EXPECT_EQ(std::memcmp(&record, &f.image.m_sound_ast[kSound], sizeof record), 0);
        EXPECT_TRUE(std::equal(slot.begin(), slot.end(), f.slot()));
    }
    Ziduz2000 empty(nullptr, nullptr, nullptr);
    EXPECT_FALSE(SoundPurge::purge(empty, kSound)) << "a sound without a sample";
}

TEST(Purge, AnUpperHalfSoundIsLaidOutAgainInItsHalf)
{
    Ziduz2000 image(nullptr, nullptr, nullptr);
    const std::vector<uint16_t> words = wave(5000);
    for (unsigned char s : {8, 9})
        image.setSampleData(s, words.data(), unsigned(words.size()), 31250);
    image.setStartPoint(8, 100);
    image.setEndPoint(8, 1100);
    // Purging sound 8 from 5000 words down to 1000 lets it fit one 1024-word block from the upper
    // half's start, so sound 9 moves down to begin right after that block.
    ASSERT_TRUE(SoundPurge::purge(image, 8));
    EXPECT_EQ(readAddress(image.m_sound_ast[8].begin_addr), Ziduz2000::kUpperHalfStandard);
    EXPECT_EQ(image.getEndPoint(8), 1000u);
    EXPECT_EQ(readAddress(image.m_sound_ast[9].begin_addr), Ziduz2000::kUpperHalfStandard + 1024)
        << "the next sound follows the shorter one";
}

} // namespace
