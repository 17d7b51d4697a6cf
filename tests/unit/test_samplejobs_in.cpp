// The whole image in ("&Transfer to PC") and one sound in, against the simulated instrument:
// what is asked for in which order, how the data packets end a slot, restarts and refetches,
// progress, and when the user's image is emptied.
#include "samplejobs_support.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {
using namespace samplejobs;

// Drives the image-in and sound-in jobs of Ziduz2000 against the simulated instrument through a
// Scenario, then checks the instrument's transcript, the image contents, the panel calls, the
// progress texts and the log. start() picks the job, and whatWasSent() reduces each message sent
// to the instrument to its kind plus the one byte that tells messages of that kind apart, so a
// whole job's order can be compared with one vector. Several tests wait for a numbered job state,
// hold back or inject instrument messages at that point, and then let the job run until idle.
enum class Job { ImageIn, SoundIn };

// Job-state numbers read back through getJobState(). runUntil compares them for exact equality, so
// each must be the number the job code uses for its state: the header wait of each job, and the
// fetch and selection-wait steps of the image-in preset phase.
constexpr uint16_t kImageInHeaderWait = 13;
constexpr uint16_t kSoundInHeaderWait = 4;
constexpr uint16_t kImageInPresetFetch = 2;
constexpr uint16_t kImageInPresetSelectionWait = 1;

struct Sent {
    SimMsg kind;
    int selection; // generic request: byte 3; sample request: byte 4; handshakes: packet number
    bool operator==(const Sent& other) const { return kind == other.kind && selection == other.selection; }
};

// Lets gtest print a mismatched Sent as the message name and its selection instead of as raw
// bytes.
void PrintTo(const Sent& sent, std::ostream* os)
{
    *os << simMsgName(sent.kind) << "(" << sent.selection << ")";
}

// Keeps the byte that distinguishes messages of one kind: byte 3 of a generic request, byte 4 of a
// sample request or of an ACK, CANCEL or WAIT. Every other kind gets -1, so only its kind is
// compared.
Sent summary(const SimTranscriptEntry& e)
{
    switch (e.kind) {
    case SimMsg::GenericDumpRequest:
        return {e.kind, e.bytes[3]};
    case SimMsg::SampleDumpRequest:
    case SimMsg::Ack:
    case SimMsg::Cancel:
    case SimMsg::Wait:
        return {e.kind, e.bytes[4]};
    default:
        return {e.kind, -1};
    }
}

// Messages in the order the program sent them to the instrument, each reduced by summary().
std::vector<Sent> whatWasSent(const Scenario& s)
{
    std::vector<Sent> out;
    for (const SimTranscriptEntry& e : s.sentToInstrument())
        out.push_back(summary(e));
    return out;
}

// The sound number is used only by the sound-in job; the image-in job takes no sound number.
// Returns whatever Scenario::start reports.
bool start(Scenario& s, Job job, unsigned char sound)
{
    if (job == Job::ImageIn)
        return s.start([](Ziduz2000& image) { return image.transfer2PC(); });
    return s.start([sound](Ziduz2000& image) { return image.transferSound2PC(sound); });
}

class SamplesInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Image and instrument get records from different seeds (8 and 9), so the sameRecords
        // checks only pass if the records were really fetched.
        fillImageRecords(*s.image, 8);
        fillInstrumentRecords(s.instrument.memory(), 9);
    }

    Scenario s;
};

