// Edits made while a job runs: each edited record reaches the instrument with its latest
// contents once the running single-record job (or job 10) ends, and the panel hears of
// one end only.
#include "support/scenario.h"

#include <gtest/gtest.h>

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

void editPreset(Scenario& s, unsigned preset, unsigned char value)
{
    s.image->m_preset_ast[preset][0] = value;
    s.image->updateParamBytesFromStruct();
    s.start([preset](Ziduz2000& z) { return z.transferPreset2Proph(static_cast<unsigned char>(preset)); });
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

    EXPECT_EQ(recordNumbersSent(s), (std::vector<int>{0x31, 0x36, 0x44}));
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
    ASSERT_EQ(sent.size(), 3u); // preset selection, preset record, sound record
    EXPECT_EQ(sent[2].kind, SimMsg::SoundParam);
    EXPECT_GE(sent[2].timeMs(), sent[1].timeMs() + 50 + 50 + 30); // after send, before repeat, before send
}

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
