// The transfer engine's shared rules, on simulated time against the simulated instrument:
// what each starter does when idle, busy or unable to open MIDI, the dispatcher's safety
// net, timeouts and giving up, and the remaining-time estimate.
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using Starter = std::function<bool(Ziduz2000&)>;
using Kind = PendingRequests::Kind;

// ---- Starters -----------------------------------------------------------------------------

struct StarterCase {
    // Serves both as the name gtest prints and as the test name suffix, so it must be a valid
    // gtest name without spaces.
    const char* name;
    // The starter under test; its bool result is compared with what the case expects.
    Starter starter;
    // The job number expected from both getCurrentJob and getLastTransferJob after an idle start.
    uint32_t job;
    // Checked as exactly one more output open on the wire than before the start; starters without
    // it add none.
    bool reopensMidi;           // closes open ports and opens them again
    // Expected return value; only AllSounds expects false while job 4 runs, since it is remembered
    // rather than started.
    bool resultWhileBusy;       // called while job 4 runs
    uint32_t jobAfterBusyStart; // 4 when only remembered, else the replacing job
    // Set exactly when the starter defers to the running job: this kind and item must then be the
    // only pending request. Empty means the starter replaces job 4.
    std::optional<PendingRequests::Request> remembered;
};

// The first four entries are the ones deferred while job 4 runs, and the other six reopen MIDI and
// take over. AllSounds is the only entry that both reopens MIDI and is deferred.
const StarterCase kStarters[] = {
    {"Preset", [](Ziduz2000& z) { return z.transferPreset2Proph(2); }, 3, false, true, 4, {{Kind::Preset, 2}}},
    {"SoundParam", [](Ziduz2000& z) { return z.transferSoundParam2Proph(0); }, 4, false, true, 4, {{Kind::Sound, 0}}},
    {"Map", [](Ziduz2000& z) { return z.transferMap2Proph(5); }, 5, false, true, 4, {{Kind::Map, 5}}},
    {"AllSounds", [](Ziduz2000& z) { return z.transferAllSoundParameter2Prophet(); }, 10, true, false, 4,
     {{Kind::AllSounds, 0}}},
    {"ParametersOut", [](Ziduz2000& z) { return z.transferParameter2Prophet(); }, 9, true, true, 9, std::nullopt},
    {"ParametersIn", [](Ziduz2000& z) { return z.transferParameter2PC(); }, 6, true, true, 6, std::nullopt},
    {"SoundParamIn", [](Ziduz2000& z) { return z.transferSoundParam2PC(3); }, 8, true, true, 8, std::nullopt},
    {"SoundIn", [](Ziduz2000& z) { return z.transferSound2PC(3); }, 7, true, true, 7, std::nullopt},
    {"ImageOut", [](Ziduz2000& z) { return z.transfer2Prophet(); }, 2, true, true, 2, std::nullopt},
    {"ImageIn", [](Ziduz2000& z) { return z.transfer2PC(); }, 1, true, true, 1, std::nullopt},
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const StarterCase& c, std::ostream* os)
{
    *os << c.name;
}

class StarterRules : public ::testing::TestWithParam<StarterCase>
{
};

TEST_P(StarterRules, WhenIdleStartsItsJobOpeningMidiAsItsKindDoes)
{
    const StarterCase& c = GetParam();
    Scenario s;
    // MIDI is opened first, so a reopening starter shows as one extra output open, and the others
    // show none.
    ASSERT_TRUE(s.midi->init());
    const int opensBefore = s.wire->outputOpenCount();

    EXPECT_TRUE(c.starter(*s.image));
    EXPECT_EQ(s.image->getCurrentJob(), c.job);
    EXPECT_EQ(s.image->getLastTransferJob(), c.job);
    // A freshly started job begins at state 0.
    EXPECT_EQ(s.image->getJobState(), 0u);
    EXPECT_EQ(s.wire->outputOpenCount(), opensBefore + (c.reopensMidi ? 1 : 0));
    EXPECT_TRUE(s.midi->isMIDIopen());
}

