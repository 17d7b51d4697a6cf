/*
 * Builds SoundFont 2 files in memory with the support builders (sf2File, riffFile, listChunk,
 * subChunk, shdrRecords and RiffBuilder) and loads them through SoundFont::loadFromMemory or
 * SoundFont::load. It then checks the resulting sample list. The small helpers load a buffer and
 * report the load result, pull out sample names and converted words, make a sample header whose
 * loop equals its range, and join byte runs. The tests cover the conversion of signed 16-bit words
 * to unsigned words centred on 2048 and which headers are accepted or dropped. They also cover how
 * chunks are walked and how oversized or truncated sizes are contained, and that only RIFF input
 * is accepted. Finally, each load replaces the list and copied samples own their words.
 */
#include "core/files/soundfont.h"
#include "support/riffbuilder.h"
#include "support/tempdir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// Loads from memory and hands back the font even when loading fails. When isRiff is given, it
// receives loadFromMemory's result, which the tests treat as "the input starts as RIFF" rather
// than "samples were found".
SoundFont readBytes(const Bytes& file, bool* isRiff = nullptr)
{
    SoundFont font;
    const bool result = font.loadFromMemory(file.data(), file.size());
    if (isRiff)
        *isRiff = result;
    return font;
}

std::vector<std::string> namesOf(const SoundFont& font)
{
    std::vector<std::string> names;
    for (const auto& sample : font.getSampleList())
        names.push_back(sample.getNameText());
    return names;
}

// Copies getLength() words from the sample's converted data, so a comparison sees the unsigned
// words, not the file's signed ones.
std::vector<uint16_t> wordsOf(const SoundFontSample& sample)
{
    return std::vector<uint16_t>(sample.getSampleData(), sample.getSampleData() + sample.getLength());
}

// Sets the loop points equal to the range, so an accepted header lists loop start 0 and loop end
// equal to its length. The default type 1 is the one the tests list as an ordinary mono sample.
Sf2Header header(const std::string& name, uint32_t start, uint32_t end, uint16_t type = 1)
{
    Sf2Header h;
    h.name = name;
    h.start = h.startLoop = start;
    h.end = h.endLoop = end;
    h.type = type;
    return h;
}

// Joins the parts in order into one byte run, so chunks can be laid out back to back.
Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}


} // namespace

TEST(SoundFont, ListsAMonoSampleWithItsLoopRateKeyAndName)
{
    Sf2Header h;
    h.name = "Twenty characters!!!"; // all 20 bytes used: no terminator
    h.start = 0;
    h.end = 4;
    h.startLoop = 1;
    h.endLoop = 3;
    h.rate = 31250;
    h.key = 60;
    h.pitch = -7;
    // Each raw word becomes raw / 16, truncated toward zero, plus 2048: 0 gives 2048, 16 gives
    // 2049, -16 gives 2047 and 32767 gives 4095.
    SoundFont font = readBytes(sf2File({0, 16, -16, 32767}, {h}));
    ASSERT_EQ(font.getSampleList().size(), 1u);
    const SoundFontSample& s = font.getSampleList()[0];
    EXPECT_EQ(s.getLength(), 4u);
    EXPECT_EQ(s.getLoopStart(), 1u);
    EXPECT_EQ(s.getLoopEnd(), 3u);
    EXPECT_EQ(s.getSampleRate(), 31250u);
    EXPECT_EQ(s.getRootKey(), 60);
    EXPECT_EQ(s.getPitchCorrection(), -7);
    // getName exposes all 20 stored bytes. getNameText must still stop at 20 when no zero byte
    // ends the name.
    EXPECT_EQ(std::string(s.getName(), 20), "Twenty characters!!!");
    EXPECT_EQ(s.getNameText(), "Twenty characters!!!");
    EXPECT_EQ(wordsOf(s), (std::vector<uint16_t>{2048, 2049, 2047, 4095}));
}

TEST(SoundFont, ConvertsRawWordsTruncatingTowardZero)
{
    // Traced through raw / 16 truncated toward zero plus 2048: -32768 gives -2048 and so 0; -17
    // and -16 both give -1 and so 2047; -1 and 15 both give 0 and so 2048; 32767 gives 2047 and so
    // 4095.
    const std::vector<int16_t> raw = {-32768, -17, -16, -1, 0, 15, 16, 32767};
    const std::vector<uint16_t> expected = {0, 2047, 2047, 2048, 2048, 2048, 2049, 4095};
    SoundFont font = readBytes(sf2File(raw, {header("all", 0, 8)}));
    ASSERT_EQ(font.getSampleList().size(), 1u);
    EXPECT_EQ(wordsOf(font.getSampleList()[0]), expected);
}

