// Copying sounds inside the image: what a parameters-only copy, a full copy and the copy
// to all sounds move, and what they must never touch.
#include "core/image/ziduz2000.h"
#include "sound/soundcopy.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Record bytes that a parameters-only copy moves: 0 through 19 and 45, which is 21 bytes.
std::set<int> parameterBytes()
{
    std::set<int> bytes{45};
    for (int i = 0; i < 20; ++i)
        bytes.insert(i);
    return bytes;
}

// Record bytes that a full copy moves: the parameter set plus 20 through 44, 46, 47 and 72. Any
// byte not in this set, the per-map bytes among them, must stay with the destination.
std::set<int> fullCopyBytes()
{
    std::set<int> bytes = parameterBytes();
    for (int i = 20; i <= 44; ++i)
        bytes.insert(i);
    bytes.insert({46, 47, 72});
    return bytes;
}

class SoundCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        image = std::make_unique<Ziduz2000>(nullptr, nullptr, nullptr);
        // Every sound distinct in every byte that a copy could move, with its own sample.
        for (unsigned char s = 0; s < 16; ++s) {
            // Each sound gets a different length, 1000 + 300 × s words, so sound 0 has 1000 and
            // sound 10 has 4000. Every word holds 100 + s, so a copied sample can be told from the
            // one it replaced.
            std::vector<unsigned short> words(1000 + 300 * s, static_cast<unsigned short>(100 + s));
            image->setSampleData(s, words.data(), unsigned(words.size()), 31250);
            image->setSampleName(("Sound " + std::to_string(s + 1)).c_str(), s);
            SoundRecord& r = image->m_sound_ast[s];
            // Byte i of sound s is 3s + i + 1. For example, byte 4 is 11 in sound 2 and 20 in
            // sound 5, so no two sounds agree at the same position.
            for (int i : parameterBytes())
                r[i] = static_cast<unsigned char>(3 * s + i + 1);
            r.root_key = static_cast<unsigned char>(40 + s);
            r.tune_table = s;
            for (unsigned map = 0; map < 8; ++map) {
                // One map per sound is set to 88 and the rest to s + map. Each map's bytes then
                // differ between sounds, so a copy that wrongly moved them would show.
                r.transposeMap(map) = static_cast<unsigned char>(map == s % 8 ? 88 : s + map);
                r.hiKeyMap(map) = static_cast<unsigned char>(60 + s + map);
                r.relativeMixMap(map) = static_cast<unsigned char>(200 + s);
            }
            // The unused bytes are marked per sound too, so a copy that touches them is caught.
            r.unused[0] = r.unused[1] = r.unused[2] = static_cast<unsigned char>(0xE0 + s);
        }
        // The record fields edited above are encoded into the parameter bytes before the layout is
        // recomputed.
        image->updateParamBytesFromStruct();
        image->remapMemory();
    }

    // Before the copy is compared with the record after it: only `moved` may differ and
    // must equal the source's bytes.
    void expectMoved(const SoundRecord& source, const SoundRecord& before, const SoundRecord& after,
                     const std::set<int>& moved, bool addressesRelaidOut = false)
    {
        // Byte 44 is still checked when addresses are skipped, because the skip covers only 20
        // through 43.
        for (int i = 0; i < int(SoundRecord::kSize); ++i) {
            const bool address = i >= 20 && i <= 43;
            // After a full copy the destination is laid out anew, so its address bytes can
            // legitimately differ from both the source and the old value.
            if (addressesRelaidOut && address)
                continue;
            if (moved.count(i))
                EXPECT_EQ(int(after[i]), int(source[i])) << "byte " << i << " takes the source's";
            else
                EXPECT_EQ(int(after[i]), int(before[i])) << "byte " << i << " stays";
        }
    }

    // Returns the first `count` words of the sound's sample data.
    std::vector<unsigned short> words(unsigned char sound, std::size_t count) const
    {
        const unsigned short* data = image->getSampleData(sound);
        return {data, data + count};
    }

    std::unique_ptr<Ziduz2000> image;
};

TEST_F(SoundCopyTest, ParametersOnlyMoveBytes0To19And45AcrossHalvesToo)
{
    // The last two cases copy between the first and the second eight sounds.
    const std::pair<int, int> cases[] = {{2, 5}, {2, 12}, {13, 1}};
    for (const auto& [source, destination] : cases) {
        SCOPED_TRACE(std::to_string(source) + " -> " + std::to_string(destination));
        // Both records are snapshotted by value, because the copy writes into the destination in
        // place.
        const SoundRecord src = image->m_sound_ast[source];
        const SoundRecord before = image->m_sound_ast[destination];
        SoundCopy::copyParameters(src, image->m_sound_ast[destination]);
        expectMoved(src, before, image->m_sound_ast[destination], parameterBytes());
    }
}

TEST_F(SoundCopyTest, FullCopyAddsTheSampleSetTheWordsAndTheNameButNeverTheMapBytes)
{
    const std::pair<int, int> cases[] = {{9, 3}, {3, 9}, {4, 6}};
    for (const auto& [source, destination] : cases) {
        SCOPED_TRACE(std::to_string(source) + " -> " + std::to_string(destination));
        // Each case starts from a fresh image, because the previous case changed sounds. Without
        // this, 3 -> 9 would copy back what 9 -> 3 had just written.
        SetUp();
        const SoundRecord src = image->m_sound_ast[source];
        const SoundRecord before = image->m_sound_ast[destination];
        const uint32_t length = image->getSampleWords(source);
        const std::vector<unsigned short> sourceWords = words(source, length);

        SoundCopy::copySound(*image, source, destination);

        const SoundRecord& after = image->m_sound_ast[destination];
        // The sample status and the other moved bytes must match the source, while the addresses
        // are left to the new layout.
        expectMoved(src, before, after, fullCopyBytes(), true);
        EXPECT_EQ(image->getSampleWords(destination), length) << "the source's length";
        // End points are stored relative to begin_addr, so they stay equal even though the
        // destination's begin_addr moves.
        EXPECT_EQ(image->getEndPoint(destination), image->getEndPoint(source)) << "points relative to begin_addr";
        EXPECT_EQ(words(destination, length), sourceWords);
        EXPECT_STREQ(image->getSampleName(destination), image->getSampleName(source));
        EXPECT_EQ(image->getSampleWords(source), length) << "the source is unchanged";
    }
}

