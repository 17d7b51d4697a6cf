// Edits made while a job runs: each edited record reaches the instrument with its latest
// contents once the running single-record job (or job 10) ends, and the panel hears of
// one end only.
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Kind = PendingRequests::Kind;

// ---- The set itself -----------------------------------------------------------------------

TEST(PendingRequestSet, KeepsEachRecordOnceInTheOrderOfItsFirstRequest)
{
    PendingRequests set;
    EXPECT_TRUE(set.add(Kind::Sound, 3));
    EXPECT_TRUE(set.add(Kind::Preset, 3)); // same item, other kind: another record
    EXPECT_TRUE(set.add(Kind::Sound, 3));
    EXPECT_TRUE(set.add(Kind::AllSounds, 7)); // the item of an all-sounds request does not matter
    EXPECT_TRUE(set.add(Kind::AllSounds, 0));
    EXPECT_TRUE(set.add(Kind::Map, 15));
    ASSERT_EQ(set.size(), 4u);

    const std::vector<PendingRequests::Request> expected{
        {Kind::Sound, 3}, {Kind::Preset, 3}, {Kind::AllSounds, 0}, {Kind::Map, 15}};
    for (const auto& request : expected) {
        const auto taken = set.takeFirst();
        ASSERT_TRUE(taken.has_value());
        EXPECT_TRUE(*taken == request);
    }
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.takeFirst().has_value());
}

TEST(PendingRequestSet, RefusesItemsOutsideTheirRange)
{
    PendingRequests set;
    EXPECT_FALSE(set.add(Kind::Sound, 16));
    EXPECT_FALSE(set.add(Kind::Map, 16));
    EXPECT_FALSE(set.add(Kind::Preset, 12));
    EXPECT_TRUE(set.empty());
}

// However many edits arrive, none is lost: every record fits, each once.
TEST(PendingRequestSet, HoldsEveryRecordThroughThousandsOfEdits)
{
    PendingRequests set;
    for (int round = 0; round < 300; ++round) {
        for (uint8_t i = 0; i < 16; ++i) {
            set.add(Kind::Sound, i);
            set.add(Kind::Map, i);
        }
        for (uint8_t i = 0; i < 12; ++i)
            set.add(Kind::Preset, i);
        set.add(Kind::AllSounds, 0);
    }
    EXPECT_EQ(set.size(), PendingRequests::kCapacity);
    EXPECT_TRUE(set.contains(Kind::Preset, 11));
    EXPECT_TRUE(set.contains(Kind::AllSounds, 0));
}

// ---- Draining after a job -----------------------------------------------------------------

// The page's side of an online edit: change the record, encode it, ask for a send.
void editSound(Scenario& s, unsigned sound, unsigned char value)
{
    s.image->m_sound_ast[sound].amp_attack_rate = value;
    s.image->updateParamBytesFromStruct();
    s.start([sound](Ziduz2000& z) { return z.transferSoundParam2Proph(static_cast<unsigned char>(sound)); });
}

void editMap(Scenario& s, unsigned map, unsigned char value)
{
    s.image->m_map_ast[map][0] = value;
    s.image->updateParamBytesFromStruct();
    s.start([map](Ziduz2000& z) { return z.transferMap2Proph(static_cast<unsigned char>(map)); });
}

void editPreset(Scenario& s, unsigned preset, unsigned char value)
{
    s.image->m_preset_ast[preset][0] = value;
    s.image->updateParamBytesFromStruct();
    s.start([preset](Ziduz2000& z) { return z.transferPreset2Proph(static_cast<unsigned char>(preset)); });
}

// A message to the instrument as the record it asks for or sends, numbered from 1:
// "ask sound 2" for a generic dump request, "send map 3" for a record.
std::string recordOnWire(const SimTranscriptEntry& entry)
{
    const unsigned number = entry.bytes.size() > 3 ? entry.bytes[3] : 0;
    switch (entry.kind) {
    case SimMsg::GenericDumpRequest:
        if (number >= 0x60)
            return "ask map " + std::to_string(number - 0x60 + 1);
        if (number >= 0x40)
            return "ask preset " + std::to_string(number - 0x40 + 1);
        return "ask sound " + std::to_string(number + 1);
    case SimMsg::SoundParam:
        return "send sound " + std::to_string(number - 0x30 + 1);
    case SimMsg::MapParam:
        return "send map " + std::to_string(number - 0x60 + 1);
    case SimMsg::PresetParam:
        return "send preset " + std::to_string(number - 0x40 + 1);
    default:
        return "other";
    }
}

