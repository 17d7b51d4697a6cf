// The parameter jobs against the simulated instrument: what crosses the wire, in which
// order and with which pauses, and that both sides hold the same records afterwards.
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Starter = std::function<bool(Ziduz2000&)>;
using Wire = std::vector<std::pair<SimMsg, int>>; // kind and byte 3 (selection or record number)

// Reduces each transcript entry to its kind and byte 3; entries of three bytes or fewer get −1. An
// entry whose byte 3 is 0x42 becomes {kind, 0x42}.
Wire wireOf(const std::vector<SimTranscriptEntry>& entries)
{
    Wire out;
    for (const SimTranscriptEntry& entry : entries)
        out.emplace_back(entry.kind, entry.bytes.size() > 3 ? entry.bytes[3] : -1);
    return out;
}

// Every request shows on the wire as a GenericDumpRequest, with the selection in byte 3.
std::pair<SimMsg, int> request(int selection)
{
    return {SimMsg::GenericDumpRequest, selection};
}

// ---- Jobs 3, 4 and 5 ------------------------------------------------------------------------

struct SingleRecordCase {
    const char* name;
    RecordKind kind;
    // Record index in the image; the progress texts shown elsewhere number records from one.
    unsigned index;
    Starter starter;
    // Byte 3 of the selecting request.
    int selection;
    // Kind of the instrument's reply that the pause before the send is measured from.
    SimMsg answer;
    SimMsg record;
    // Byte 3 of the record sent; it may differ from the selection, as in the Sound2 case.
    int recordNumber;
    // Minimum pauses in milliseconds: before the send after the answer, and after the send before
    // the job finishes.
    long pauseBeforeSend;
    long pauseAfterSend;
};

class SingleRecordSend : public ::testing::TestWithParam<SingleRecordCase>
{
};

TEST_P(SingleRecordSend, SelectsThenSendsTheRecordAndKeepsMidiOpen)
{
    const SingleRecordCase& c = GetParam();
    Scenario s;
    // Image and instrument are filled from different seeds, so sameRecord holds afterwards only if
    // the record was sent.
    fillImageRecords(*s.image, 1);
    fillInstrumentRecords(s.instrument.memory(), 2);

    ASSERT_TRUE(s.start(c.starter));
    ASSERT_TRUE(s.runUntilIdle(500));

    const auto sent = s.sentToInstrument();
    // Exactly two messages: the selecting request, then the record.
    EXPECT_EQ(wireOf(sent), (Wire{request(c.selection), {c.record, c.recordNumber}})) << s.describe();
    const auto answers = s.instrument.transcript().select(SimDirection::FromInstrument, c.answer);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_GE(sent[1].timeMs(), answers[0].timeMs() + c.pauseBeforeSend);
    EXPECT_GE(s.panel->finishedAtMs(), sent[1].timeMs() + c.pauseAfterSend);
    EXPECT_TRUE(sameRecord(*s.image, s.instrument.memory(), c.kind, c.index));

    ASSERT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
    // An edit keeps the ports open, unlike the transfers below, which ask to close them.
    EXPECT_FALSE(s.panel->calls.back().closeMidi);
    EXPECT_TRUE(s.midi->isMIDIopen());
    EXPECT_FALSE(s.image->selectRequestPending());
    EXPECT_EQ(s.image->getTransferError(), Ziduz2000::kTransferErrorNone);

    // The next edit of the same record goes out at once, without a selection.
    s.instrument.transcript().clear();
    ASSERT_TRUE(s.start(c.starter));
    ASSERT_TRUE(s.runUntilIdle(500));
    EXPECT_EQ(wireOf(s.sentToInstrument()), (Wire{{c.record, c.recordNumber}}));
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, SingleRecordSend,
    ::testing::Values(
        SingleRecordCase{"Preset3", RecordKind::Preset, 2, [](Ziduz2000& z) { return z.transferPreset2Proph(2); },
                         0x42, SimMsg::PresetParam, SimMsg::PresetParam, 0x42, 0, 50},
        SingleRecordCase{"Sound2", RecordKind::Sound, 1, [](Ziduz2000& z) { return z.transferSoundParam2Proph(1); },
                         0x01, SimMsg::SoundParam, SimMsg::SoundParam, 0x31, 30, 0},
        SingleRecordCase{"Map3", RecordKind::Map, 2, [](Ziduz2000& z) { return z.transferMap2Proph(2); }, 0x62,
                         SimMsg::MapParam, SimMsg::MapParam, 0x62, 30, 0}),
    [](const ::testing::TestParamInfo<SingleRecordCase>& info) { return std::string(info.param.name); });

// ---- Job 8 ----------------------------------------------------------------------------------

