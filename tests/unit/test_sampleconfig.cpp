// What the sample configuration sub-page shows of a sound record and what its slider and
// volume edits store, on a bare record.
#include "core/image/paramrecords.h"
#include "sound/sampleconfig.h"
#include "support/changedbytes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Transpose bytes are shown as signed 8-bit values: 0xF4 shows as -12, 0x80 as -128 and 0x7F as
// 127. Only the kNotInMap row shows "Off", and only that row is marked unused in the map.
TEST(SampleConfigView, TransposeTextAndUsedInMapPerRow)
{
    SoundRecord r = SoundRecord::defaults();
    r.transposeMap(0) = SoundRecord::kNotInMap;
    r.transposeMap(1) = 0;
    r.transposeMap(2) = 0xF4;
    r.transposeMap(3) = 0x7F;
    r.transposeMap(4) = 0x80;
    r.transposeMap(5) = 87;
    r.transposeMap(6) = 89;
    r.transposeMap(7) = 0xA8; // -88 is a transpose, not "Off"
    const SampleConfig::View v = SampleConfig::viewOf(r);
    const std::vector<std::string> texts(v.transposes.begin(), v.transposes.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Off", "0", "-12", "127", "-128", "87", "89", "-88"}));
    const std::vector<bool> used(v.usedInMap.begin(), v.usedInMap.end());
    EXPECT_EQ(used, (std::vector<bool>{false, true, true, true, true, true, true, true}));
}

struct RateCase {
    unsigned char rate;
    const char* shown;
};

// Only the bytes 0xFF, 0 and 1 have rate names. Any other byte, including 2, 0x80 and 0xFE, shows
// "Invalid".
TEST(SampleConfigView, RateTexts)
{
    const RateCase cases[] = {{0xFF, "15.625kHz"}, {0, "31.250kHz"}, {1, "41.667kHz"}, {2, "Invalid"},
                              {0x80, "Invalid"},   {0xFE, "Invalid"}};
    for (const RateCase& c : cases) {
        SoundRecord r = SoundRecord::defaults();
        r.sample_rate = c.rate;
        EXPECT_EQ(SampleConfig::viewOf(r).sampleRate, c.shown) << int(c.rate);
    }
}

// Each 24-bit address is shown as "0x" and six zero-padded lower-case hex digits, in field order.
// For example, 0x0003FF shows as "0x0003ff" and 0 shows as "0x000000".
TEST(SampleConfigView, AddressesAsStoredWithSixLowerCaseDigits)
{
    SoundRecord r = SoundRecord::defaults();
    writeAddress(r.begin_addr, 0x020000);
    writeAddress(r.start_point, 0x0003FF);
    writeAddress(r.sustain_loop_start, 0);
    writeAddress(r.sustain_loop_end, 0xFFFFFF);
    writeAddress(r.release_loop_start, 0xABCDEF);
    writeAddress(r.release_loop_end, 0x000001);
    writeAddress(r.end_point, 0x100000);
    writeAddress(r.finish_addr, 0x0203FF);
    const SampleConfig::View v = SampleConfig::viewOf(r);
    const std::vector<std::string> shown(v.addresses.begin(), v.addresses.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"0x020000", "0x0003ff", "0x000000", "0xffffff", "0xabcdef", "0x000001",
                                               "0x100000", "0x0203ff"}));
}

struct StatusCase {
    unsigned char status;
    bool sampled;
};

// Only bit 0x10 decides "sampled". 0x1F is true, but 0x2F and 0xEF, which lack that bit, are false
// whatever the other bits hold.
TEST(SampleConfigView, SampledFollowsBit0x10Only)
{
    const StatusCase cases[] = {{0x30, true},  {0x10, true},  {0x00, false}, {0x20, false},
                                {0x1F, true},  {0x2F, false}, {0x0F, false}, {0xEF, false}};
    for (const StatusCase& c : cases) {
        SoundRecord r = SoundRecord::defaults();
        r.sample_status = c.status;
        EXPECT_EQ(SampleConfig::viewOf(r).sampled, c.sampled) << int(c.status);
    }
}

