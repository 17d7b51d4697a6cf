// The preset file (.p2p): 94 bytes of one preset in nibble-pair form, loaded into and
// saved from the current preset; short files are refused, saves are atomic; the copy of
// one preset onto another. And the MIDI keyboard window's rule for telling the user that
// the ports do not open.
#include "core/base/logger.h"
#include "core/files/atomicfile.h"
#include "core/files/bytesource.h"
#include "core/files/fileextension.h"
#include "core/files/presetfile.h"
#include "core/image/ziduz2000.h"
#include "core/midi/loopbackmidibackend.h"
#include "core/midi/midi.h"
#include "preset/midiportopener.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class PresetFileTest : public ::testing::Test
{
protected:
    // failAfterBytes is set on the class, not on an instance, so it outlives the test that set it.
    // Passing -1 after every test returns the writer to normal saving, so a failing test cannot
    // spoil the next one.
    void TearDown() override { AtomicFileWriter::failAfterBytes(-1); }

    // Every preset's stored bytes and records, to show that nothing changed.
    using Snapshot = std::vector<unsigned char>;
    // Builds one flat vector: first every preset's stored nibble-pair bytes, then each
    // PresetRecord's kSize bytes in preset order. The load test finds record p at sizeof
    // m_presetparam_au8 + p * kSize and finds stored preset p at p * kPresetParamBytes.
    Snapshot snapshot() const
    {
        const auto* stored = &image.m_presetparam_au8[0][0];
        Snapshot s(stored, stored + sizeof image.m_presetparam_au8);
        for (const PresetRecord& record : image.m_preset_ast)
            s.insert(s.end(), record.bytes(), record.bytes() + PresetRecord::kSize);
        return s;
    }
    bool unchanged(const Snapshot& s) const { return snapshot() == s; }
    // A preset whose every byte, the reserved ones included, differs from the defaults.
    void fillPreset(unsigned preset, unsigned char seed)
    {
        // The byte pattern wraps modulo 256, so any seed gives a full record. For example, seed
        // 0x93 at k = 1 gives 0x9E.
        for (std::size_t k = 0; k < PresetRecord::kSize; ++k)
            image.m_preset_ast[preset][k] = static_cast<unsigned char>(seed + k * 11);
        // Re-derives the stored pair bytes from the edited record so the two forms agree before
        // any save, copy or snapshot.
        image.updateParamBytesFromStruct();
    }

    // Each fixture gets its own temporary directory, so file names such as "three.p2p" can repeat
    // across tests.
    TempDir dir{"karvenna-p2p"};
    Ziduz2000 image{nullptr, nullptr, nullptr};
};

TEST_F(PresetFileTest, ASavedPresetIsItsNinetyFourPairBytes)
{
    // Record byte i/2 must appear at file offsets i and i+1. The low byte is at most 0x0F, and the
    // high byte is a multiple of 8 no greater than 0x78. For example, NibblePair::encode turns
    // 0x9A into 0x0A, 0x48.
    fillPreset(2, 0x93);
    const std::string path = dir.file("three.p2p");
    ASSERT_TRUE(PresetFile::save(image, 2, path));
    const std::vector<uint8_t> bytes = readFileBytes(path);
    ASSERT_EQ(bytes.size(), 94u);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        EXPECT_LE(bytes[i], 0x0F) << i;
        EXPECT_EQ(bytes[i + 1] % 8, 0) << i + 1;
        EXPECT_LE(bytes[i + 1], 0x78) << i + 1;
        unsigned char pair[2];
        NibblePair::encode(image.m_preset_ast[2][i / 2], pair);
        EXPECT_EQ(bytes[i], pair[0]);
        EXPECT_EQ(bytes[i + 1], pair[1]);
    }
}

TEST_F(PresetFileTest, AFileFromOnePresetLoadsIntoTheCurrentOneOnly)
{
    fillPreset(2, 0x31);
    const PresetRecord savedFrom = image.m_preset_ast[2];
    const std::string path = dir.file("three.p2p");
    ASSERT_TRUE(PresetFile::save(image, 2, path));
    // savedFrom was taken before clear(). clear() resets every preset, so the loaded preset 6 can
    // only match savedFrom if the file carried the bytes.
    image.clear();
    const Snapshot before = snapshot();

    // The target preset (6) differs from the one the file was saved from (2). The file holds no
    // preset number, so load writes only the slot it is given.
    ASSERT_TRUE(PresetFile::load(image, 6, path));
    EXPECT_EQ(0, std::memcmp(image.m_preset_ast[6].bytes(), savedFrom.bytes(), PresetRecord::kSize))
        << "every byte, the reserved ones too";
    for (unsigned p = 0; p < Ziduz2000::kPresets; ++p) {
        if (p == 6)
            continue;
        // Every preset other than 6 must still match the snapshot taken after clear(), in both its
        // stored bytes and its record.
        EXPECT_TRUE(std::equal(image.m_presetparam_au8[p], image.m_presetparam_au8[p] + Ziduz2000::kPresetParamBytes,
                               before.begin() + p * Ziduz2000::kPresetParamBytes))
            << p;
        EXPECT_TRUE(std::equal(image.m_preset_ast[p].bytes(), image.m_preset_ast[p].bytes() + PresetRecord::kSize,
                               before.begin() + sizeof image.m_presetparam_au8 + p * PresetRecord::kSize))
            << p;
    }
}