TEST(SoundParamToPc, FetchesOneSoundRecordIntoTheImage)
{
    Scenario s;
    s.instrument.setWireRate(SimWire::kMidiBytesPerSecond);
    fillImageRecords(*s.image, 1);
    fillInstrumentRecords(s.instrument.memory(), 2);

    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferSoundParam2PC(4); }));
    ASSERT_TRUE(s.runUntilIdle(500));

    // Index 4 is requested with byte 4, while its progress text counts from one, "#5".
    EXPECT_EQ(wireOf(s.sentToInstrument()), (Wire{request(4)}));
    EXPECT_TRUE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Sound, 4));
    EXPECT_FALSE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Sound, 5)); // only the one asked for
    EXPECT_EQ(s.progress.updates, (std::vector<RecordingProgressView::Update>{{0, "Receiving sound parameter #5"}}));
    EXPECT_EQ(s.progress.shows, 1);
    // Shown once and hidden again by the end.
    EXPECT_FALSE(s.progress.shown);
    ASSERT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
    // A fetch asks for the ports to close.
    EXPECT_TRUE(s.panel->calls.back().closeMidi);
    EXPECT_FALSE(s.midi->isMIDIopen());
    EXPECT_EQ(s.image->getLastTransferJob(), unsigned(Ziduz2000::JOB_SOUND_PARAM_TO_PC));
}

// ---- Job 6 ----------------------------------------------------------------------------------

TEST(ParametersToPc, FetchesEveryRecordWithProgressPerItem)
{
    Scenario s;
    s.instrument.setWireRate(SimWire::kMidiBytesPerSecond);
    fillImageRecords(*s.image, 1);
    fillInstrumentRecords(s.instrument.memory(), 2);

    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferParameter2PC(); }));
    ASSERT_TRUE(s.runUntilIdle(5000));

    Wire expected;
    std::vector<RecordingProgressView::Update> progress;
    // Each preset is requested twice with the same byte, to select and then to fetch; maps and
    // sounds are requested once each.
    for (int p = 0; p < 12; ++p) {
        expected.push_back(request(0x40 + p)); // select
        expected.push_back(request(0x40 + p)); // fetch
        // Integer division: for preset one this gives 100 / 12 = 8, which the check on the first
        // update confirms.
        progress.push_back({(p + 1) * 100 / 12, "Receiving preset #" + std::to_string(p + 1)});
    }
    for (int m = 0; m < 16; ++m) {
        expected.push_back(request(0x60 + m));
        progress.push_back({(m + 1) * 100 / 16, "Receiving map #" + std::to_string(m + 1)});
    }
    for (int i = 0; i < 16; ++i) {
        expected.push_back(request(i));
        progress.push_back({(i + 1) * 100 / 16, "Receiving sound parameter #" + std::to_string(i + 1)});
    }
    // The job ends by selecting preset one again.
    expected.push_back(request(0x40));
    EXPECT_EQ(wireOf(s.sentToInstrument()), expected);
    EXPECT_EQ(s.progress.updates, progress);
    EXPECT_EQ(progress.front().value, 8);
    EXPECT_FALSE(s.progress.shown);

    EXPECT_TRUE(sameRecords(*s.image, s.instrument.memory(), RecordKind::Sound));
    EXPECT_TRUE(sameRecords(*s.image, s.instrument.memory(), RecordKind::Map));
    EXPECT_TRUE(sameRecords(*s.image, s.instrument.memory(), RecordKind::Preset));

    EXPECT_EQ(s.panel->count(RecordingPanel::Call::UpdateGUI), 1);
    ASSERT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
    EXPECT_TRUE(s.panel->calls.back().closeMidi);
    EXPECT_TRUE(s.log.contains("start transfer Parameter2PC"));
}

// Answers slower than the wait limit: each request is repeated once, so every record comes
// twice and the second copy arrives while the next record is awaited. That copy is stored
// under its own number but must not pass for the next record, or the last one is never
// fetched while the job reports success.
TEST(ParametersToPc, LateRepeatedAnswersDoNotStandInForTheNextRecord)
{
    Scenario s;
    fillImageRecords(*s.image, 1);
    fillInstrumentRecords(s.instrument.memory(), 2);
    // 700 ms is longer than one 600 ms try, so every request is repeated once.
    s.instrument.setAnswerDelay(SimAnswerTo::SoundRequest, 700); // a try ends after 600 ms

    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferParameter2PC(); }));
    // The bound is generous because every record waits out a failed try.
    ASSERT_TRUE(s.runUntilIdle(120000));

    EXPECT_EQ(s.image->getTransferError(), 0u);
    EXPECT_TRUE(sameRecords(*s.image, s.instrument.memory(), RecordKind::Sound));
    EXPECT_TRUE(sameRecords(*s.image, s.instrument.memory(), RecordKind::Map));
    EXPECT_TRUE(sameRecords(*s.image, s.instrument.memory(), RecordKind::Preset));
    // The job logs this line when a late copy of record 1 arrives while record 2 is awaited, and
    // keeps waiting.
    EXPECT_TRUE(s.log.contains("   record 1 is not the one asked for (2) -> still waiting"));
}