// Faults counted during one job must not be blamed on the next: a garbled message and a
// data packet with a wrong checksum arrive before the start, and both counters begin at 0.
TEST_P(StarterRules, WhenIdleStartsWithNoReceiveFaultsCounted)
{
    const StarterCase& c = GetParam();
    Scenario s;
    ASSERT_TRUE(s.midi->init());
    // The packet's words do not matter here; only its checksum is spoiled next.
    const uint16_t words[sim::kWordsPerPacket] = {};
    SimBytes badChecksum = sim::dataPacket(0, 3, words, sim::kWordsPerPacket, true);
    // Flipping one bit of this byte keeps the packet's length but breaks its checksum. The
    // assertions below expect it to count as a checksum failure, and the short sysex to count as
    // an invalid packet.
    badChecksum[sim::kPacketBytes - 2] ^= 0x01;
    for (const SimBytes& message : {SimBytes{0xF0, 0x43, 0x10, 0xF7}, badChecksum}) {
        ASSERT_TRUE(s.wire->inject(message));
        // Each injected message is handled at once, while no job is running.
        s.image->receiveHandler();
    }
    ASSERT_EQ(s.image->invalidPacketCount(), 1);
    ASSERT_EQ(s.image->checksumFailureCount(), 1);

    // Only the start clears the counters, so it must succeed for the expectations below to mean
    // anything.
    ASSERT_TRUE(c.starter(*s.image));
    EXPECT_EQ(s.image->invalidPacketCount(), 0);
    EXPECT_EQ(s.image->checksumFailureCount(), 0);
}

TEST_P(StarterRules, WhileASoundRecordIsSentRemembersOrReplaces)
{
    const StarterCase& c = GetParam();
    Scenario s;
    // Job 4 sends sound record 0; every case meets this same busy job.
    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferSoundParam2Proph(0); }));
    s.step(); // the selection request is out
    // Taken after job 4 has opened MIDI, so only an open made by the starter under test is
    // counted.
    const int opensBefore = s.wire->outputOpenCount();

    EXPECT_EQ(c.starter(*s.image), c.resultWhileBusy);
    EXPECT_EQ(s.image->getCurrentJob(), c.jobAfterBusyStart);
    // A deferred starter must not disturb the running job. The wire sees no new open, and the job
    // stays at the state it had reached.
    if (c.remembered) {
        EXPECT_EQ(s.image->pendingRequests().size(), 1u);
        EXPECT_TRUE(s.image->pendingRequests().contains(c.remembered->kind, c.remembered->item));
        EXPECT_EQ(s.wire->outputOpenCount(), opensBefore); // MIDI left alone
        EXPECT_EQ(s.image->getJobState(), 1u);             // the running job goes on where it was
    } else {
        EXPECT_TRUE(s.image->pendingRequests().empty());
        EXPECT_EQ(s.wire->outputOpenCount(), opensBefore + 1);
        EXPECT_EQ(s.image->getJobState(), 0u);
    }
}

TEST_P(StarterRules, WhenMidiCannotOpenStartsNothing)
{
    const StarterCase& c = GetParam();
    Scenario s;
    // Every output open fails, so MIDI can never open.
    s.wire->setFailOutputOpen(true);

    // A failed open leaves the engine idle with nothing remembered, whatever the starter's kind.
    EXPECT_FALSE(c.starter(*s.image));
    EXPECT_TRUE(s.image->transferFinished());
    EXPECT_TRUE(s.image->pendingRequests().empty());
    EXPECT_FALSE(s.midi->isMIDIopen());
}

TEST_P(StarterRules, WhenMidiCannotReopenLeavesTheRunningJobAlone)
{
    const StarterCase& c = GetParam();
    Scenario s;
    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferSoundParam2Proph(0); }));
    // Job 4 is under way before opens start failing.
    s.steps(2);
    s.wire->setFailOutputOpen(true);

    // The result differs between deferred and replacing cases and is not checked. Job 4 must stay
    // both the current and the last job either way.
    c.starter(*s.image);
    EXPECT_EQ(s.image->getCurrentJob(), unsigned(Ziduz2000::JOB_SOUND_PARAM_TO_PROPHET));
    EXPECT_EQ(s.image->getLastTransferJob(), unsigned(Ziduz2000::JOB_SOUND_PARAM_TO_PROPHET));
}