// One header placed between two valid neighbours. When listed is false, the length and loop fields
// are not checked.
struct HeaderCase {
    const char* what;
    Sf2Header header;
    bool listed;
    uint32_t length, loopStart, loopEnd;
};

TEST(SoundFont, TakesEachHeaderOnItsOwnMerits)
{
    Sf2Header offset = header("offset", 1000, 3000);
    offset.startLoop = 1500;
    offset.endLoop = 1800;
    Sf2Header wrapped = header("wrapped", 100, 200);
    wrapped.startLoop = 50; // before the sample: the raw difference wraps
    wrapped.endLoop = 250;
    // Loop points are reported relative to start with plain unsigned subtraction and are not
    // clamped to the length: 50 - 100 wraps to 0xFFFFFFCE, and 250 - 100 gives 150 past a 100-word
    // sample. Headers with the 0x8000 bit set, an empty or backwards range, an end beyond the 4000
    // data words, or a start near the top of the 32-bit range are dropped.
    const HeaderCase cases[] = {
        {"loop points relative to the start", offset, true, 2000, 500, 800},
        {"loop before the start wraps", wrapped, true, 100, 0xFFFFFFCEu, 150},
        {"whole sample data", header("whole", 0, 4000), true, 4000, 0, 4000},
        {"right channel", header("right", 0, 10, 2), true, 10, 0, 10},
        {"left channel", header("left", 0, 10, 4), true, 10, 0, 10},
        {"linked", header("linked", 0, 10, 8), true, 10, 0, 10},
        {"ROM mono", header("rom", 0, 10, 0x8001), false, 0, 0, 0},
        {"ROM right", header("rom", 0, 10, 0x8002), false, 0, 0, 0},
        {"ROM left", header("rom", 0, 10, 0x8004), false, 0, 0, 0},
        {"ROM linked", header("rom", 0, 10, 0x8008), false, 0, 0, 0},
        {"zero length", header("empty", 10, 10), false, 0, 0, 0},
        {"end before start", header("backwards", 20, 10), false, 0, 0, 0},
        {"one past the data", header("past", 3999, 4001), false, 0, 0, 0},
        {"start far outside", header("far", 0xFFFFFFF0u, 0xFFFFFFFFu), false, 0, 0, 0},
    };
    const std::vector<int16_t> data(4000, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Neighbours on both sides must be listed whatever happens to the case itself.
        SoundFont font = readBytes(sf2File(data, {header("before", 0, 1), c.header, header("after", 1, 2)}));
        const auto& list = font.getSampleList();
        // A dropped header must not end the walk, so the list holds 2 entries and both neighbours
        // stay in place.
        ASSERT_EQ(list.size(), c.listed ? 3u : 2u);
        EXPECT_EQ(list.front().getNameText(), "before");
        EXPECT_EQ(list.back().getNameText(), "after");
        if (!c.listed)
            continue;
        EXPECT_EQ(list[1].getLength(), c.length);
        EXPECT_EQ(list[1].getLoopStart(), c.loopStart);
        EXPECT_EQ(list[1].getLoopEnd(), c.loopEnd);
    }
}

TEST(SoundFont, SkipsOtherSubChunksAndReadsTheListsThatFollow)
{
    RiffBuilder sm24;
    sm24.u32(0).u32(0).u8(7); // odd size, but SoundFont chunks are walked by their sizes alone
    const Bytes smpl = subChunk("smpl", s16Frames({16, 32, 48}));
    // The sm24 payload is 9 bytes long. The pdta list that follows is still found, which shows
    // sizes are followed without padding to an even length.
    const Bytes sdta = listChunk("sdta", concat({smpl, subChunk("sm24", sm24.bytes)}));
    const Bytes shdr = subChunk("shdr", shdrRecords({header("s", 0, 3)}));
    // A 38-byte phdr record precedes shdr in pdta and has to be stepped over, not read as sample
    // headers.
    const Bytes pdta = listChunk("pdta", concat({subChunk("phdr", Bytes(38, 0)), shdr}));
    RiffBuilder other;
    other.chunk("junk", Bytes(10, 1));
    // The shdr inside an unknown list type is ignored. Only the one inside pdta contributes, so
    // "ignored" never appears.
    const Bytes unknownList = listChunk("abcd", subChunk("shdr", shdrRecords({header("ignored", 0, 3)})));
    SoundFont font = readBytes(riffFile("sfbk", concat({other.bytes, unknownList, sdta, pdta})));
    EXPECT_EQ(namesOf(font), std::vector<std::string>{"s"});
    ASSERT_EQ(font.getSampleList().size(), 1u);
    // 16, 32 and 48 become 2048 + 1, 2 and 3.
    EXPECT_EQ(wordsOf(font.getSampleList()[0]), (std::vector<uint16_t>{2049, 2050, 2051}));
}