// ---- Job 9 ----------------------------------------------------------------------------------

TEST(ParametersToProphet, SendsUsedSoundsEveryMapAndPresetThenSelectsPresetOne)
{
    Scenario s;
    s.instrument.setWireRate(SimWire::kMidiBytesPerSecond);
    fillImageRecords(*s.image, 1);
    // Only sounds 0 and 8 are marked used, so only they are sent.
    markSoundUsed(*s.image, 0);
    markSoundUsed(*s.image, 8);
    fillInstrumentRecords(s.instrument.memory(), 2);

    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferParameter2Prophet(); }));
    ASSERT_TRUE(s.runUntilIdle(10000));

    Wire expected;
    std::vector<RecordingProgressView::Update> progress;
    // Sounds and maps interleave by index: the sound, when used, comes before the map of the same
    // index.
    for (int i = 0; i < 16; ++i) {
        if (i == 0 || i == 8) {
            expected.push_back(request(i));
            expected.push_back({SimMsg::SoundParam, 0x30 + i});
            // Progress uses the sound's index among all 16, not its count among the sent ones:
            // sound 8 shows 9 × 100 / 16 = 56.
            progress.push_back({(i + 1) * 100 / 16, "Sending sound parameter #" + std::to_string(i + 1)});
        }
        expected.push_back(request(0x60 + i));
        expected.push_back({SimMsg::MapParam, 0x60 + i});
        progress.push_back({(i + 1) * 100 / 16, "Sending map #" + std::to_string(i + 1)});
    }
    for (int p = 0; p < 12; ++p) {
        expected.push_back(request(0x40 + p));
        expected.push_back({SimMsg::PresetParam, 0x40 + p});
        progress.push_back({(p + 1) * 100 / 12, "Sending preset #" + std::to_string(p + 1)});
    }
    // The job ends by selecting preset one, as the parameter fetch does.
    expected.push_back(request(0x40));
    EXPECT_EQ(wireOf(s.sentToInstrument()), expected) << s.describe();
    EXPECT_EQ(s.progress.updates, progress);

    EXPECT_TRUE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Sound, 0));
    EXPECT_TRUE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Sound, 8));
    EXPECT_FALSE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Sound, 1)); // unused: not sent
    EXPECT_TRUE(sameRecords(*s.image, s.instrument.memory(), RecordKind::Map));
    EXPECT_TRUE(sameRecords(*s.image, s.instrument.memory(), RecordKind::Preset));

    ASSERT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
    EXPECT_TRUE(s.panel->calls.back().closeMidi);
    EXPECT_FALSE(s.progress.shown);
    EXPECT_EQ(s.log.lines.back(), "----------------FINISHED----------------");
}

// ---- Job 10 ---------------------------------------------------------------------------------

TEST(AllSoundsToProphet, SendsEachUsedSoundAfterSelectingItAndPausesAfterEachRecord)
{
    Scenario s;
    fillImageRecords(*s.image, 1);
    markSoundUsed(*s.image, 1);
    markSoundUsed(*s.image, 4);
    fillInstrumentRecords(s.instrument.memory(), 2);

    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferAllSoundParameter2Prophet(); }));
    ASSERT_TRUE(s.runUntilIdle(2000));

    const auto sent = s.sentToInstrument();
    EXPECT_EQ(wireOf(sent), (Wire{request(1), {SimMsg::SoundParam, 0x31}, request(4), {SimMsg::SoundParam, 0x34}}));
    ASSERT_EQ(sent.size(), 4u);
    // At least 130 ms between the first record and the next request: 100 after the record plus 30
    // before the request.
    EXPECT_GE(sent[2].timeMs(), sent[1].timeMs() + 100 + 30); // pause after the record, then before the request
    EXPECT_TRUE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Sound, 1));
    EXPECT_TRUE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Sound, 4));
    EXPECT_FALSE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Sound, 0));
    // This job never shows the progress view.
    EXPECT_EQ(s.progress.shows, 0);
    ASSERT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
    EXPECT_TRUE(s.panel->calls.back().closeMidi);
}

TEST(AllSoundsToProphet, WithoutSamplesSendsNothingAndEnds)
{
    // Nothing is filled or marked used, so no sound is sent.
    Scenario s;
    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferAllSoundParameter2Prophet(); }));
    ASSERT_TRUE(s.runUntilIdle(100));

    EXPECT_TRUE(s.sentToInstrument().empty());
    // The job still logs its two separator lines and its closing line.
    EXPECT_EQ(linesContaining(s.log, "-----------------------------------------"), 2);
    EXPECT_EQ(s.log.lines.back(), "----------------FINISHED----------------");
    EXPECT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
}

} // namespace
