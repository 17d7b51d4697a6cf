// What the sound page's preview plays for each play mode and the sound's reverse and
// back-and-forth bits, and which points it refuses, on a headless image.
#include "core/image/ziduz2000.h"
#include "sound/soundpreview.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using SoundPreview::Preview;

// The sound index every preview in this file builds and checks.
constexpr unsigned char kSound = 4;
// A mode value no preview accepts, used for the "no mode" case.
constexpr unsigned kNone = 0xFFFF;

struct Fixture {
    Ziduz2000 image{nullptr, nullptr, nullptr};
    std::unique_ptr<uint16_t[]> buffer = std::make_unique<uint16_t[]>(SoundPreview::kBufferWords);

    // A sample whose word k is k, so the played words name their own positions.
    Fixture()
    {
        std::vector<uint16_t> words(2000);
        for (unsigned k = 0; k < words.size(); ++k)
            words[k] = uint16_t(k);
        // Fills the slot of sound kSound with 2000 words at code rate 31250.
        image.setSampleData(kSound, words.data(), unsigned(words.size()), 31250);
    }
    // Sets the sustain and release loops to the same points, so modes 1 and 2 see identical loops.
    void points(uint32_t start, uint32_t end, uint32_t loopStart, uint32_t loopEnd)
    {
        image.setStartPoint(kSound, start);
        image.setEndPoint(kSound, end);
        image.setSustainLoopStart(kSound, loopStart);
        image.setSustainLoopEnd(kSound, loopEnd);
        image.setReleaseLoopStart(kSound, loopStart);
        image.setReleaseLoopEnd(kSound, loopEnd);
    }
    void bits(bool reverse, bool backAndForth)
    {
        image.setReverseActive(kSound, reverse);
        image.setBfLoopActive(kSound, backAndForth);
    }
    // Previews needing a rearranged order are written into buffer. Others may point straight at
    // the slot.
    Preview build(unsigned mode) { return SoundPreview::build(image, kSound, mode, buffer.get()); }
};

std::vector<int> played(const Preview& p)
{
    return std::vector<int>(p.words, p.words + p.count);
}

struct Row {
    const char* name;
    unsigned mode;
    bool reverse;
    bool backAndForth;
    uint32_t start, end, loopStart, loopEnd;
    std::vector<int> words;
    bool loop;
};

class PreviewRows : public ::testing::TestWithParam<Row>
{
};

TEST_P(PreviewRows, PlaysTheWordsInOrder)
{
    const Row& r = GetParam();
    Fixture f;
    f.points(r.start, r.end, r.loopStart, r.loopEnd);
    f.bits(r.reverse, r.backAndForth);
    const Preview p = f.build(r.mode);
    ASSERT_TRUE(p.playable);
    EXPECT_EQ(played(p), r.words);
    EXPECT_EQ(p.loop, r.loop);
    EXPECT_EQ(p.rate, 31250u);
    // Reversed previews, and back-and-forth in release mode, must be written out to the buffer.
    // Every other preview points into the sample slot, so its words pointer differs from buffer.
    const bool throughBuffer = r.reverse || (r.mode == SoundPreview::RELEASE_LOOP && r.backAndForth);
    if (p.count > 0) {
        EXPECT_EQ(p.words == f.buffer.get(), throughBuffer) << "forward previews play from the slot";
    }
}

