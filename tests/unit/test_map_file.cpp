// The map file (.p2m): 44 bytes of one map in nibble-pair form, loaded into and saved
// from the current map; short files are refused, saves are atomic.
#include "core/files/atomicfile.h"
#include "core/files/bytesource.h"
#include "core/files/fileextension.h"
#include "core/files/mapfile.h"
#include "core/image/ziduz2000.h"
#include "support/tempdir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Builds raw file contents as `count` repeats of the pair (first, second). The default 22 pairs
// make the 44 bytes of one map, so trimming the result gives a short file.
std::vector<uint8_t> pairsOf(uint8_t first, uint8_t second, std::size_t count = 22)
{
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i < count; ++i) {
        bytes.push_back(first);
        bytes.push_back(second);
    }
    return bytes;
}

class MapFileTest : public ::testing::Test
{
protected:
    // Failure injection in AtomicFileWriter outlives a single test, so -1 turns it off after every
    // test. Without this, a test that sets it would make saves in later tests fail.
    void TearDown() override { AtomicFileWriter::failAfterBytes(-1); }

    // Every map's stored bytes and records, to show that nothing changed.
    struct Snapshot {
        unsigned char stored[Ziduz2000::kMaps][Ziduz2000::kMapParamBytes];
        MapRecord records[Ziduz2000::kMaps];
    };
    // Copies the pair bytes and the records of all kMaps maps, so a comparison catches a change to
    // any map, not only the one a test loads into.
    Snapshot snapshot() const
    {
        Snapshot s;
        std::memcpy(s.stored, image.m_mapparam_au8, sizeof s.stored);
        std::memcpy(static_cast<void*>(s.records), image.m_map_ast, sizeof s.records);
        return s;
    }
    bool unchanged(const Snapshot& s) const
    {
        // Both arrays must match byte for byte, so a load that wrote only the records, or only the
        // pair bytes, is still reported.
        return std::memcmp(s.stored, image.m_mapparam_au8, sizeof s.stored) == 0 &&
               std::memcmp(static_cast<const void*>(s.records), image.m_map_ast, sizeof s.records) == 0;
    }
    // A map whose bytes differ from the cleared 128 everywhere, stored canonically.
    void fillMap(unsigned map, unsigned char seed)
    {
        // Each record byte becomes seed + 7k, truncated to unsigned char; seed 9 gives 9, 16, 23
        // and so on.
        for (std::size_t k = 0; k < MapRecord::kSize; ++k)
            image.m_map_ast[map][k] = static_cast<unsigned char>(seed + k * 7);
        // Regenerates the stored pair bytes from the records, so the snapshot starts with both
        // views in agreement and a save writes the values just set.
        image.updateParamBytesFromStruct();
    }

    TempDir dir{"karvenna-p2m"};
    Ziduz2000 image{nullptr, nullptr, nullptr};
};

TEST_F(MapFileTest, AClearedMapSavesAsTwentyTwoPairsOf00And40)
{
    // Untouched maps hold 128 in every record byte. Saved canonically, each becomes the pair 0x00,
    // 0x40: low nibble 0 in the first byte and high nibble 8 shifted left by three in the second.
    const std::string path = dir.file("cleared.p2m");
    ASSERT_TRUE(MapFile::save(image, 3, path));
    EXPECT_EQ(readFileBytes(path), pairsOf(0x00, 0x40));
}

TEST_F(MapFileTest, PairsOutsideTheCanonicalFormLoadAndSaveBackCanonical)
{
    // Pairs of 0xFF, 0xFF still load, as 0xFF per byte. The expected values show that only the low
    // nibble of the first byte and bits 3 to 6 of the second are read.
    const std::string path = dir.write("ff.p2m", pairsOf(0xFF, 0xFF));
    ASSERT_TRUE(MapFile::load(image, 5, path));
    for (std::size_t k = 0; k < MapRecord::kSize; ++k)
        ASSERT_EQ(image.m_map_ast[5][k], 0xFF) << "byte " << k;
    // Map 4 keeps its cleared 128, so the load wrote only the map index it was given.
    EXPECT_EQ(image.m_map_ast[4][0], 128) << "only the current map is loaded";

    const std::string out = dir.file("back.p2m");
    ASSERT_TRUE(MapFile::save(image, 5, out));
    // Writing 0xFF back gives 0x0F and 0xF << 3 = 0x78, the canonical pair, not the raw 0xFF pair
    // that was read.
    EXPECT_EQ(readFileBytes(out), pairsOf(0x0F, 0x78));
}