TEST_F(SoundCopyTest, ACopyOntoItselfChangesNothing)
{
    const SoundRecord before = image->m_sound_ast[7];
    // The whole slot is captured, not just the sample length, so a stray write anywhere in it
    // would be seen.
    const std::vector<unsigned short> wordsBefore = words(7, Ziduz2000::kSlotWords);
    const std::string name = image->getSampleName(7);
    SoundCopy::copySound(*image, 7, 7);
    for (int i = 0; i < int(SoundRecord::kSize); ++i)
        EXPECT_EQ(int(image->m_sound_ast[7][i]), int(before[i])) << "byte " << i;
    EXPECT_EQ(words(7, Ziduz2000::kSlotWords), wordsBefore);
    EXPECT_EQ(image->getSampleName(7), name);
}

TEST_F(SoundCopyTest, AnEmptySourceGivesItsStatusAddressesAndNameButLeavesTheOldWords)
{
    // The name is set after the delete, so the empty source still carries a name to copy.
    image->deleteSample(1);
    image->setSampleName("Silence", 1);
    const SoundRecord src = image->m_sound_ast[1];
    // The destination's words are captured to show that copying from an empty sound leaves them as
    // they were.
    const std::vector<unsigned short> wordsBefore = words(5, Ziduz2000::kSlotWords);

    SoundCopy::copySound(*image, 1, 5);

    const SoundRecord& after = image->m_sound_ast[5];
    EXPECT_EQ(after.sample_status, 0);
    for (int i = 20; i <= 43; ++i)
        EXPECT_EQ(int(after[i]), int(src[i])) << "address byte " << i << ": the layout skips an empty sound";
    EXPECT_EQ(image->getSampleWords(5), 0u);
    EXPECT_EQ(words(5, Ziduz2000::kSlotWords), wordsBefore);
    EXPECT_STREQ(image->getSampleName(5), "Silence");
}

TEST_F(SoundCopyTest, ALongerDestinationKeepsItsTailWords)
{
    const uint32_t shortLength = image->getSampleWords(0);
    const uint32_t longLength = image->getSampleWords(10);
    ASSERT_GT(longLength, shortLength);
    // These are the words beyond the short length, from 1000 up to the long sound's end, which
    // must survive the copy.
    const std::vector<unsigned short> tail(image->getSampleData(10) + shortLength, image->getSampleData(10) + longLength);

    SoundCopy::copySound(*image, 0, 10);

    EXPECT_EQ(image->getSampleWords(10), shortLength);
    EXPECT_EQ(words(10, shortLength), words(0, shortLength));
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), image->getSampleData(10) + shortLength));
}

TEST_F(SoundCopyTest, TheWordCopyStopsAtTheSlotsCapacity)
{
    // A record that claims far more words than a slot holds, as a hostile file could.
    SoundRecord& r = image->m_sound_ast[2];
    // A begin of 0 and a finish of 0xFFFFFF make the record report at least kSlotWords words.
    writeAddress(r.begin_addr, 0);
    writeAddress(r.finish_addr, 0xFFFFFF);
    std::fill(image->getSampleData(2), image->getSampleData(2) + Ziduz2000::kSlotWords, 4000);
    image->updateParamBytesFromStruct();
    ASSERT_GE(image->getSampleWords(2), Ziduz2000::kSlotWords);
    // The first word of sound 4's data is recorded, so a write running past the end of sound 3's
    // slot would change it.
    const unsigned short nextSlotFirst = image->getSampleData(4)[0];

    SoundCopy::copySound(*image, 2, 3);

    const unsigned short* copied = image->getSampleData(3);
    EXPECT_TRUE(std::all_of(copied, copied + Ziduz2000::kSlotWords, [](unsigned short w) { return w == 4000; }));
    EXPECT_EQ(image->getSampleData(4)[0], nextSlotFirst) << "nothing written past slot 4's start";
}

TEST_F(SoundCopyTest, CopyParametersToAllWritesEverySoundFromTheCurrentOne)
{
    SoundRecord before[16];
    std::copy(std::begin(image->m_sound_ast), std::end(image->m_sound_ast), before);
    SoundCopy::copyParametersToAll(*image, 11);
    for (unsigned s = 0; s < 16; ++s) {
        SCOPED_TRACE(s);
        // Sound 11 is included in the loop, so copying a sound onto itself must leave its
        // parameter bytes as they were.
        expectMoved(before[11], before[s], image->m_sound_ast[s], parameterBytes());
        unsigned char pair[2];
        // Record byte 3 is kept as a nibble pair at parameter bytes 6 and 7. The copy must update
        // that encoded form as well as the record.
        NibblePair::encode(image->m_sound_ast[s][3], pair);
        EXPECT_EQ(image->m_soundparam_au8[s][6], pair[0]) << "re-encoded";
        EXPECT_EQ(image->m_soundparam_au8[s][7], pair[1]);
    }
}

} // namespace