TEST_F(SamplesInTest, ImageInFetchesEveryRecordThenEverySlotAndSelectsPresetOne)
{
    // 700 words are loaded into instrument slot 2, the only sample loaded here.
    const Words words = randomWords(700, 1);
    loadInstrumentSample(s.instrument.memory(), 2, words, 0xFF);
    ASSERT_TRUE(start(s, Job::ImageIn, 0));
    ASSERT_TRUE(s.runUntilIdle(20000));

    std::vector<Sent> expected;
    // Preset phase: each of the 12 presets is selected and then fetched, both with a generic
    // request carrying 0x40 + preset in byte 3.
    for (int p = 0; p < 12; ++p) {
        expected.push_back({SimMsg::GenericDumpRequest, 0x40 + p}); // select
        expected.push_back({SimMsg::GenericDumpRequest, 0x40 + p}); // fetch
    }
    // Then come the 16 maps (0x60 + map), followed by the 16 sound records (0..15).
    for (int m = 0; m < 16; ++m)
        expected.push_back({SimMsg::GenericDumpRequest, 0x60 + m});
    for (int i = 0; i < 16; ++i)
        expected.push_back({SimMsg::GenericDumpRequest, i});
    // Each slot is asked for with a generic and then a sample request. Only slot 2 has a sample,
    // so only its dump header is acknowledged, and its 700 words (12 packets) add no ACK of their
    // own.
    for (int i = 0; i < 16; ++i) {
        expected.push_back({SimMsg::GenericDumpRequest, i});
        expected.push_back({SimMsg::SampleDumpRequest, i});
        if (i == 2)
            expected.push_back({SimMsg::Ack, 0}); // the dump header
    }
    // The job ends by selecting preset 1 again.
    expected.push_back({SimMsg::GenericDumpRequest, 0x40});
    EXPECT_EQ(whatWasSent(s), expected);

    EXPECT_TRUE(sameRecords(*s.image, s.instrument.memory(), RecordKind::Sound));
    EXPECT_TRUE(sameRecords(*s.image, s.instrument.memory(), RecordKind::Map));
    EXPECT_TRUE(sameRecords(*s.image, s.instrument.memory(), RecordKind::Preset));
    // Slot 2 holds the fetched words. The other slots checked start with the two words 2048, the
    // same pattern the emptying test expects of an emptied slot.
    EXPECT_TRUE(imageWords(*s.image, 2, words.size()) == words);
    for (unsigned char slot : {0, 1, 3, 15})
        EXPECT_EQ(imageWords(*s.image, slot, 2), (Words{2048, 2048})) << "slot " << slot + 1;
    EXPECT_EQ(s.image->getTransferError(), 0u);
    // The last panel call ends the job and asks for MIDI to be closed.
    EXPECT_TRUE(s.panel->calls.back().call == RecordingPanel::Call::Finished && s.panel->calls.back().closeMidi);
    EXPECT_EQ(s.log.lines.back(), "----------------FINISHED----------------");
}

// Nothing of the user's image goes before the instrument has shown that it is there.
TEST_F(SamplesInTest, ImageInEmptiesTheImageWhenTheFirstAnswerArrives)
{
    // Delaying the answer to preset requests keeps the job in its preset selection wait, long
    // enough to show that the image is untouched while it waits.
    s.instrument.setAnswerDelay(SimAnswerTo::PresetRequest, 200);
    loadImageSample(*s.image, 5, randomWords(900, 2));
    s.image->setSampleName("mine", 5);
    ASSERT_TRUE(start(s, Job::ImageIn, 0));

    // The job must reach the selection wait within 10 steps. After 150 more steps in it, slot 5
    // still has its name and words, and the GUI has not been updated.
    ASSERT_TRUE(s.runUntil([&] { return s.image->getJobState() == kImageInPresetSelectionWait; }, 10));
    s.steps(150);
    EXPECT_STREQ(s.image->getSampleName(5), "mine");
    EXPECT_NE(s.image->getSampleWords(5), 0u);
    EXPECT_EQ(s.panel->count(RecordingPanel::Call::UpdateGUI), 0);

    // Once the first answer moves the job on to fetching, slot 5 has been emptied: no name, 0
    // words and the 2048 fill. The first byte of map index 3 is back to its default, and the GUI
    // has been updated exactly once.
    ASSERT_TRUE(s.runUntil([&] { return s.image->getJobState() == kImageInPresetFetch; }, 100));
    EXPECT_STREQ(s.image->getSampleName(5), "");
    EXPECT_EQ(s.image->getSampleWords(5), 0u);
    EXPECT_EQ(imageWords(*s.image, 5, 2), (Words{2048, 2048}));
    EXPECT_EQ(s.image->m_map_ast[3].bytes()[0], MapRecord::defaults().bytes()[0]);
    EXPECT_EQ(s.panel->count(RecordingPanel::Call::UpdateGUI), 1);
    EXPECT_TRUE(s.runUntilIdle(20000));
}