// Names come out as Each/StarterRules.<test>/<case name>, for example
// Each/StarterRules.WhenMidiCannotOpenStartsNothing/Preset.
INSTANTIATE_TEST_SUITE_P(Each, StarterRules, ::testing::ValuesIn(kStarters),
                         [](const ::testing::TestParamInfo<StarterCase>& info) { return std::string(info.param.name); });

TEST(StarterItems, AnItemOutsideItsRangeStartsNothing)
{
    // Each item lies outside the range its starter accepts.
    const Starter starters[] = {
        [](Ziduz2000& z) { return z.transferPreset2Proph(12); },
        [](Ziduz2000& z) { return z.transferSoundParam2Proph(16); },
        [](Ziduz2000& z) { return z.transferMap2Proph(200); },
        [](Ziduz2000& z) { return z.transferSoundParam2PC(16); },
        [](Ziduz2000& z) { return z.transferSound2PC(255); },
    };
    for (const Starter& starter : starters) {
        // A fresh scenario per starter keeps one refusal from affecting the next.
        Scenario s;
        EXPECT_FALSE(starter(*s.image));
        EXPECT_TRUE(s.image->transferFinished());
        // A refused item is rejected before MIDI is touched, and the log says the job was not
        // started.
        EXPECT_FALSE(s.midi->isMIDIopen());
        EXPECT_TRUE(s.log.contains("not started"));
    }
}

TEST(StarterReplace, AReplacedJobNeverReportsItsEnd)
{
    Scenario s;
    // Gives the instrument known record contents, so the read-back of sound 3 can be compared with
    // the image.
    fillInstrumentRecords(s.instrument.memory(), 2);
    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferSoundParam2Proph(0); }));
    s.steps(2);
    // Sound-in job 8 replaces job 4 rather than waiting for it.
    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferSoundParam2PC(3); }));
    ASSERT_TRUE(s.runUntilIdle(500));

    // Exactly one end is reported, and its closeMidi flag is job 8's rather than job 4's.
    ASSERT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
    EXPECT_TRUE(s.panel->calls.back().closeMidi); // job 8's end, not job 4's
    EXPECT_TRUE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Sound, 3));
    // Job 4 was replaced before its record went out, so the instrument never receives a sound
    // record.
    EXPECT_EQ(s.instrument.transcript().count(SimDirection::ToInstrument, SimMsg::SoundParam), 0u);
}

TEST(StarterReplace, ImageInReplacesTheRunningJobKeepingTheImageUntilTheInstrumentAnswers)
{
    Scenario s;
    // A name set beforehand shows that replacing the job leaves the image as it was until the
    // instrument answers.
    s.image->setSampleName("kick", 0);
    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferSoundParam2Proph(0); }));
    s.steps(2);

    ASSERT_TRUE(s.image->transfer2PC());
    EXPECT_STREQ(s.image->getSampleName(0), "kick");
    EXPECT_EQ(s.image->getCurrentJob(), unsigned(Ziduz2000::JOB_TRANSFER_TO_PC));
    EXPECT_EQ(s.image->getJobState(), 0u);
    // Replacing the running job sends four channel messages to the instrument.
    EXPECT_EQ(s.instrument.transcript().count(SimDirection::ToInstrument, SimMsg::ChannelMessage), 4u); // panic
}

// Checks the harness itself: a job that never ends makes runUntilIdle fail after exactly its
// budget, with a message naming that budget.
TEST(ScenarioHarness, AScenarioBeyondItsStepBudgetFails)
{
    Scenario s;
    // Far more silences than any retry count, so this job can never finish within 100 steps.
    s.instrument.silenceFirst(SimAnswerTo::SoundRequest, 1000);
    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferSoundParam2PC(0); }));
    const ::testing::AssertionResult result = s.runUntilIdle(100);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("budget of 100 steps"), std::string::npos);
    EXPECT_EQ(s.stepsTaken(), 100);
}

