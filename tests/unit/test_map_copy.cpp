// Copying a map onto another: the record, and within one half the sounds' key mappings.
#include "core/image/mapcopy.h"
#include "core/image/ziduz2000.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Every record and stored byte of the image, to compare before and after.
struct Snapshot {
    std::vector<unsigned char> bytes;
    // Concatenates the sound, map and preset records and then their three stored byte arrays, so
    // one comparison covers the whole image.
    explicit Snapshot(const Ziduz2000& image)
    {
        append(image.m_sound_ast, sizeof image.m_sound_ast);
        append(image.m_map_ast, sizeof image.m_map_ast);
        append(image.m_preset_ast, sizeof image.m_preset_ast);
        append(image.m_soundparam_au8, sizeof image.m_soundparam_au8);
        append(image.m_mapparam_au8, sizeof image.m_mapparam_au8);
        append(image.m_presetparam_au8, sizeof image.m_presetparam_au8);
    }
    void append(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    bool operator==(const Snapshot& other) const { return bytes == other.bytes; }
};

class MapCopyTest : public ::testing::Test
{
protected:
    // Every map and every per-map sound byte different, in canonical nibble form.
    void SetUp() override
    {
        // m * 16 + k * 3 + 1 gives every map different bytes.
        for (unsigned m = 0; m < 16; ++m)
            for (std::size_t k = 0; k < MapRecord::kSize; ++k)
                image.m_map_ast[m][k] = static_cast<unsigned char>(m * 16 + k * 3 + 1);
        for (unsigned s = 0; s < 16; ++s)
            for (unsigned slot = 0; slot < 8; ++slot) {
                // High keys and transposes differ per sound and slot; slot 6 (map 7 or 15) holds
                // kNotInMap everywhere; relative mix values are set so a copy of them would show.
                image.m_sound_ast[s].hiKeyMap(slot) = static_cast<unsigned char>(40 + s + 2 * slot);
                image.m_sound_ast[s].transposeMap(slot) = slot == 6 ? SoundRecord::kNotInMap
                                                                    : static_cast<unsigned char>(s + slot);
                image.m_sound_ast[s].relativeMixMap(slot) = static_cast<unsigned char>(200 + s + slot);
            }
        // Writes the stored bytes from the records, so the image starts with both forms in step.
        image.updateParamBytesFromStruct();
    }

    Ziduz2000 image{nullptr, nullptr, nullptr};
};

struct MappingCase {
    const char* name;
    unsigned source, destination;
    bool ticked;
    bool mappingsCopied;
};

TEST_F(MapCopyTest, CopiesTheRecordAndWithinAHalfTheSoundMappings)
{
    // Indices count from 0: 2 and 4 are maps 3 and 5, 9 and 11 are A and C.
    const MappingCase cases[] = {
        {"3 onto 5 with mappings", 2, 4, true, true},
        {"A onto C with mappings", 9, 11, true, true},
        {"7 onto 1 with mappings, from the slot of 88s", 6, 0, true, true},
        {"3 onto B: another half copies the record only", 2, 10, true, false},
        {"3 onto 5 without mappings", 2, 4, false, false},
    };
    for (const MappingCase& c : cases) {
        // All cases share one fixture, so each one rebuilds the image first.
        SetUp();
        SoundRecord sounds[16];
        std::memcpy(static_cast<void*>(sounds), image.m_sound_ast, sizeof sounds);

        ASSERT_TRUE(MapCopy::copy(image, c.source, c.destination, c.ticked)) << c.name;
        // The 44 stored bytes and the 22 record bytes of the destination must equal the source's.
        EXPECT_EQ(0, std::memcmp(image.m_mapparam_au8[c.destination], image.m_mapparam_au8[c.source], 44)) << c.name;
        EXPECT_EQ(0, std::memcmp(image.m_map_ast[c.destination].bytes(), image.m_map_ast[c.source].bytes(), 22))
            << c.name;
        // A map's slot in a sound is its index within its half, e.g. map 11 is slot 3.
        const unsigned from = c.source % 8, to = c.destination % 8;
        for (unsigned s = 0; s < 16; ++s) {
            // Only sounds in the source's half, only when ticked and only for a same-half
            // destination, take the source slot's high key and transpose into the destination
            // slot; e.g. 2 onto 4 copies slot 2 into slot 4 for sounds 0..7. All other slots stay.
            const bool copied = c.mappingsCopied && (s < 8) == (c.source < 8);
            for (unsigned slot = 0; slot < 8; ++slot) {
                const unsigned origin = copied && slot == to ? from : slot;
                EXPECT_EQ(image.m_sound_ast[s].hiKeyMap(slot), sounds[s].hiKeyMap(origin))
                    << c.name << ": sound " << s + 1 << " slot " << slot + 1;
                EXPECT_EQ(image.m_sound_ast[s].transposeMap(slot), sounds[s].transposeMap(origin))
                    << c.name << ": sound " << s + 1 << " slot " << slot + 1;
                // The relative mix is never copied.
                EXPECT_EQ(image.m_sound_ast[s].relativeMixMap(slot), sounds[s].relativeMixMap(slot)) << c.name;
            }
        }
        // The stored bytes follow the records.
        unsigned char decoded[SoundRecord::kSize];
        // Decodes the stored bytes of one sound in the source's half and compares them with its
        // record, proving they were rewritten.
        NibblePair::decodeRecord(image.m_soundparam_au8[c.source < 8 ? 3 : 12], SoundRecord::kSize, decoded);
        EXPECT_EQ(0, std::memcmp(decoded, image.m_sound_ast[c.source < 8 ? 3 : 12].bytes(), SoundRecord::kSize));
    }
}

TEST_F(MapCopyTest, AMapOntoItselfLeavesACanonicalImageAsItWas)
{
    // Copying a map onto itself must leave every byte as it was.
    const Snapshot before(image);
    ASSERT_TRUE(MapCopy::copy(image, 2, 2, true));
    EXPECT_TRUE(Snapshot(image) == before);
}

// A destination of 16 or more, or a source of 255, returns false and changes nothing.
TEST_F(MapCopyTest, AMapOutsideTheSixteenIsRefusedAndNothingChanges)
{
    const Snapshot before(image);
    for (unsigned destination : {16u, 255u})
        EXPECT_FALSE(MapCopy::copy(image, 2, destination, true)) << destination;
    EXPECT_FALSE(MapCopy::copy(image, 255, 3, false));
    EXPECT_TRUE(Snapshot(image) == before);
}

} // namespace