struct HostileCase {
    const char* what;
    Bytes file;
    std::vector<std::string> names;
};

TEST(SoundFont, HostileSizesNeverReachPastTheFile)
{
    const Bytes sdta = listChunk("sdta", subChunk("smpl", s16Frames(std::vector<int16_t>(64, 100))));
    const Bytes pdta = listChunk("pdta", subChunk("shdr", shdrRecords({header("a", 0, 8), header("b", 8, 64)})));
    // Writes a LIST whose declared size is independent of the payload actually appended, so the
    // size can claim more than the file holds.
    auto list = [](const char* type, uint32_t declared, const Bytes& payload) {
        RiffBuilder out;
        out.id("LIST").u32(declared).id(type).raw(payload);
        return out.bytes;
    };
    // Same as list but for a sub-chunk, through chunkDeclaring, whose declared size may exceed the
    // payload.
    auto sub = [](const char* id, uint32_t declared, const Bytes& payload) {
        RiffBuilder out;
        out.chunkDeclaring(id, declared, payload);
        return out.bytes;
    };
    const Bytes records = shdrRecords({header("x", 0, 8)});
    RiffBuilder bigSkip;
    bigSkip.chunkDeclaring("junk", 0xFFFFFFFF, {});

    const Bytes lists = concat({sdta, pdta});
    const Bytes twoRecords = concat({records, records});
    auto sf2 = [](std::initializer_list<Bytes> parts) { return riffFile("sfbk", concat(parts)); };
    const Bytes emptyList = {'L', 'I', 'S', 'T', 0, 0, 0, 0};
    const Bytes tinyList = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'p', 'd', 't'};
    // The list has room for only 7 bytes of an 8-byte sub-chunk header. The trailing list must be
    // skipped without losing the names already read.
    const Bytes cutSubChunkHeader = list("pdta", 4 + 7, Bytes{'s', 'h', 'd', 'r', 46, 0, 0});
    // 46 + 45 bytes: only whole 46-byte records count, so only "x" is listed.
    const Bytes shortRecords = listChunk("pdta", subChunk("shdr", concat({records, Bytes(45, 0)})));

    // Names are expected only when a complete shdr lies inside both its list and the file after
    // the smpl data. "sub-chunk past its list" declares 92 bytes where the list, sized 4 + 8 + 46,
    // holds one record, so nothing is listed. A smpl that claims 0xFFFFFFF0 bytes, or headers met
    // before any data, also leave the list empty. Oversized chunks after the headers leave earlier
    // names intact.
    const HostileCase cases[] = {
        {"valid", sf2({lists}), {"a", "b"}},
        {"trailing LIST larger than the file", sf2({lists, list("pdta", 0xFFFFFFFF, {})}), {"a", "b"}},
        {"LIST larger than the file before the headers", sf2({sdta, list("pdta", 0x7FFFFFFF, records)}), {}},
        {"LIST of size 0", sf2({sdta, emptyList, pdta}), {"a", "b"}},
        {"LIST of size 3", sf2({sdta, tinyList, pdta}), {"a", "b"}},
        {"sub-chunk past its list", sf2({sdta, list("pdta", 4 + 8 + 46, sub("shdr", 92, twoRecords))}), {}},
        {"sub-chunk size 0xFFFFFFFF", sf2({sdta, list("pdta", 4 + 8 + 46, sub("shdr", 0xFFFFFFFF, records))}), {}},
        {"smpl size 0xFFFFFFF0", sf2({list("sdta", 4 + 8, sub("smpl", 0xFFFFFFF0, {})), pdta}), {}},
        {"sub-chunk header cut", sf2({lists, cutSubChunkHeader}), {"a", "b"}},
        {"headers before the data", sf2({pdta, sdta}), {}},
        {"unknown chunk past the end", sf2({lists, bigSkip.bytes}), {"a", "b"}},
        {"headers not a multiple of 46", sf2({sdta, shortRecords}), {"x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool isRiff = false;
        SoundFont font = readBytes(c.file, &isRiff);
        EXPECT_TRUE(isRiff);
        EXPECT_EQ(namesOf(font), c.names);
    }
}

TEST(SoundFont, HeadersSharingOneRangeCannotExhaustMemory)
{
    const uint32_t words = 1000;
    std::vector<Sf2Header> headers(100, header("same", 0, words));
    SoundFont font = readBytes(sf2File(std::vector<int16_t>(words, 0), headers));
    // All 100 headers span the same 1000 words. The list stops at kWordBudgetFactor entries, which
    // keeps the listed words within that factor of the data's own words.
    EXPECT_EQ(font.getSampleList().size(), SoundFont::kWordBudgetFactor);
}

TEST(SoundFont, EveryCutOfAValidFileIsReadSafely)
{
    const Bytes file = sf2File({1, 2, 3, 4, 5, 6}, {header("a", 0, 3), header("b", 3, 6)});
    // Every prefix, from empty to whole, must load without reading past its end. From 4 bytes on
    // the "RIFF" id is present, so the result is true from there.
    for (std::size_t cut = 0; cut <= file.size(); ++cut) {
        bool isRiff = false;
        SoundFont font = readBytes(Bytes(file.begin(), file.begin() + cut), &isRiff);
        EXPECT_EQ(isRiff, cut >= 4) << cut;
        ASSERT_LE(font.getSampleList().size(), 2u) << cut;
    }
    EXPECT_EQ(readBytes(file).getSampleList().size(), 2u);
}

struct FormCase {
    const char* what;
    Bytes file;
    bool result;
};

TEST(SoundFont, OnlyARiffFileIsAccepted)
{
    Bytes notSfbk = sf2File({1, 2}, {header("a", 0, 2)}); // a good SoundFont but for its form type
    // A RIFF form type sits at byte 8, after the 4-byte id and 4-byte size.
    std::memcpy(&notSfbk[8], "WAVE", 4);
    const FormCase cases[] = {
        {"empty", {}, false},
        {"three bytes", {'R', 'I', 'F'}, false},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 's', 'f', 'b', 'k'}, false},
        {"RIFF, no form", {'R', 'I', 'F', 'F'}, true},
        {"RIFF but WAVE", notSfbk, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from the opposite of the expected value makes the check fail if readBytes never
        // writes the flag.
        bool isRiff = !c.result;
        SoundFont font = readBytes(c.file, &isRiff);
        EXPECT_EQ(isRiff, c.result);
        EXPECT_TRUE(font.getSampleList().empty());
    }
}