// ---- Dispatcher ---------------------------------------------------------------------------

TEST(Dispatcher, IdleStepDoesNothing)
{
    Scenario s;
    s.steps(50);
    EXPECT_TRUE(s.panel->calls.empty());
    EXPECT_TRUE(s.instrument.transcript().entries().empty());
    // An idle engine also writes nothing to the log.
    EXPECT_TRUE(s.log.lines.empty());
}

struct UnknownStep {
    uint32_t job;
    uint16_t state;
};

void PrintTo(const UnknownStep& u, std::ostream* os)
{
    *os << "job " << u.job << " state " << u.state;
}

class DispatcherSafetyNet : public ::testing::TestWithParam<UnknownStep>
{
};

// Whatever job and state the dispatcher cannot handle, one step ends the job as a no-response
// failure.
TEST_P(DispatcherSafetyNet, EndsTheJobAsAFailureThePanelHearsOf)
{
    const UnknownStep u = GetParam();
    Scenario s;
    ASSERT_TRUE(s.midi->init());
    // The progress display is shown first, so the end of the job can be seen hiding it.
    s.progress.show();
    // Sets a job and state pair the dispatcher has no case for.
    s.image->forceJobStateForTest(u.job, u.state);
    s.step();

    EXPECT_TRUE(s.image->transferFinished());
    EXPECT_EQ(s.image->getTransferError(), Ziduz2000::kTransferErrorNoResponse);
    ASSERT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
    EXPECT_TRUE(s.panel->calls.back().closeMidi);
    EXPECT_FALSE(s.progress.shown);
    // The log line names both numbers, which lets a maintainer find the stray state.
    EXPECT_TRUE(s.log.contains("Transfer job " + std::to_string(u.job) + " has no state " + std::to_string(u.state)));
}

// Jobs 11 and 1000 match no starter in kStarters. The other six are known jobs given a state their
// job has no case for.
INSTANTIATE_TEST_SUITE_P(Each, DispatcherSafetyNet,
                         ::testing::Values(UnknownStep{11, 0}, UnknownStep{1000, 7}, UnknownStep{3, 4},
                                           UnknownStep{4, 9}, UnknownStep{6, 14}, UnknownStep{8, 3},
                                           UnknownStep{9, 10}, UnknownStep{10, 4}));

// ---- Timeouts -----------------------------------------------------------------------------

struct SilenceCase {
    const char* name;
    Starter starter;
    SimAnswerTo silenced;
    SimMsg request;
    // The timeout for each request, in simulated milliseconds.
    long limitMs;
};

void PrintTo(const SilenceCase& c, std::ostream* os)
{
    *os << c.name;
}

class GivingUp : public ::testing::TestWithParam<SilenceCase>
{
};

// The timeout clock runs from the start; each retry restarts it, and the third timeout
// ends the job: about three limits after the start.
TEST_P(GivingUp, ThreeUnansweredRequestsEndTheJobWithNoResponse)
{
    const SilenceCase& c = GetParam();
    Scenario s;
    markSoundUsed(*s.image, 0);
    // Far more silences than three requests need, so no answer ever comes.
    s.instrument.silenceFirst(c.silenced, 1000);
    ASSERT_TRUE(s.start(c.starter));
    const long startMs = s.nowMs();
    ASSERT_TRUE(s.runUntilIdle(5000));

    const long endMs = s.panel->finishedAtMs() - startMs;
    // A timeout fires only after its limit has passed by at least 1 ms, three times over. With 600
    // ms, the end falls between 1803 and 1808 ms after the start.
    EXPECT_GE(endMs, 3 * (c.limitMs + 1));
    EXPECT_LE(endMs, 3 * (c.limitMs + 1) + 5);
    // The request goes out three times, once for each timeout window.
    EXPECT_EQ(s.instrument.transcript().count(SimDirection::ToInstrument, c.request), 3u);
    EXPECT_EQ(linesContaining(s.log, "TIMEOUT -> retry"), 3);
    EXPECT_TRUE(s.log.contains("No response"));
    EXPECT_EQ(s.image->getTransferError(), Ziduz2000::kTransferErrorNoResponse);
    ASSERT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
    // Giving up closes MIDI and hides the progress display, in addition to reporting one end.
    EXPECT_TRUE(s.panel->calls.back().closeMidi);
    EXPECT_FALSE(s.midi->isMIDIopen());
    EXPECT_FALSE(s.progress.shown);
}