TEST_F(PresetFileTest, FilesShorterThanAPresetOrMissingChangeNothing)
{
    fillPreset(6, 0x55);
    const Snapshot before = snapshot();
    struct Case {
        const char* name;
        std::size_t size;
    };
    // 93 bytes is one less than the 94 a preset needs. A file of that size must be refused just
    // like an empty one. The filler 0x07 would be a valid low nibble, so each refusal comes from
    // the length alone.
    for (const Case& c : {Case{"empty", 0}, Case{"forty bytes", 40}, Case{"one short", 93}}) {
        const std::string path = dir.write(std::string(c.name) + ".p2p", std::vector<uint8_t>(c.size, 0x07));
        EXPECT_FALSE(PresetFile::load(image, 6, path)) << c.name;
        EXPECT_TRUE(unchanged(before)) << c.name;
    }
    EXPECT_FALSE(PresetFile::load(image, 6, dir.file("missing.p2p")));
    // A directory path must fail like a missing file and leave every preset as it was.
    EXPECT_FALSE(PresetFile::load(image, 6, dir.path.string())) << "a folder";
    EXPECT_TRUE(unchanged(before));
}

TEST_F(PresetFileTest, ALongerFileGivesItsFirstNinetyFourBytesAndStrayBitsAreMadeCanonical)
{
    // Only bytes 0 to 93 are set. The 0xFF tail must be ignored, or it would show up in the
    // record.
    std::vector<uint8_t> bytes(200, 0xFF);
    for (std::size_t i = 0; i < 94; ++i)
        bytes[i] = static_cast<uint8_t>(i % 2 == 0 ? 0x1A : 0x48); // 0x1A has a stray bit 4
    const std::string path = dir.write("long.p2p", bytes);
    // Decoding is traced as (low & 0x0F) | (high << 1). So 0x1A loses bit 4 and becomes 0x0A, 0x48
    // << 1 is 0x90, and the result is 0x9A.
    ASSERT_TRUE(PresetFile::load(image, 0, path));
    for (std::size_t k = 0; k < PresetRecord::kSize; ++k)
        ASSERT_EQ(image.m_preset_ast[0][k], 0x9A) << k; // 0x1A | 0x48 << 1
    unsigned char pair[2];
    NibblePair::encode(image.m_preset_ast[0][0], pair);
    // The stored bytes are re-encoded from the decoded record, so they hold 0x0A rather than the
    // 0x1A that was read.
    EXPECT_EQ(image.m_presetparam_au8[0][0], pair[0]);
    EXPECT_EQ(image.m_presetparam_au8[0][1], pair[1]);
}

TEST_F(PresetFileTest, AFailedSaveKeepsTheOldFile)
{
    const std::string path = dir.write("old.p2p", std::vector<uint8_t>(94, 0x03));
    fillPreset(4, 0x10);
    // The writer fails after 50 of the 94 bytes. The old file must stay whole, which shows the
    // save writes elsewhere and replaces the file only on success.
    AtomicFileWriter::failAfterBytes(50);
    EXPECT_FALSE(PresetFile::save(image, 4, path));
    EXPECT_EQ(readFileBytes(path), std::vector<uint8_t>(94, 0x03));
    AtomicFileWriter::failAfterBytes(-1);
    EXPECT_TRUE(PresetFile::save(image, 4, path));
    // With failures turned off, the same save succeeds and replaces the file's 0x03 fill.
    EXPECT_NE(readFileBytes(path), std::vector<uint8_t>(94, 0x03));
}

TEST_F(PresetFileTest, PresetsOutsideTheTwelveAreRefused)
{
    const Snapshot before = snapshot();
    const std::string path = dir.write("ok.p2p", std::vector<uint8_t>(94, 0));
    // Preset 12 is one past the last of the twelve. Load, save and copy must each refuse it in
    // either argument position. The save must not create a file either.
    EXPECT_FALSE(PresetFile::load(image, 12, path));
    EXPECT_FALSE(PresetFile::save(image, 12, dir.file("no.p2p")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("no.p2p")));
    EXPECT_FALSE(PresetFile::copy(image, 0, 12));
    // 200 as the source is refused the same way as 12 as the destination.
    EXPECT_FALSE(PresetFile::copy(image, 200, 0));
    EXPECT_TRUE(unchanged(before));
}