TEST(SoundFont, EachLoadReplacesTheListAndAMissingFileEmptiesIt)
{
    TempDir dir{"karvenna-sf2"};
    const std::string first = dir.write("first.sf2", sf2File({1, 2, 3}, {header("one", 0, 1), header("two", 1, 3)}));
    const std::string second = dir.write("second.sf2", sf2File({1, 2, 3}, {header("three", 0, 3)}));
    const std::string text = dir.write("text.sf2", Bytes{'h', 'e', 'l', 'l', 'o'});

    SoundFont font;
    EXPECT_TRUE(font.getSampleList().empty());
    ASSERT_TRUE(font.load(first.c_str()));
    EXPECT_EQ(namesOf(font), (std::vector<std::string>{"one", "two"}));
    ASSERT_TRUE(font.load(second.c_str()));
    EXPECT_EQ(namesOf(font), std::vector<std::string>{"three"});
    // A failed load does not keep the previous samples: a missing file and the 5-byte text file
    // both leave an empty list.
    EXPECT_FALSE(font.load((dir.path / "missing.sf2").c_str()));
    EXPECT_TRUE(font.getSampleList().empty());
    ASSERT_TRUE(font.load(first.c_str()));
    EXPECT_FALSE(font.load(text.c_str()));
    EXPECT_TRUE(font.getSampleList().empty());
}

TEST(SoundFontSample, CopiesOwnTheirWords)
{
    const uint16_t words[] = {1, 2, 3};
    const uint8_t name[20] = {'n', 'a', 'm', 'e'};
    // The last argument is the root key, checked below as 64. The name holds 4 letters and then
    // zero bytes.
    SoundFontSample original(3, 0, 2, 22050, words, name, 5, 64);
    SoundFontSample copy = original;
    // Distinct pointers with equal contents show the copy holds its own words.
    EXPECT_NE(copy.getSampleData(), original.getSampleData());
    EXPECT_EQ(wordsOf(copy), wordsOf(original));
    EXPECT_EQ(copy.getNameText(), "name");
    EXPECT_EQ(copy.getRootKey(), 64);
}