// The two reading jobs wait 600 ms per request, and the two outgoing jobs wait 1000 ms.
INSTANTIATE_TEST_SUITE_P(
    Jobs, GivingUp,
    ::testing::Values(
        SilenceCase{"SoundParamIn", [](Ziduz2000& z) { return z.transferSoundParam2PC(0); }, SimAnswerTo::SoundRequest,
                    SimMsg::GenericDumpRequest, 600},
        SilenceCase{"ParametersIn", [](Ziduz2000& z) { return z.transferParameter2PC(); }, SimAnswerTo::PresetRequest,
                    SimMsg::GenericDumpRequest, 600},
        SilenceCase{"ParametersOut", [](Ziduz2000& z) { return z.transferParameter2Prophet(); },
                    SimAnswerTo::SoundRequest, SimMsg::GenericDumpRequest, 1000},
        SilenceCase{"AllSounds", [](Ziduz2000& z) { return z.transferAllSoundParameter2Prophet(); },
                    SimAnswerTo::SoundRequest, SimMsg::GenericDumpRequest, 1000}),
    [](const ::testing::TestParamInfo<SilenceCase>& info) { return std::string(info.param.name); });

TEST(GivingUp, TheNextStarterClearsTheTransferError)
{
    Scenario s;
    // Three silences make the first job give up; the second job's request is answered.
    s.instrument.silenceFirst(SimAnswerTo::SoundRequest, 3);
    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferSoundParam2PC(0); }));
    ASSERT_TRUE(s.runUntilIdle(5000));
    ASSERT_EQ(s.image->getTransferError(), Ziduz2000::kTransferErrorNoResponse);

    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferSoundParam2PC(0); }));
    // The start clears the error at once, before any answer arrives.
    EXPECT_EQ(s.image->getTransferError(), Ziduz2000::kTransferErrorNone);
    ASSERT_TRUE(s.runUntilIdle(500));
    EXPECT_EQ(s.image->getTransferError(), Ziduz2000::kTransferErrorNone);
}

struct SelectTimeoutCase {
    const char* name;
    Starter starter;
    SimAnswerTo silenced;
    // The record message expected exactly once, after the unanswered selection times out.
    SimMsg record;
    long limitMs;
};