TEST_F(PresetFileTest, ACopyGivesTheDestinationEveryByteOfTheSource)
{
    fillPreset(0, 0x21);
    // Copies of every record are taken before the copy, so presets 0 to 10 can be checked as
    // unchanged afterwards.
    const std::vector<PresetRecord> records(image.m_preset_ast, image.m_preset_ast + Ziduz2000::kPresets);
    const std::vector<unsigned char> source(image.m_presetparam_au8[0],
                                            image.m_presetparam_au8[0] + Ziduz2000::kPresetParamBytes);
    ASSERT_TRUE(PresetFile::copy(image, 0, 11));
    EXPECT_EQ(0, std::memcmp(image.m_preset_ast[11].bytes(), records[0].bytes(), PresetRecord::kSize));
    EXPECT_TRUE(std::equal(source.begin(), source.end(), image.m_presetparam_au8[11]));
    for (unsigned p = 0; p < 11; ++p)
        EXPECT_EQ(0, std::memcmp(image.m_preset_ast[p].bytes(), records[p].bytes(), PresetRecord::kSize)) << p;
    const Snapshot before = snapshot();
    // Copying a preset onto itself reports success and changes nothing.
    ASSERT_TRUE(PresetFile::copy(image, 3, 3));
    EXPECT_TRUE(unchanged(before));
}

TEST(PresetFileName, DotP2pIsSoughtInTheFileNamePartOnly)
{
    // ContainsCaseSensitive looks for ".p2p" only in the last path component. "presets.p2p/x"
    // gains the extension because the directory part does not count. "x.p2p.old" keeps its name
    // because ".p2p" appears in it. "X.P2P" gains ".p2p" because the match is case-sensitive.
    const auto rule = FileExtension::Match_te::ContainsCaseSensitive;
    struct Case {
        const char* chosen;
        const char* saved;
    };
    const Case cases[] = {{"x", "x.p2p"},
                          {"x.p2p", "x.p2p"},
                          {"presets.p2p/x", "presets.p2p/x.p2p"},
                          {"/home/a/x.p2p.old", "/home/a/x.p2p.old"},
                          {"X.P2P", "X.P2P.p2p"}};
    for (const Case& c : cases)
        EXPECT_EQ(FileExtension::with(c.chosen, ".p2p", rule), c.saved) << c.chosen;
}

// ---- The MIDI keyboard window's port opening ------------------------------------------

struct CountingNotifier : ErrorNotifier {
    // Only the first argument is kept, so tests can count and compare the messages shown to the
    // user.
    void notify(const std::string& message, const std::string&) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

class MidiPortOpenerTest : public ::testing::Test
{
protected:
    // The raw backend pointer is kept before ownership moves into MIDI. It stays valid only as
    // long as midi does.
    std::unique_ptr<MIDI> makeMidi()
    {
        auto backend = std::make_unique<LoopbackMidiBackend>();
        wire = backend.get();
        return std::make_unique<MIDI>(&logger, std::move(backend), &notifier);
    }

    Logger logger;
    LogCapture log{logger};
    CountingNotifier notifier;
    // Declared before midi on purpose. Its nullptr initializer runs first, and makeMidi() then
    // sets it. If it were declared after midi, the initializer would overwrite the pointer.
    LoopbackMidiBackend* wire = nullptr;
    std::unique_ptr<MIDI> midi = makeMidi();
    // Declared after midi so that midi.get() already points at the constructed MIDI.
    MidiPortOpener opener{midi.get()};
};

TEST_F(MidiPortOpenerTest, TellsOfAFailureOnceUntilThePortsOpenOrItIsRearmed)
{
    // Only output opening fails. inputOpenCount still rises by one per attempt, which shows each
    // open() retries the ports instead of remembering the failure.
    wire->setFailOutputOpen(true);
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_FALSE(opener.open());
    EXPECT_EQ(notifier.messages, std::vector<std::string>{"Could not open MIDI device"});
    EXPECT_EQ(wire->inputOpenCount(), 5) << "every event tries again";
    EXPECT_TRUE(opener.failureTold());
    EXPECT_TRUE(log.contains("Could not open MIDI device"));

    // After rearm(), the next failure is reported once more. Two further failures add only one
    // message, bringing the count to 2.
    opener.rearm(); // the configuration dialog was closed
    EXPECT_FALSE(opener.open());
    EXPECT_FALSE(opener.open());
    EXPECT_EQ(notifier.messages.size(), 2u);

    wire->setFailOutputOpen(false);
    EXPECT_TRUE(opener.open());
    EXPECT_TRUE(opener.open());
    // A successful open clears the told state. After closing and failing again, a third message is
    // sent without any rearm.
    midi->close();
    wire->setFailOutputOpen(true);
    EXPECT_FALSE(opener.open());
    EXPECT_EQ(notifier.messages.size(), 3u) << "the ports opened in between: told again";
}

TEST_F(MidiPortOpenerTest, TheBurstInterfaceOpensNothingAndTellsNothing)
{
    // With MIDI use turned off, open() reports false without opening ports or notifying. Both the
    // warning state and the message list stay empty.
    midi->setUseMIDI(false);
    EXPECT_FALSE(opener.open());
    EXPECT_FALSE(opener.open());
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_FALSE(opener.failureTold());
    // An opener with no MIDI object returns false instead of opening anything.
    MidiPortOpener none(nullptr);
    EXPECT_FALSE(none.open());
}

} // namespace