std::vector<std::string> recordsOnWire(const Scenario& s)
{
    std::vector<std::string> story;
    for (const SimTranscriptEntry& entry : s.sentToInstrument())
        story.push_back(recordOnWire(entry));
    return story;
}

bool isRecord(const SimTranscriptEntry& entry)
{
    return entry.kind == SimMsg::SoundParam || entry.kind == SimMsg::MapParam || entry.kind == SimMsg::PresetParam;
}

// The instrument needs a pause after a record before it takes the next message.
constexpr double kGapAfterRecordMs = 50;

::testing::AssertionResult eachMessageKeepsItsGapAfterARecord(const Scenario& s)
{
    const auto sent = s.sentToInstrument();
    for (std::size_t k = 1; k < sent.size(); ++k)
        if (isRecord(sent[k - 1]) && sent[k].timeMs() < sent[k - 1].timeMs() + kGapAfterRecordMs)
            return ::testing::AssertionFailure() << "\"" << recordOnWire(sent[k]) << "\" at " << sent[k].timeMs()
                                                 << " ms follows \"" << recordOnWire(sent[k - 1]) << "\" at "
                                                 << sent[k - 1].timeMs() << " ms\n"
                                                 << s.describe();
    return ::testing::AssertionSuccess();
}

std::vector<int> recordNumbersSent(const Scenario& s)
{
    std::vector<int> numbers;
    for (const SimTranscriptEntry& entry : s.sentToInstrument())
        if (entry.kind != SimMsg::GenericDumpRequest)
            numbers.push_back(entry.bytes[3]);
    return numbers;
}

TEST(PendingEdits, EditsOfTheRunningRecordGiveExactlyOneRepeatWithTheLatestContents)
{
    Scenario s;
    editSound(s, 1, 10);
    s.steps(2); // waiting for the selection
    editSound(s, 1, 11);
    editSound(s, 1, 12);
    s.steps(1);
    editSound(s, 1, 13);
    ASSERT_TRUE(s.runUntilIdle(1000));

    EXPECT_EQ(recordNumbersSent(s), (std::vector<int>{0x31, 0x31}));
    EXPECT_EQ(s.instrument.transcript().count(SimDirection::ToInstrument, SimMsg::GenericDumpRequest), 1u);
    EXPECT_EQ(s.instrument.memory().sound(1)[4], 13); // amp_attack_rate
    EXPECT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
    EXPECT_FALSE(s.panel->calls.back().closeMidi);
    EXPECT_TRUE(s.image->pendingRequests().empty());
}

TEST(PendingEdits, EditsOfOtherRecordsFollowTheRunningJobWithOneEndReported)
{
    Scenario s;
    fillImageRecords(*s.image, 1);
    editSound(s, 1, 10);
    s.steps(2);
    editSound(s, 6, 20);
    editPreset(s, 4, 30);
    editSound(s, 6, 21); // latest contents of sound 7 are these
    ASSERT_TRUE(s.runUntilIdle(2000));

    // The instrument selects each other record before it is overwritten.
    EXPECT_EQ(recordsOnWire(s), (std::vector<std::string>{"ask sound 2", "send sound 2", "ask sound 7", "send sound 7",
                                                         "ask preset 5", "send preset 5"}));
    EXPECT_TRUE(eachMessageKeepsItsGapAfterARecord(s));
    EXPECT_EQ(s.instrument.memory().sound(6)[4], 21);
    EXPECT_TRUE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Sound, 1));
    EXPECT_TRUE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Sound, 6));
    EXPECT_TRUE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Preset, 4));
    ASSERT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
    EXPECT_EQ(s.panel->calls.back().call, RecordingPanel::Call::Finished);
    EXPECT_FALSE(s.panel->calls.back().closeMidi);
    EXPECT_EQ(s.image->getCurrentJob(), unsigned(Ziduz2000::JOB_IDLE));
}