TEST_F(SamplesInTest, GarbledAnswerToAPresetSelectionCountsAsAFailedTry)
{
    // The 50 delay lets the injected message arrive before the real answer. It is not a valid
    // answer, so the first try fails.
    s.instrument.setAnswerDelay(SimAnswerTo::PresetRequest, 50);
    ASSERT_TRUE(start(s, Job::ImageIn, 0));
    s.step(); // preset 1 is asked for
    s.wire->inject({0xF0, 0x01, 0x11, 0x40, 0x01, 0xF7});
    ASSERT_TRUE(s.runUntilIdle(20000));

    // Exactly one retry is logged. The first three messages are all requests for preset 1: the try
    // answered by the garbled message, the retry, and the fetch that follows the good answer.
    EXPECT_EQ(linesContaining(s.log, "Retry..."), 1);
    const std::vector<Sent> sent = whatWasSent(s);
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(std::vector<Sent>(sent.begin(), sent.begin() + 3),
              (std::vector<Sent>(3, {SimMsg::GenericDumpRequest, 0x40})));
    EXPECT_EQ(s.image->getTransferError(), 0u);
}

TEST_F(SamplesInTest, SoundInFetchesTheRecordAndTheSampleAndRefreshesThePages)
{
    const Words words = randomWords(1500, 3);
    loadInstrumentSample(s.instrument.memory(), 9, words, 0x01);
    ASSERT_TRUE(start(s, Job::SoundIn, 9));
    ASSERT_TRUE(s.runUntilIdle(5000));

    // Sound-in asks only for sound 9: its record, then its sample, and then it acknowledges the
    // dump header.
    EXPECT_EQ(whatWasSent(s), (std::vector<Sent>{{SimMsg::GenericDumpRequest, 9}, {SimMsg::SampleDumpRequest, 9},
                                                 {SimMsg::Ack, 0}}));
    EXPECT_TRUE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Sound, 9));
    EXPECT_TRUE(imageWords(*s.image, 9, words.size()) == words);
    // Finished is followed by a notebook refresh as the very last panel call.
    ASSERT_GE(s.panel->calls.size(), 2u);
    EXPECT_EQ(s.panel->calls.back().call, RecordingPanel::Call::RefreshNotebook);
    EXPECT_EQ(s.panel->calls[s.panel->calls.size() - 2].call, RecordingPanel::Call::Finished);
}

// An empty slot draws CANCEL: the sound's record is the instrument's, its words stay.
TEST_F(SamplesInTest, SoundInOfAnEmptySlotKeepsItsWords)
{
    // The image's slot 6 holds the user's words while the instrument's slot 6 has none. The record
    // is replaced with the instrument's, and the words must survive.
    const Words mine = randomWords(1100, 4);
    loadImageSample(*s.image, 6, mine);
    ASSERT_TRUE(start(s, Job::SoundIn, 6));
    ASSERT_TRUE(s.runUntilIdle(5000));

    EXPECT_TRUE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Sound, 6));
    EXPECT_TRUE(imageWords(*s.image, 6, mine.size()) == mine);
    EXPECT_EQ(s.image->getTransferError(), 0u);
}

// How the last packet of a slot ends it: 60 + 60 + 10 words complete at the third packet,
// 60 + 60 at the second; with the handshake on, only full packets are acknowledged.
TEST_F(SamplesInTest, SlotEndsWithItsLastPacket)
{
    // Each case gives the words in the sample, whether the instrument sends the last packet short,
    // whether the job acknowledges packets, and the expected packet and ACK counts.
    struct Case {
        unsigned words;
        bool shortLast;
        bool handshake;
        std::size_t packets;
        std::size_t acks; // the header's and one per acknowledged packet
    };
    const Case cases[] = {
        {130, true, false, 3, 1}, {130, true, true, 3, 3}, {120, false, false, 2, 1}, {120, false, true, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.words) + (c.handshake ? " words, handshake" : " words"));
        Scenario t;
        // The word count doubles as the random seed.
        const Words words = randomWords(c.words, c.words);
        loadInstrumentSample(t.instrument.memory(), 0, words);
        t.instrument.setShortLastPacket(c.shortLast);
        t.image->setRXHandshakeFlag(c.handshake);
        ASSERT_TRUE(start(t, Job::SoundIn, 0));
        ASSERT_TRUE(t.runUntilIdle(5000));

        EXPECT_EQ(t.instrument.transcript().count(SimDirection::FromInstrument, SimMsg::DataPacket), c.packets);
        EXPECT_EQ(t.instrument.transcript().count(SimDirection::ToInstrument, SimMsg::Ack), c.acks);
        // Each case logs its exact word count once and sends no CANCEL, which shows the slot ended
        // at the right packet.
        EXPECT_EQ(linesContaining(t.log, "sample words received: " + std::to_string(c.words)), 1);
        EXPECT_TRUE(imageWords(*t.image, 0, c.words) == words);
        EXPECT_EQ(t.instrument.transcript().count(SimDirection::ToInstrument, SimMsg::Cancel), 0u);
    }
}