TEST_F(MapFileTest, ALongerFileGivesItsFirstFortyFourBytes)
{
    std::vector<uint8_t> bytes;
    for (std::size_t k = 0; k < 22; ++k) {
        // First bytes carry the low nibble of k. Second bytes are 0x08, which is high nibble 1 in
        // canonical form, so each loaded value is (k & 0x0F) | 0x10.
        bytes.push_back(static_cast<uint8_t>(k & 0x0F));
        bytes.push_back(0x08);
    }
    bytes.push_back(0x7F); // the 45th byte is not looked at
    ASSERT_TRUE(MapFile::load(image, 15, dir.write("long.p2m", bytes)));
    for (std::size_t k = 0; k < MapRecord::kSize; ++k)
        ASSERT_EQ(image.m_map_ast[15][k], (k & 0x0F) | 0x10) << "byte " << k;
    // These pairs are already canonical, so the stored pair bytes of map 15 equal the first 44
    // file bytes exactly.
    EXPECT_EQ(0, std::memcmp(image.m_mapparam_au8[15], bytes.data(), 44));
}

TEST_F(MapFileTest, ShortEmptyOrMissingFilesChangeNothing)
{
    // Every map is filled with differing values first, so clearing or partly overwriting any of
    // them shows up in unchanged().
    for (unsigned m = 0; m < Ziduz2000::kMaps; ++m)
        fillMap(m, static_cast<unsigned char>(m * 3));
    const Snapshot before = snapshot();
    const std::vector<uint8_t> full = pairsOf(0x01, 0x08);
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"43 bytes", dir.write("short.p2m", std::vector<uint8_t>(full.begin(), full.end() - 1))},
        {"empty", dir.write("empty.p2m", std::vector<uint8_t>())},
        {"missing", dir.file("missing.p2m")},
        {"a folder", dir.path.string()},
    };
    // The cases are one byte short of 44, zero bytes, a path that does not exist and a directory.
    // Each load must return false and leave every map and its pair bytes as they were.
    for (const Case& c : cases) {
        EXPECT_FALSE(MapFile::load(image, 2, c.path)) << c.name;
        EXPECT_TRUE(unchanged(before)) << c.name;
    }
}

TEST_F(MapFileTest, AMapOutOfRangeIsRefused)
{
    const Snapshot before = snapshot();
    MapFile::Pairs pairs{};
    // Map 16 lies past maps 0 to 15, which the other tests use. Both apply and save must return
    // false for it.
    EXPECT_FALSE(MapFile::apply(image, 16, pairs));
    EXPECT_FALSE(MapFile::save(image, 16, dir.file("x.p2m")));
    EXPECT_TRUE(unchanged(before));
    // Zero directory entries shows that the refused save created neither the target file nor a
    // temporary one.
    EXPECT_EQ(dir.entries(), 0u);
}

TEST_F(MapFileTest, AFailedSaveLeavesTheOldFileAsItWas)
{
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    const std::string path = dir.write("kept.p2m", old);
    fillMap(7, 9);
    // Failing after 0, 20 and 43 bytes covers a write that stops before anything, one that stops
    // midway and one that stops a byte short of 44. In each case the three-byte old file must
    // survive intact.
    for (long long after : {0LL, 20LL, 43LL}) {
        AtomicFileWriter::failAfterBytes(after);
        EXPECT_FALSE(MapFile::save(image, 7, path)) << after;
        EXPECT_EQ(readFileBytes(path), old) << after;
    }
    // Only kept.p2m remains, so each aborted save removed its temporary file.
    EXPECT_EQ(dir.entries(), 1u) << "no temporary file is left behind";
}

TEST_F(MapFileTest, ReadsFromAnyByteSource)
{
    const std::vector<uint8_t> bytes = pairsOf(0x05, 0x10);
    MapFile::Pairs pairs{};
    // A memory source lets read be checked without any file. Given 44 bytes it succeeds, and the
    // pairs equal those bytes.
    MemoryByteSource enough(bytes.data(), bytes.size());
    ASSERT_TRUE(MapFile::read(enough, pairs));
    EXPECT_EQ(0, std::memcmp(pairs.data(), bytes.data(), 44));
    // A source of 43 bytes, one short, must make read return false.
    MemoryByteSource shortSource(bytes.data(), 43);
    EXPECT_FALSE(MapFile::read(shortSource, pairs));
}

struct NameCase {
    const char* chosen;
    const char* saved;
};

// Only the file name part is searched for ".p2m", case-sensitively.
TEST(MapFileName, TheExtensionIsAppendedUnlessTheNameContainsIt)
{
    // "x.p2m.old" keeps its name because ".p2m" occurs in it. "x.P2M" gains the extension because
    // the match is case-sensitive. "maps.p2m/x" gains it because an occurrence in the directory
    // part does not count.
    const NameCase cases[] = {
        {"x", "x.p2m"},
        {"x.p2m", "x.p2m"},
        {"x.p2m.old", "x.p2m.old"},
        {"x.P2M", "x.P2M.p2m"},
        {"maps.p2m/x", "maps.p2m/x.p2m"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(FileExtension::with(c.chosen, ".p2m", FileExtension::Match_te::ContainsCaseSensitive), c.saved)
            << c.chosen;
}

} // namespace