// Mode 0 plays start up to end without end itself (100..104 gives four words). Modes 1 and 2 play
// the loop with both ends included (10..13 gives four words). Back-and-forth counts only in mode
// 2: it goes up and back without repeating either end, so 4 loop words give 6. Two words give 2,
// and a single word stays 1. Loop points need not lie between start and end.
INSTANTIATE_TEST_SUITE_P(
    Table, PreviewRows,
    ::testing::Values(
        Row{"whole", 0, false, false, 100, 104, 0, 0, {100, 101, 102, 103}, false},
        Row{"whole_bf_ignored", 0, false, true, 100, 104, 0, 0, {100, 101, 102, 103}, false},
        Row{"whole_reverse", 0, true, false, 100, 104, 0, 0, {103, 102, 101, 100}, false},
        Row{"whole_empty", 0, false, false, 100, 100, 0, 0, {}, false},
        Row{"sustain", 1, false, false, 0, 1000, 10, 13, {10, 11, 12, 13}, true},
        Row{"sustain_bf_ignored", 1, false, true, 0, 1000, 10, 13, {10, 11, 12, 13}, true},
        Row{"sustain_reverse", 1, true, false, 0, 1000, 10, 13, {13, 12, 11, 10}, true},
        Row{"release", 2, false, false, 0, 1000, 10, 13, {10, 11, 12, 13}, true},
        Row{"release_reverse", 2, true, false, 0, 1000, 10, 13, {13, 12, 11, 10}, true},
        Row{"release_bf", 2, false, true, 0, 1000, 10, 13, {10, 11, 12, 13, 12, 11}, true},
        Row{"release_bf_reverse", 2, true, true, 0, 1000, 10, 13, {13, 12, 11, 10, 11, 12}, true},
        Row{"release_bf_two", 2, false, true, 0, 1000, 10, 11, {10, 11}, true},
        Row{"release_bf_one", 2, false, true, 0, 1000, 10, 10, {10}, true},
        Row{"release_bf_reverse_one", 2, true, true, 0, 1000, 10, 10, {10}, true},
        Row{"loop_outside_the_points", 1, false, false, 100, 200, 1500, 1502, {1500, 1501, 1502}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundPreview, RefusesUnknownModesOutOfOrderAndOutOfSlotPoints)
{
    struct Case {
        const char* name;
        unsigned mode;
        uint32_t start, end, loopStart, loopEnd;
    };
    // Modes above 2 are refused. An end of exactly slot words is accepted for mode 0, but a loop
    // end equal to slot is refused because the loop end is itself played.
    const uint32_t slot = Ziduz2000::kSlotWords;
    const Case cases[] = {
        {"no mode", kNone, 0, 100, 10, 20},
        {"mode 3", 3, 0, 100, 10, 20},
        {"end before start", 0, 100, 99, 10, 20},
        {"end beyond the slot", 0, 0, slot + 1, 10, 20},
        {"sustain end before start", 1, 0, 100, 20, 19},
        {"release end before start", 2, 0, 100, 20, 19},
        {"sustain end at the slot's end", 1, 0, 100, slot - 2, slot},
        {"release end at the slot's end", 2, 0, 100, slot - 2, slot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.points(c.start, c.end, c.loopStart, c.loopEnd);
        EXPECT_FALSE(f.build(c.mode).playable);
    }
}

TEST(SoundPreview, TheLargestPreviewsFitTheBufferAndTheSlot)
{
    Fixture f;
    const uint32_t slot = Ziduz2000::kSlotWords;
    // The largest accepted loop, 0 to slot - 1 inclusive, played back and forth gives slot + (slot
    // - 2) words. The buffer must hold that many.
    f.points(0, slot, 0, slot - 1);
    f.bits(false, true);
    const Preview bf = f.build(SoundPreview::RELEASE_LOOP);
    ASSERT_TRUE(bf.playable);
    EXPECT_EQ(bf.count, 2 * slot - 2);
    f.bits(true, false);
    const Preview whole = f.build(SoundPreview::WHOLE_SAMPLE);
    ASSERT_TRUE(whole.playable);
    EXPECT_EQ(whole.count, slot);
    // Reversed, the first word played is the slot's last, slot - 1.
    EXPECT_EQ(whole.words[0], f.image.getSampleData(kSound)[slot - 1]);
}

TEST(SoundPreview, AnEmptySoundAndTheRates)
{
    Ziduz2000 image(nullptr, nullptr, nullptr);
    auto buffer = std::make_unique<uint16_t[]>(SoundPreview::kBufferWords);
    const Preview whole = SoundPreview::build(image, 0, SoundPreview::WHOLE_SAMPLE, buffer.get());
    ASSERT_TRUE(whole.playable);
    EXPECT_EQ(whole.count, 0u);
    const Preview loop = SoundPreview::build(image, 0, SoundPreview::SUSTAIN_LOOP, buffer.get());
    ASSERT_TRUE(loop.playable);
    // A fresh image has all points at 0, so the loop covers word 0 to word 0 inclusive.
    EXPECT_EQ(loop.count, 1u) << "word 0 repeated";
    EXPECT_TRUE(loop.loop);

    struct Rate {
        unsigned char code;
        unsigned hz;
    };
    // The rate code maps as shown: 0xFF gives 15625, 0 gives 31250, and each other code tried
    // gives 41667.
    for (const Rate& r : {Rate{0xFF, 15625}, Rate{0, 31250}, Rate{1, 41667}, Rate{2, 41667}, Rate{0x80, 41667}}) {
        image.m_sound_ast[0].sample_rate = r.code;
        EXPECT_EQ(SoundPreview::build(image, 0, SoundPreview::WHOLE_SAMPLE, buffer.get()).rate, r.hz) << int(r.code);
    }
}

} // namespace