TEST(SampleConfigView, SlidersKeysAndVolumes)
{
    struct Case {
        unsigned char stored;
        int slider;
    };
    // The velocity slider shows the stored byte minus 0x80, so 1 shows as -127 and 255 as 127. The
    // stored 0 shows as -128, a value the slider's range of -127..127 used below never writes.
    for (const Case& c : {Case{0x80, 0}, Case{1, -127}, Case{255, 127}, Case{0, -128}}) {
        SoundRecord r = SoundRecord::defaults();
        r.velocity_start_point = c.stored;
        EXPECT_EQ(SampleConfig::viewOf(r).velocityStart, c.slider) << int(c.stored);
    }
    SoundRecord r = SoundRecord::defaults();
    // Key names use octave key/12 - 2. So 13 is C#-1, 60 is C3, and 255 (21 octaves plus 3
    // semitones) is D#19.
    r.root_key = 13;
    r.tune_table = 40; // above the slider's range: handed on as it is
    for (unsigned row = 0; row < 8; ++row) {
        r.hiKeyMap(row) = static_cast<unsigned char>(row == 7 ? 255 : 60 + row);
        // Row 7 stores 7 * 30 = 210, which the view hands on as volume 210.
        r.relativeMixMap(row) = static_cast<unsigned char>(row * 30);
    }
    const SampleConfig::View v = SampleConfig::viewOf(r);
    EXPECT_EQ(v.rootKey, "C#-1");
    EXPECT_EQ(v.tune, 40);
    EXPECT_EQ(v.highKeys[0], "C3");
    EXPECT_EQ(v.highKeys[1], "C#3");
    EXPECT_EQ(v.highKeys[7], "D#19");
    EXPECT_EQ(v.volumes[0], 0);
    EXPECT_EQ(v.volumes[7], 210);
}

// Sounds 0–7 label their rows 1–8 and sounds 8–15 label them 9–G. The map index is the row, plus 8
// for the upper sounds, so sound 12 row 3 uses map 11.
TEST(SampleConfigHalf, LabelsAndMapIndexOfEachRow)
{
    const std::vector<std::string> lower = {"1", "2", "3", "4", "5", "6", "7", "8"};
    const std::vector<std::string> upper = {"9", "A", "B", "C", "D", "E", "F", "G"};
    for (unsigned char sound = 0; sound < 16; ++sound) {
        const std::vector<std::string>& names = sound < 8 ? lower : upper;
        for (unsigned row = 0; row < 8; ++row) {
            EXPECT_EQ(SampleConfig::usedInMapLabel(sound, row), names[row]);
            EXPECT_EQ(SampleConfig::mapRowLabel(sound, row), "Map " + names[row]);
            EXPECT_EQ(SampleConfig::mapIndex(sound, row), (sound < 8 ? 0u : 8u) + row);
        }
    }
}

TEST(SampleConfigEdit, SlidersStoreBothBytesAndNothingElse)
{
    struct Case {
        int velocity;
        int tune;
        unsigned char storedVelocity;
    };
    // storeSliders writes velocity + 128 (-127 becomes 1, 0 becomes 128, 127 becomes 255) and the
    // tune as given. Only record bytes 45 and 47 may differ afterwards.
    for (const Case& c : {Case{-127, 0, 1}, Case{0, 22, 128}, Case{127, 11, 255}}) {
        SoundRecord r = SoundRecord::defaults();
        r.velocity_start_point = 77;
        r.tune_table = 5;
        const SoundRecord before = r;
        SampleConfig::storeSliders(r, c.velocity, c.tune);
        EXPECT_EQ(r.velocity_start_point, c.storedVelocity);
        EXPECT_EQ(r.tune_table, c.tune);
        EXPECT_EQ(changedBytes(before, r), (std::vector<int>{45, 47}));
    }
    // The controls showing what is stored: the sliders write it back unchanged.
    SoundRecord r = SoundRecord::defaults();
    const SoundRecord before = r;
    const SampleConfig::View shown = SampleConfig::viewOf(r);
    // Storing what viewOf showed changes no byte, so opening and closing the page leaves the
    // record as it was.
    SampleConfig::storeSliders(r, shown.velocityStart, shown.tune);
    EXPECT_TRUE(changedBytes(before, r).empty());
}

TEST(SampleConfigEdit, VolumesStoreAllEightLowBytes)
{
    SoundRecord r = SoundRecord::defaults();
    const SoundRecord before = r;
    SampleConfig::View shown = SampleConfig::viewOf(r);
    shown.volumes[3] = 17;
    // Editing one volume changes exactly one byte, 67 for row 3.
    SampleConfig::storeVolumes(r, shown.volumes);
    EXPECT_EQ(changedBytes(before, r), (std::vector<int>{67}));
    EXPECT_EQ(r.relativeMixMap(3), 17);

    // Only the low byte of each volume is kept: 256 stores 0 and 511 stores 255.
    std::array<int, 8> volumes{0, 255, 256, 511, 1, 2, 3, 4};
    SampleConfig::storeVolumes(r, volumes);
    EXPECT_EQ(r.relativeMixMap(1), 255);
    EXPECT_EQ(r.relativeMixMap(2), 0);
    EXPECT_EQ(r.relativeMixMap(3), 255);
    EXPECT_EQ(r.relativeMixMap(7), 4);
}

} // namespace