// A header of 200 words, a full packet and one of 10 words: the slot ends short, is
// cancelled with that packet's number and fetched again, from its selection in job 1.
TEST_F(SamplesInTest, DataEndingShortOfTheHeaderIsCancelledAndFetchedAgain)
{
    struct Case {
        Job job;
        uint16_t headerWait;
        // The messages expected right after the CANCEL.
        std::vector<Sent> afterCancel;
    };
    // Image-in fetches again from the slot's generic request; sound-in repeats only the sample
    // request.
    const Case cases[] = {
        {Job::ImageIn, kImageInHeaderWait, {{SimMsg::GenericDumpRequest, 0}, {SimMsg::SampleDumpRequest, 0}}},
        {Job::SoundIn, kSoundInHeaderWait, {{SimMsg::SampleDumpRequest, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job == Job::ImageIn ? "image in" : "sound in");
        Scenario t;
        const Words words = randomWords(200, 5);
        loadInstrumentSample(t.instrument.memory(), 0, words);
        // The first sample request gets no answer, so the job waits in its header state and sees
        // only the injected header and packets.
        t.instrument.silenceFirst(SimAnswerTo::SampleDumpRequest, 1);
        ASSERT_TRUE(start(t, c.job, 0));
        ASSERT_TRUE(t.runUntil([&] { return t.image->getJobState() == c.headerWait; }, 20000));
        sim::DumpHeaderFields header;
        // The header announces 200 words, but only 60 + 10 = 70 follow: packet 0 with 60 words and
        // packet 1 with 10.
        header.words = 200;
        t.wire->inject(sim::dumpHeader(header));
        t.wire->inject(sim::dataPacket(0, 0, words.data(), 60, true));
        t.wire->inject(sim::dataPacket(0, 1, words.data() + 60, 10, false));
        ASSERT_TRUE(t.runUntilIdle(20000));

        // The shortfall is logged once, with its count of 70 of 200.
        EXPECT_EQ(linesContaining(t.log, " only received 70 of 200 words -> retry"), 1);
        const std::vector<Sent> sent = whatWasSent(t);
        // The CANCEL carries packet number 1, the number of the short packet.
        const auto cancel = std::find(sent.begin(), sent.end(), Sent{SimMsg::Cancel, 1});
        ASSERT_NE(cancel, sent.end());
        EXPECT_EQ(std::vector<Sent>(cancel + 1, cancel + 1 + c.afterCancel.size()), c.afterCancel);
        // The refetch, which the simulator answers in full, delivers all 200 words and leaves no
        // error.
        EXPECT_TRUE(imageWords(*t.image, 0, 200) == words);
        EXPECT_EQ(t.image->getTransferError(), 0u);
    }
}

// An ACK in the middle of the data: the dump is stopped, note 30 is released, and after a
// pause the slot is fetched again, from its selection in job 1.
TEST_F(SamplesInTest, MessageOtherThanDataRestartsTheSlot)
{
    struct Case {
        Job job;
        // The kind of the first request after the restart: a generic request for image-in, a
        // sample request for sound-in.
        SimMsg next;
    };
    for (const Case& c : {Case{Job::ImageIn, SimMsg::GenericDumpRequest}, Case{Job::SoundIn, SimMsg::SampleDumpRequest}}) {
        SCOPED_TRACE(c.job == Job::ImageIn ? "image in" : "sound in");
        Scenario t;
        const Words words = randomWords(600, 6);
        loadInstrumentSample(t.instrument.memory(), 0, words);
        // A stray ACK is set to go out ahead of the instrument's message at index 3 of the fault
        // table, in the middle of the data dump.
        SimSendFaults faults;
        faults.strayBefore[3] = sim::handshake(SimMsg::Ack, 0, 0);
        t.instrument.setSendFaults(faults);
        ASSERT_TRUE(start(t, c.job, 0));
        ASSERT_TRUE(t.runUntilIdle(20000));

        EXPECT_EQ(linesContaining(t.log, "!!!!!!! RESTART !!!!!!!!!!"), 1);
        ASSERT_EQ(t.instrument.transcript().count(SimDirection::ToInstrument, SimMsg::Cancel), 1u);
        std::vector<SimTranscriptEntry> after; // what the program sent after its CANCEL
        bool cancelled = false;
        // Collects every later message to the instrument. The CANCEL itself is left out, because
        // cancelled turns true only after the check that would add it.
        for (const SimTranscriptEntry& e : t.instrument.transcript().entries()) {
            if (e.direction != SimDirection::ToInstrument)
                continue;
            if (cancelled)
                after.push_back(e);
            cancelled = cancelled || e.kind == SimMsg::Cancel;
        }
        ASSERT_GE(after.size(), 3u);
        // The note-off status byte holds the channel counted from 0, so channel 1 gives 0x80. The
        // first message after the CANCEL releases note 30 with velocity 100.
        const uint8_t noteOff = static_cast<uint8_t>(0x80 | (t.midi->getChannel() - 1));
        EXPECT_EQ(after[0].bytes, (SimBytes{noteOff, 30, 100}));
        // Channel messages are skipped to find the first request, which must come at least 100 ms
        // after the note-off.
        const auto request = std::find_if(after.begin(), after.end(),
                                          [](const SimTranscriptEntry& e) { return e.kind != SimMsg::ChannelMessage; });
        ASSERT_NE(request, after.end());
        EXPECT_EQ(request->kind, c.next);
        EXPECT_GE(request->timeMs() - after[0].timeMs(), 100.0);
        EXPECT_TRUE(imageWords(*t.image, 0, words.size()) == words);
    }
}

// The packets the instrument sends after the trouble must not cost the slot a second
// fetch, on a paced wire and with a sample long enough to still be streaming.
TEST_F(SamplesInTest, RestartInALongPacedDumpCostsOneFetch)
{
    // At the real MIDI byte rate, the 3000 words are still streaming when the stray ACK arrives,
    // so packets keep coming after the restart.
    s.instrument.setWireRate(SimWire::kMidiBytesPerSecond);
    const Words words = randomWords(3000, 7);
    loadInstrumentSample(s.instrument.memory(), 0, words);
    SimSendFaults faults;
    faults.strayBefore[5] = sim::handshake(SimMsg::Ack, 0, 0);
    s.instrument.setSendFaults(faults);
    ASSERT_TRUE(start(s, Job::SoundIn, 0));
    ASSERT_TRUE(s.runUntilIdle(20000));

    // There are exactly two sample requests, the first and one refetch, and none of the late
    // packets is logged as unexpected.
    EXPECT_EQ(s.instrument.transcript().count(SimDirection::ToInstrument, SimMsg::SampleDumpRequest), 2u);
    EXPECT_EQ(linesContaining(s.log, "Unexpected data packet"), 0);
    EXPECT_TRUE(imageWords(*s.image, 0, words.size()) == words);
}

// The rate is measured at the first data step after 3000 words were stored (the 50th
// packet); from the next packet on the text shows the remaining time.
TEST_F(SamplesInTest, RemainingTimeAppearsAfterThreeThousandWords)
{
    // 6000 words are 100 packets of 60; sound index 1 appears as #2 in the texts.
    loadInstrumentSample(s.instrument.memory(), 1, randomWords(6000, 8));
    ASSERT_TRUE(start(s, Job::SoundIn, 1));
    ASSERT_TRUE(s.runUntilIdle(5000));

    std::vector<std::string> texts;
    for (const auto& update : s.progress.updates)
        texts.push_back(update.text);
    // 102 updates: one for the record, one before the first packet, and one per packet (1 + 1 +
    // 100).
    ASSERT_EQ(texts.size(), 102u);
    EXPECT_EQ(texts[0], "Receiving sound parameter #2");
    const std::regex timed(R"(Receiving sample #2 \(\d+\.\ds\))");
    // Updates 1 to 51 cover the start and packets 1 to 50. The rate is taken at packet 50 (3000
    // words), so from update 52, which is packet 51, the text carries seconds.
    for (std::size_t k = 1; k <= 51; ++k)
        EXPECT_EQ(texts[k], "Receiving sample #2") << k;
    for (std::size_t k = 52; k < texts.size(); ++k)
        EXPECT_TRUE(std::regex_match(texts[k], timed)) << texts[k];
    EXPECT_EQ(s.progress.updates.back().value, 100);
    // Update 26 follows packet 25: 25 * 60 = 1500 of 6000 words, which is 25 percent.
    EXPECT_EQ(s.progress.updates[26].value, 25 * 60 * 100 / 6000);
}

} // namespace