// A counter of requests would wrap to zero here and forget the edit.
TEST(PendingEdits, TwoHundredFiftySixEditsStillReachTheInstrument)
{
    Scenario s;
    editSound(s, 1, 10);
    s.step();
    for (int i = 0; i < 256; ++i)
        editSound(s, 2, static_cast<unsigned char>(i));
    ASSERT_TRUE(s.runUntilIdle(1000));

    EXPECT_EQ(recordNumbersSent(s), (std::vector<int>{0x31, 0x32}));
    EXPECT_EQ(s.instrument.memory().sound(2)[4], 255);
}

TEST(PendingEdits, ASoundEditWaitsItsPauseBeforeItIsSent)
{
    Scenario s;
    s.image->sendSelectRequest();
    editPreset(s, 0, 1);
    editSound(s, 2, 2); // remembered
    ASSERT_TRUE(s.runUntilIdle(1000));

    const auto sent = s.sentToInstrument();
    ASSERT_EQ(recordsOnWire(s),
              (std::vector<std::string>{"ask preset 1", "send preset 1", "ask sound 3", "send sound 3"}));
    EXPECT_GE(sent[2].timeMs(), sent[1].timeMs() + 50); // after the preset record
    EXPECT_GE(sent[3].timeMs(), sent[2].timeMs() + 30); // before the sound record
}

// Sound 2, map 3 and preset 5, each selected and edited on its page while another record
// is being sent: every record on the wire follows its own selection, and nothing follows
// a record closer than the gap, whatever kind of record ran first.
struct RunningEdit {
    const char* name;
    void (*edit)(Scenario&, unsigned, unsigned char);
    const char* ask;
    const char* send;
};

const RunningEdit kRunningEdits[] = {
    {"Sound", editSound, "ask sound 1", "send sound 1"},
    {"Map", editMap, "ask map 1", "send map 1"},
    {"Preset", editPreset, "ask preset 1", "send preset 1"},
};

void PrintTo(const RunningEdit& c, std::ostream* os)
{
    *os << c.name;
}

class QueuedEditsOfOtherRecords : public ::testing::TestWithParam<RunningEdit>
{
};

TEST_P(QueuedEditsOfOtherRecords, AreEachSelectedFirstAndKeepTheGapAfterARecord)
{
    const RunningEdit& c = GetParam();
    Scenario s;
    fillImageRecords(*s.image, 2);
    c.edit(s, 0, 1);
    s.steps(2); // waiting for the selection
    s.image->sendSelectRequest();
    editSound(s, 1, 2);
    s.image->sendSelectRequest();
    editMap(s, 2, 3);
    s.image->sendSelectRequest();
    editPreset(s, 4, 5);
    ASSERT_TRUE(s.runUntilIdle(5000));

    EXPECT_EQ(recordsOnWire(s), (std::vector<std::string>{c.ask, c.send, "ask sound 2", "send sound 2", "ask map 3",
                                                         "send map 3", "ask preset 5", "send preset 5"}));
    EXPECT_TRUE(eachMessageKeepsItsGapAfterARecord(s));
    EXPECT_TRUE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Sound, 1));
    EXPECT_TRUE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Map, 2));
    EXPECT_TRUE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Preset, 4));
    EXPECT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
    EXPECT_FALSE(s.image->selectRequestPending());
}

INSTANTIATE_TEST_SUITE_P(AfterEachKind, QueuedEditsOfOtherRecords, ::testing::ValuesIn(kRunningEdits),
                         [](const ::testing::TestParamInfo<RunningEdit>& info) { return info.param.name; });

// The selection of a queued record is an ordinary select request: unanswered, it costs one
// full wait of the record's limit, and then the record goes out all the same.
TEST(PendingEdits, AnUnansweredSelectionOfAQueuedRecordStillSendsItAfterItsLimit)
{
    Scenario s;
    editSound(s, 0, 1);
    s.steps(2);
    editMap(s, 2, 3);
    s.instrument.silenceFirst(SimAnswerTo::MapRequest, 1);
    ASSERT_TRUE(s.runUntilIdle(3000));

    const auto sent = s.sentToInstrument();
    ASSERT_EQ(recordsOnWire(s),
              (std::vector<std::string>{"ask sound 1", "send sound 1", "ask map 3", "send map 3"}));
    EXPECT_GT(sent[3].timeMs() - sent[2].timeMs(), 1000);
    EXPECT_LT(sent[3].timeMs() - sent[2].timeMs(), 1000 + 50);
    EXPECT_EQ(linesContaining(s.log, "TIMEOUT -> retry"), 1);
    EXPECT_EQ(s.image->getTransferError(), Ziduz2000::kTransferErrorNone);
    EXPECT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
}