void PrintTo(const SelectTimeoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class SelectRequest : public ::testing::TestWithParam<SelectTimeoutCase>
{
};

TEST_P(SelectRequest, AnUnansweredSelectionStillSendsTheRecord)
{
    const SelectTimeoutCase& c = GetParam();
    Scenario s;
    // Only the first selection goes unanswered.
    s.instrument.silenceFirst(c.silenced, 1);
    ASSERT_TRUE(s.start(c.starter));
    const long startMs = s.nowMs();
    ASSERT_TRUE(s.runUntilIdle(3000));

    EXPECT_EQ(linesContaining(s.log, "TIMEOUT -> retry"), 1);
    // The selection is not asked again: after its one timeout, the job sends the record anyway.
    EXPECT_EQ(s.instrument.transcript().count(SimDirection::ToInstrument, SimMsg::GenericDumpRequest), 1u);
    const auto records = s.instrument.transcript().select(SimDirection::ToInstrument, c.record);
    ASSERT_EQ(records.size(), 1u);
    // The record follows just after the limit. For sound, that is between 600 and 650 ms after the
    // start.
    EXPECT_GT(records[0].timeMs() - startMs, c.limitMs);
    EXPECT_LT(records[0].timeMs() - startMs, c.limitMs + 50);
    EXPECT_EQ(s.image->getTransferError(), Ziduz2000::kTransferErrorNone);
    ASSERT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
    // These single-record jobs end without closing MIDI.
    EXPECT_FALSE(s.panel->calls.back().closeMidi);
}

TEST(SelectRequest, SetAgainWhileWaitingCountsTowardsGivingUp)
{
    Scenario s;
    // Map selections are never answered.
    s.instrument.silenceFirst(SimAnswerTo::MapRequest, 1000);
    ASSERT_TRUE(s.start([](Ziduz2000& z) { return z.transferMap2Proph(0); }));
    // Each round waits until the job is back at state 0 or finished, then sets a select request
    // again. Those repeated selections still count toward the three timeouts that end the job.
    for (int i = 0; i < 3 && !s.image->transferFinished(); ++i) {
        ASSERT_TRUE(s.runUntil([&] { return s.image->getJobState() == 0 || s.image->transferFinished(); }, 1500));
        s.image->sendSelectRequest();
        s.step();
    }
    ASSERT_TRUE(s.runUntilIdle(1500));
    EXPECT_EQ(s.image->getTransferError(), Ziduz2000::kTransferErrorNoResponse);
    // Giving up means the map record itself never goes out.
    EXPECT_EQ(s.instrument.transcript().count(SimDirection::ToInstrument, SimMsg::MapParam), 0u);
}

// Sound selections wait 600 ms, and map and preset selections wait 1000 ms.
INSTANTIATE_TEST_SUITE_P(
    Jobs, SelectRequest,
    ::testing::Values(SelectTimeoutCase{"Sound", [](Ziduz2000& z) { return z.transferSoundParam2Proph(3); },
                                        SimAnswerTo::SoundRequest, SimMsg::SoundParam, 600},
                      SelectTimeoutCase{"Map", [](Ziduz2000& z) { return z.transferMap2Proph(3); },
                                        SimAnswerTo::MapRequest, SimMsg::MapParam, 1000},
                      SelectTimeoutCase{"Preset", [](Ziduz2000& z) { return z.transferPreset2Proph(3); },
                                        SimAnswerTo::PresetRequest, SimMsg::PresetParam, 1000}),
    [](const ::testing::TestParamInfo<SelectTimeoutCase>& info) { return std::string(info.param.name); });

// ---- Remaining time -----------------------------------------------------------------------

struct RemainingCase {
    uint32_t total;
    uint32_t done;
    // Words per millisecond; zero means no rate has been measured yet.
    float rate;
    float seconds;
};

TEST(RemainingTime, FollowsWordsLeftAndRate)
{
    // Seconds are the words left divided by the rate, then by 1000: 6000 / 0.5 = 12000 ms = 12 s.
    // 30000000 / 3 gives exactly 10000 s, still shown, while 40000000 / 3 gives 13333 s and shows
    // 0.
    const RemainingCase cases[] = {
        {9000, 3000, 3.0f, 2.0f},    // 6000 words at 3 words/ms
        {9000, 3000, 0.5f, 12.0f},   //
        {3000, 9000, 3.0f, 0.0f},    // more done than planned: the difference wraps, shown as 0
        {9000, 3000, 0.0f, 0.0f},    // no rate measured yet
        {9000, 9000, 3.0f, 0.0f},    // done
        {40000000, 0, 3.0f, 0.0f},   // 13333 s: beyond what is shown
        {30000000, 0, 3.0f, 10000.0f}, // the longest time still shown
    };
    // Each failure prints its inputs, since the loop gives no case a name of its own.
    for (const RemainingCase& c : cases)
        EXPECT_FLOAT_EQ(Ziduz2000::remainingSeconds(c.total, c.done, c.rate), c.seconds)
            << c.total << " " << c.done << " " << c.rate;
}

} // namespace