// A repeat of the record just sent needs no new selection and keeps its own pauses.
struct RepeatCase {
    const char* name;
    void (*edit)(Scenario&, unsigned, unsigned char);
    double gapMs; // from the record to its repeat
};

const RepeatCase kRepeats[] = {
    {"Sound", editSound, 50 + 30}, // before the repeat, before the send
    {"Map", editMap, 50 + 30},     // after setting up the repeat, before the send
    {"Preset", editPreset, 50},    // after the send
};

void PrintTo(const RepeatCase& c, std::ostream* os)
{
    *os << c.name;
}

class RepeatOfTheSameRecord : public ::testing::TestWithParam<RepeatCase>
{
};

TEST_P(RepeatOfTheSameRecord, FollowsWithoutASelectionAfterItsOwnPauses)
{
    const RepeatCase& c = GetParam();
    Scenario s;
    c.edit(s, 3, 1);
    s.steps(2);
    c.edit(s, 3, 2);
    ASSERT_TRUE(s.runUntilIdle(3000));

    const auto sent = s.sentToInstrument();
    ASSERT_EQ(sent.size(), 3u) << s.describe(); // one selection, the record, its repeat
    ASSERT_EQ(sent[0].kind, SimMsg::GenericDumpRequest);
    const double gap = sent[2].timeMs() - sent[1].timeMs();
    EXPECT_GE(gap, c.gapMs);
    EXPECT_LT(gap, c.gapMs + 5);
}

INSTANTIATE_TEST_SUITE_P(EachKind, RepeatOfTheSameRecord, ::testing::ValuesIn(kRepeats),
                         [](const ::testing::TestParamInfo<RepeatCase>& info) { return info.param.name; });

TEST(PendingEdits, AnAllSoundsRequestWhileBusyRunsJobTenAfterTheRunningJob)
{
    Scenario s;
    markSoundUsed(*s.image, 2);
    editSound(s, 1, 10);
    s.steps(2);
    EXPECT_FALSE(s.start([](Ziduz2000& z) { return z.transferAllSoundParameter2Prophet(); }));
    ASSERT_TRUE(s.runUntilIdle(2000));

    EXPECT_EQ(recordNumbersSent(s), (std::vector<int>{0x31, 0x32}));
    EXPECT_EQ(s.image->getLastTransferJob(), unsigned(Ziduz2000::JOB_ALL_SOUND_PARAMS_TO_PROPHET));
    ASSERT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
    EXPECT_TRUE(s.panel->calls.back().closeMidi); // job 10 closes MIDI at its end
}

TEST(PendingEdits, EditsDuringJobTenAreSentAfterIt)
{
    Scenario s;
    markSoundUsed(*s.image, 0);
    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferAllSoundParameter2Prophet(); }));
    s.steps(3);
    editPreset(s, 11, 5);
    ASSERT_TRUE(s.runUntilIdle(2000));

    EXPECT_EQ(recordNumbersSent(s), (std::vector<int>{0x30, 0x4B}));
    EXPECT_EQ(s.instrument.memory().preset(11)[0], 5);
    ASSERT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
    EXPECT_FALSE(s.panel->calls.back().closeMidi); // the last job drained was a preset send
}

TEST(PendingEdits, GivingUpForgetsEveryRememberedEdit)
{
    Scenario s;
    markSoundUsed(*s.image, 0);
    s.instrument.silenceFirst(SimAnswerTo::SoundRequest, 1000);
    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferAllSoundParameter2Prophet(); }));
    s.steps(3);
    editSound(s, 5, 1);
    editPreset(s, 2, 1);
    ASSERT_EQ(s.image->pendingRequests().size(), 2u);
    ASSERT_TRUE(s.runUntilIdle(5000));

    EXPECT_TRUE(s.image->pendingRequests().empty());
    EXPECT_EQ(s.image->getTransferError(), Ziduz2000::kTransferErrorNoResponse);
    s.steps(2000);
    EXPECT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
    EXPECT_TRUE(recordNumbersSent(s).empty());
}

} // namespace
