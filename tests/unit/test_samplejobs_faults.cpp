// Every fault the simulated instrument can show, one row each, against the sample job it
// matters to: every row ends in its expected state within its step budget, and none leaves
// the engine running or the panel in transfer mode.
#include "samplejobs_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
using namespace samplejobs;

// Picks the transfer that start() runs and how SetUp seeds the slot: ImageOut loads the sample
// into the image and calls transfer2Prophet, while ImageIn and SoundIn load it into the instrument
// and call transfer2PC or transferSound2PC(kSlot).
enum class Job { ImageOut, ImageIn, SoundIn };
// Success means the test expects kTransferErrorNone and the FINISHED line in the log. NoResponse
// means it expects kTransferErrorNoResponse, a "No response" line and no FINISHED line.
enum class End { Success, NoResponse };

constexpr unsigned char kSlot = 1;          // the one slot holding a sample
// The packet counts in the rows follow from this length: 18 ACK timeouts when no packet is
// acknowledged, and 36 packets when each one is NAKed once and sent again.
constexpr unsigned kOutWords = 1000;        // sent as 1023 words, 18 packets
// The split implies 60 words per full packet: 4 * 60 + 10 = 250.
constexpr unsigned kInWords = 250;          // four full packets and one of 10 words
// Used by the handshake row, which expects one WAIT per packet and one ACK more than this count.
constexpr int kInPackets = 5;

// One parameter of the suite. The test applies fault before the job starts, runs the shared end
// checks for end, and then runs check.
struct FaultRow {
    const char* name;
    Job job;
    End end;
    // Passed to runUntilIdle. If the job is still busy after this many steps, the test stops on
    // the assertion.
    long budget; // steps (simulated milliseconds)
    // Configures the simulated instrument or the image before start(), so the fault is in place
    // for the first message.
    std::function<void(Scenario&)> fault;
    // May be nullptr; the test calls it only when it is set.
    std::function<void(Scenario&)> check; // what the row shows besides its end
    // Rows that succeed but keep old or faulty words set this to false, for example a zero-word
    // header or checksum errors in both fetches. NoResponse rows set it too, although the test
    // reads it only on success.
    bool slotArrives = true;              // on success, the slot's words reach the other side
};

// Sets dumps before running the callback, so the callback could still change it. Rows pass a
// larger count, such as 2, 3 or 10, when the same fault must recur in later fetches.
SimSendFaults sendFaults(const std::function<void(SimSendFaults&)>& set, int dumps = 1)
{
    SimSendFaults faults;
    faults.dumps = dumps;
    set(faults);
    return faults;
}

// Leaves faultyDumps at its default unless the callback sets it. Rows that set it to 1 expect the
// second attempt to succeed, and rows that leave it expect every attempt to fail.
SimReceiveFaults receiveFaults(const std::function<void(SimReceiveFaults&)>& set)
{
    SimReceiveFaults faults;
    set(faults);
    return faults;
}

// Transcript entries of one kind sent to the instrument, in the order they were sent.
std::vector<SimTranscriptEntry> sent(Scenario& s, SimMsg kind)
{
    return s.instrument.transcript().select(SimDirection::ToInstrument, kind);
}

// Transcript entries of one kind sent by the instrument.
std::vector<SimTranscriptEntry> received(Scenario& s, SimMsg kind)
{
    return s.instrument.transcript().select(SimDirection::FromInstrument, kind);
}

// Sample dump requests for the slot: one per fetch.
std::size_t fetchesOfSlot(Scenario& s)
{
    // Byte 4 of each request is compared with kSlot. The bool adds 0 or 1, so requests for other
    // slots are not counted.
    std::size_t n = 0;
    for (const SimTranscriptEntry& e : sent(s, SimMsg::SampleDumpRequest))
        n += e.bytes[4] == kSlot;
    return n;
}

// Builds a data packet holding the given number of words, each 0x123. The fixed arguments are
// passed to sim::dataPacket as they stand.
SimBytes shortPacket(unsigned words)
{
    const Words data(words, 0x123);
    return sim::dataPacket(0, 9, data.data(), data.size(), false);
}

// A full record dump of sound 3, taken from a freshly built SimMemory. Rows inject it among the
// data packets to make the receiver restart.
SimBytes soundRecordMessage()
{
    const SimMemory memory;
    return sim::recordDump(3, memory.sound(3).data(), sim::kSoundBytes);
}

// The row name becomes the test-name suffix, so each name must be unique and use only letters,
// digits and underscores, as gtest requires.
std::string describeRow(const ::testing::TestParamInfo<FaultRow>& info)
{
    return info.param.name;
}

// gtest finds this through argument-dependent lookup and prints the row name in failure messages,
// not a byte dump of the struct.
void PrintTo(const FaultRow& row, std::ostream* os)
{
    *os << row.name;
}

const FaultRow kRows[] = {
    // ---- Whole image out ----
    {"OutDeleteMemoryNeverAcknowledged", Job::ImageOut, End::Success, 12000,
     [](Scenario& s) { s.instrument.silenceFirst(SimAnswerTo::DeleteMemory, 3); },
     [](Scenario& s) {
         // All three sends time out, yet the row still ends in Success, so an unanswered delete
         // does not stop the export.
         EXPECT_EQ(linesContaining(s.log, "Delete memory"), 3);
         EXPECT_EQ(linesContaining(s.log, "TIMEOUT -> retry"), 3);
         EXPECT_EQ(sent(s, SimMsg::DeleteMemory).size(), 3u);
     }},
    {"OutSoundSelectionUnanswered", Job::ImageOut, End::NoResponse, 12000,
     [](Scenario& s) { s.instrument.silenceFirst(SimAnswerTo::SampleDumpRequest, 3); },
     [](Scenario& s) {
         // Three unanswered requests end the job before any dump header is sent.
         EXPECT_EQ(sent(s, SimMsg::SampleDumpRequest).size(), 3u);
         EXPECT_EQ(sent(s, SimMsg::DumpHeader).size(), 0u);
     }},
    {"OutSoundSelectionAnsweredAtTheThirdTry", Job::ImageOut, End::Success, 12000,
     [](Scenario& s) { s.instrument.silenceFirst(SimAnswerTo::SampleDumpRequest, 2); },
     [](Scenario& s) { EXPECT_EQ(linesContaining(s.log, "TIMEOUT -> retry"), 2); }},
    {"OutMapRequestUnanswered", Job::ImageOut, End::NoResponse, 12000,
     [](Scenario& s) { s.instrument.silenceFirst(SimAnswerTo::MapRequest, 3); },
     [](Scenario& s) { EXPECT_EQ(sent(s, SimMsg::MapParam).size(), 0u); }},
    {"OutPresetRequestUnanswered", Job::ImageOut, End::NoResponse, 12000,
     [](Scenario& s) { s.instrument.silenceFirst(SimAnswerTo::PresetRequest, 3); },
     [](Scenario& s) {
         // All 16 map parameters go out before the silenced preset request, so this row also pins
         // the order of those two steps.
         EXPECT_EQ(sent(s, SimMsg::MapParam).size(), 16u);
         EXPECT_EQ(sent(s, SimMsg::PresetParam).size(), 0u);
     }},
    {"OutMapAnswerJustUnderTheLimit", Job::ImageOut, End::Success, 40000,
     [](Scenario& s) { s.instrument.setAnswerDelay(SimAnswerTo::MapRequest, 990); },
     [](Scenario& s) { EXPECT_EQ(linesContaining(s.log, "TIMEOUT"), 0); }},
    {"OutMapAnswerJustOverTheLimit", Job::ImageOut, End::Success, 60000,
     [](Scenario& s) { s.instrument.setAnswerDelay(SimAnswerTo::MapRequest, 1010); },
     [](Scenario& s) {
         // The map request is retried, but the map parameters are still sent 16 times, not once
         // more per retry.
         EXPECT_GE(linesContaining(s.log, "TIMEOUT -> retry"), 1);
         EXPECT_EQ(sent(s, SimMsg::MapParam).size(), 16u);
     }},
    {"OutHeaderAckMissing", Job::ImageOut, End::Success, 12000,
     [](Scenario& s) { s.instrument.silenceFirst(SimAnswerTo::DumpHeader, 1); },
     [](Scenario& s) {
         // The header ACK is silenced once, so exactly one ACK timeout is logged.
         EXPECT_EQ(linesContaining(s.log, "!!! ACK timeout !!!"), 1);
         const auto header = sent(s, SimMsg::DumpHeader).at(0);
         const auto first = sent(s, SimMsg::DataPacket).at(0);
         // Shows that the sender waits out the roughly 800 ms ACK limit, the same limit the 790 ms
         // and 810 ms rows below straddle, before it sends packet 0 anyway.
         EXPECT_GE(first.timeMs() - header.timeMs(), 800.0);
         EXPECT_EQ(first.bytes[4], 0);
     }},
    {"OutPacketAcksJustUnderTheLimit", Job::ImageOut, End::Success, 40000,
     [](Scenario& s) { s.instrument.setAnswerDelay(SimAnswerTo::DataPacket, 790); },
     [](Scenario& s) { EXPECT_EQ(linesContaining(s.log, "ACK timeout"), 0); }},
    {"OutPacketAcksJustOverTheLimit", Job::ImageOut, End::Success, 40000,
     [](Scenario& s) { s.instrument.setAnswerDelay(SimAnswerTo::DataPacket, 810); },
     [](Scenario& s) { EXPECT_GE(linesContaining(s.log, "!!! ACK timeout !!!"), 1); }},
    {"OutPacketsNeverAcknowledged", Job::ImageOut, End::Success, 40000,
     [](Scenario& s) { s.instrument.silenceFirst(SimAnswerTo::DataPacket, 1000); },
     [](Scenario& s) { EXPECT_EQ(linesContaining(s.log, "!!! ACK timeout !!!"), 18); }},
    {"OutNakOncePerPacket", Job::ImageOut, End::Success, 12000,
     [](Scenario& s) { s.instrument.setReceiveFaults(receiveFaults([](SimReceiveFaults& f) { f.nakEveryPacketOnce = true; })); },
     [](Scenario& s) {
         const auto packets = sent(s, SimMsg::DataPacket);
         // Each of the 18 packets is NAKed once and sent again, so 36 packets go out in adjacent
         // identical pairs.
         ASSERT_EQ(packets.size(), 36u);
         for (std::size_t k = 0; k < packets.size(); k += 2)
             EXPECT_EQ(packets[k].bytes, packets[k + 1].bytes) << "packet " << k / 2;
         // wordsDone also counts the repeats: 36 packets * 60 words = 2160, not 1000.
         EXPECT_EQ(s.image->wordsDone(), 36u * 60u);
     }},
    // A refused slot is sent again from its sample request, three attempts at most.
    {"OutCancelAtPacket5", Job::ImageOut, End::Success, 12000,
     [](Scenario& s) {
         s.instrument.setReceiveFaults(receiveFaults([](SimReceiveFaults& f) {
             f.cancelAtPacket = 5;
             f.faultyDumps = 1;
         }));
     },
     [](Scenario& s) {
         // Packets 0 to 4 were acknowledged before the cancel at packet 5: 5 * 60 = 300 words.
         EXPECT_TRUE(s.log.contains("transfered 300 sample words"));
         EXPECT_TRUE(s.log.contains("sample 2: the instrument cancelled the data -> send again"));
         EXPECT_EQ(sent(s, SimMsg::SampleDumpRequest).size(), 2u);
         // Packets 0 to 5 go out in the cancelled attempt, then all 18 in the attempt that
         // succeeds.
         EXPECT_EQ(sent(s, SimMsg::DataPacket).size(), 6u + 18u);
     }},
    {"OutCancelAtPacket5InEveryAttempt", Job::ImageOut, End::NoResponse, 12000,
     [](Scenario& s) { s.instrument.setReceiveFaults(receiveFaults([](SimReceiveFaults& f) { f.cancelAtPacket = 5; })); },
     [](Scenario& s) {
         EXPECT_TRUE(s.log.contains("sample 2 failed 3 times (last: the instrument cancelled the data) -> giving up"));
         // Each of the three attempts starts with a new header and stops after packets 0 to 5.
         EXPECT_EQ(sent(s, SimMsg::DumpHeader).size(), 3u);
         EXPECT_EQ(sent(s, SimMsg::DataPacket).size(), 3u * 6u);
         // After three refusals the instrument's slot stays empty, and the job does not go on to
         // later steps.
         EXPECT_FALSE(s.instrument.memory().slot(kSlot).used());
         EXPECT_EQ(sent(s, SimMsg::MapParam).size(), 1u) << "nothing after the slot";
     },
     false},
    {"OutCancelAnsweringTheHeader", Job::ImageOut, End::Success, 12000,
     [](Scenario& s) {
         s.instrument.setReceiveFaults(receiveFaults([](SimReceiveFaults& f) {
             f.cancelHeader = true;
             f.faultyDumps = 1;
         }));
     },
     [](Scenario& s) {
         EXPECT_TRUE(s.log.contains("sample 2: the instrument cancelled the dump header -> send again"));
         // The cancelled header is sent a second time, and all 18 packets follow only that second
         // header.
         EXPECT_EQ(sent(s, SimMsg::DumpHeader).size(), 2u);
         EXPECT_EQ(sent(s, SimMsg::DataPacket).size(), 18u);
         // A cancel in answer to the header counts as an answer, so no ACK timeout is logged.
         EXPECT_EQ(linesContaining(s.log, "ACK timeout"), 0);
     }},
    {"OutCancelAnsweringTheHeaderInEveryAttempt", Job::ImageOut, End::NoResponse, 12000,
     [](Scenario& s) { s.instrument.setReceiveFaults(receiveFaults([](SimReceiveFaults& f) { f.cancelHeader = true; })); },
     [](Scenario& s) {
         EXPECT_TRUE(
             s.log.contains("sample 2 failed 3 times (last: the instrument cancelled the dump header) -> giving up"));
         EXPECT_EQ(sent(s, SimMsg::DumpHeader).size(), 3u);
         EXPECT_EQ(sent(s, SimMsg::DataPacket).size(), 0u);
     },
     false},
    {"OutNakAlways", Job::ImageOut, End::NoResponse, 12000,
     [](Scenario& s) { s.instrument.setReceiveFaults(receiveFaults([](SimReceiveFaults& f) { f.nakAlways = true; })); },
     [](Scenario& s) {
         EXPECT_TRUE(s.log.contains(
             "sample 2 failed 3 times (last: the instrument rejected a packet after 3 repeats) -> giving up"));
         // Each attempt: packet 0 and its three repeats, then CANCEL for the dump.
         const auto packets = sent(s, SimMsg::DataPacket);
         // Per attempt, packet 0 is sent once and repeated three times, giving 4 packets; three
         // attempts give 12.
         ASSERT_EQ(packets.size(), 3u * 4u);
         for (const auto& packet : packets)
             EXPECT_EQ(packet.bytes, packets[0].bytes);
         const auto cancels = sent(s, SimMsg::Cancel);
         ASSERT_EQ(cancels.size(), 3u);
         // Byte 4 of the CANCEL carries the number of the rejected packet, which here is 0.
         EXPECT_EQ(cancels[0].bytes[4], 0) << "names the rejected packet";
         EXPECT_EQ(sent(s, SimMsg::DumpHeader).size(), 3u);
     },
     false},
    {"OutNakAlwaysInTheFirstAttempt", Job::ImageOut, End::Success, 12000,
     [](Scenario& s) {
         s.instrument.setReceiveFaults(receiveFaults([](SimReceiveFaults& f) {
             f.nakAlways = true;
             f.faultyDumps = 1;
         }));
     },
     [](Scenario& s) {
         // The first attempt stops after packet 0 and its three repeats; the second attempt sends
         // all 18 packets.
         EXPECT_EQ(sent(s, SimMsg::DataPacket).size(), 4u + 18u);
         EXPECT_EQ(sent(s, SimMsg::Cancel).size(), 1u);
     }},
    {"OutWaitThenAck", Job::ImageOut, End::Success, 12000,
     [](Scenario& s) { s.instrument.setReceiveFaults(receiveFaults([](SimReceiveFaults& f) { f.waitEveryPacket = true; })); },
     [](Scenario& s) {
         const auto packets = sent(s, SimMsg::DataPacket);
         // WAIT followed by ACK still leads to exactly one send of each packet.
         ASSERT_EQ(packets.size(), 18u);
         for (std::size_t k = 1; k < packets.size(); ++k)
             EXPECT_GE(packets[k].timeMs() - packets[k - 1].timeMs(), 100.0);
         EXPECT_EQ(linesContaining(s.log, "ACK timeout"), 0);
     }},

    // ---- Whole image in ----
    {"InPresetSelectionUnanswered", Job::ImageIn, End::NoResponse, 5000,
     [](Scenario& s) { s.instrument.silenceFirst(SimAnswerTo::PresetRequest, 3); },
     [](Scenario& s) {
         // Nothing answered, so the user's image is untouched.
         EXPECT_STREQ(s.image->getSampleName(kSlot), "kept");
         // The panel is never refreshed when nothing was received.
         EXPECT_EQ(s.panel->count(RecordingPanel::Call::UpdateGUI), 0);
     },
     false},
    {"InMapFetchUnanswered", Job::ImageIn, End::NoResponse, 8000,
     [](Scenario& s) { s.instrument.silenceFirst(SimAnswerTo::MapRequest, 3); }, nullptr, false},
    {"InSoundFetchUnanswered", Job::ImageIn, End::NoResponse, 8000,
     [](Scenario& s) { s.instrument.silenceFirst(SimAnswerTo::SoundRequest, 3); }, nullptr, false},
    {"InSampleRequestUnanswered", Job::ImageIn, End::NoResponse, 12000,
     [](Scenario& s) { s.instrument.silenceFirst(SimAnswerTo::SampleDumpRequest, 3); },
     [](Scenario& s) { EXPECT_EQ(sent(s, SimMsg::SampleDumpRequest).size(), 3u); }, false},
    {"InSoundAnswersJustUnderTheLimit", Job::ImageIn, End::Success, 40000,
     [](Scenario& s) { s.instrument.setAnswerDelay(SimAnswerTo::SoundRequest, 565); },
     [](Scenario& s) { EXPECT_EQ(linesContaining(s.log, "TIMEOUT"), 0); }},
    {"InSoundAnswersJustOverTheLimit", Job::ImageIn, End::Success, 60000,
     [](Scenario& s) { s.instrument.setAnswerDelay(SimAnswerTo::SoundRequest, 610); },
     [](Scenario& s) { EXPECT_GE(linesContaining(s.log, "TIMEOUT -> retry"), 1); }},
    {"InHeaderLostItsPrefix", Job::ImageIn, End::Success, 8000,
     [](Scenario& s) { s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.headerDamage = SimHeaderDamage::LostPrefix; })); },
     [](Scenario& s) { EXPECT_EQ(fetchesOfSlot(s), 1u); }},
    {"InHeaderLostItsChannel", Job::ImageIn, End::Success, 8000,
     [](Scenario& s) { s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.headerDamage = SimHeaderDamage::LostChannel; })); },
     [](Scenario& s) { EXPECT_EQ(fetchesOfSlot(s), 1u); }},
    {"InPacketLostItsPrefix", Job::ImageIn, End::Success, 8000,
     [](Scenario& s) { s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.lostPrefixPacket = 2; })); },
     [](Scenario& s) {
         // A packet whose prefix was lost is repaired in place and logged, with no second fetch.
         EXPECT_EQ(fetchesOfSlot(s), 1u);
         EXPECT_TRUE(s.log.contains(" !!! fixed data packet !!!"));
     }},
    {"InShortLastPacket", Job::ImageIn, End::Success, 8000,
     [](Scenario& s) { s.instrument.setShortLastPacket(true); },
     [](Scenario& s) {
         EXPECT_EQ(fetchesOfSlot(s), 1u);
         // A short final packet is accepted, and the full 250 words are counted.
         EXPECT_TRUE(s.log.contains("sample words received: 250"));
     }},
    {"InEarlyShortPacket", Job::ImageIn, End::Success, 8000,
     [](Scenario& s) {
         s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.strayBefore[2] = shortPacket(10); }));
     },
     [](Scenario& s) {
         // Packets 0 and 1 give 120 words, the stray 10-word packet before packet 2 adds 10, so
         // 130 of 250 words arrive and the slot is fetched again.
         EXPECT_TRUE(s.log.contains(" only received 130 of 250 words -> retry"));
         EXPECT_EQ(fetchesOfSlot(s), 2u);
     }},
    {"InZeroWordHeader", Job::ImageIn, End::Success, 8000,
     [](Scenario& s) { s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.zeroWordHeader = true; })); },
     [](Scenario& s) {
         // The log names the length entry for slot 1 as it appears in the code.
         EXPECT_TRUE(s.log.contains("m_sample_length_words_au32[1] == 0 -> send Cancel"));
         EXPECT_EQ(sent(s, SimMsg::Cancel).size(), 1u);
         EXPECT_EQ(fetchesOfSlot(s), 1u);
         // The whole-image import leaves the first three words at 2048, not the 7s that SetUp
         // wrote. The single-sound row below expects the 7s to stay, so the two jobs handle this
         // case differently.
         EXPECT_EQ(imageWords(*s.image, kSlot, 3), (Words{2048, 2048, 2048}));
     },
     false},
    {"InDataPacketInsteadOfHeader", Job::ImageIn, End::Success, 8000,
     [](Scenario& s) { s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.packetInsteadOfHeader = true; })); },
     [](Scenario& s) {
         EXPECT_TRUE(s.log.contains("Unexpected data packet instead of dump header -> send Cancel"));
         // The unexpected data packet is cancelled and the slot is requested a second time.
         EXPECT_EQ(fetchesOfSlot(s), 2u);
     }},
    {"InStrayAckBeforeTheHeader", Job::ImageIn, End::Success, 8000,
     [](Scenario& s) {
         s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) {
             f.strayBefore[SimSendFaults::kBeforeHeader] = sim::handshake(SimMsg::Ack, 0, 0);
         }));
     },
     [](Scenario& s) {
         // The stray ACK is ignored: no cancel is sent and the slot is fetched once.
         EXPECT_EQ(fetchesOfSlot(s), 1u);
         EXPECT_EQ(sent(s, SimMsg::Cancel).size(), 0u);
     }},
    {"InStrayRecordDuringTheData", Job::ImageIn, End::Success, 8000,
     [](Scenario& s) { s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.strayBefore[2] = soundRecordMessage(); })); },
     [](Scenario& s) {
         // A record dump arriving in the middle of the data triggers one restart and one more
         // fetch of the slot.
         EXPECT_EQ(linesContaining(s.log, "!!!!!!! RESTART !!!!!!!!!!"), 1);
         EXPECT_EQ(fetchesOfSlot(s), 2u);
     }},
    {"InStrayChannelBytesDuringTheData", Job::ImageIn, End::Success, 8000,
     [](Scenario& s) { s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.strayBefore[2] = {0x90, 0x40, 0x40}; })); },
     [](Scenario& s) { EXPECT_EQ(fetchesOfSlot(s), 1u); }},
    {"InStallInMidSample", Job::ImageIn, End::Success, 12000,
     [](Scenario& s) { s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.stallAtPacket = 2; })); },
     [](Scenario& s) {
         // The stall makes the receiver cancel and fetch the slot again.
         EXPECT_EQ(fetchesOfSlot(s), 2u);
         const auto cancels = sent(s, SimMsg::Cancel);
         ASSERT_EQ(cancels.size(), 1u);
         const auto packets = received(s, SimMsg::DataPacket);
         // The cancel goes out between 2000 ms and 2010 ms after packet 1, the last packet before
         // the stall. This pins a data timeout of about 2 s.
         EXPECT_GT(cancels[0].timeMs() - packets.at(1).timeMs(), 2000.0);
         EXPECT_LT(cancels[0].timeMs() - packets.at(1).timeMs(), 2010.0);
     }},
    {"InStallInEveryFetch", Job::ImageIn, End::NoResponse, 20000,
     [](Scenario& s) { s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.stallAtPacket = 2; }, 3)); },
     [](Scenario& s) {
         // Each of the three fetches stalls, because dumps is 3, so the job gives up after the
         // third fetch.
         EXPECT_EQ(fetchesOfSlot(s), 3u);
         EXPECT_TRUE(s.log.contains("sample 2 failed 3 times (last: the data stopped) -> giving up"));
     },
     false},
    {"InBadChecksumOnce", Job::ImageIn, End::Success, 8000,
     [](Scenario& s) { s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.badChecksumPacket = 2; })); },
     [](Scenario& s) {
         EXPECT_EQ(fetchesOfSlot(s), 2u);
         // A checksum error is handled by fetching again, not by a NAK or a restart.
         EXPECT_EQ(sent(s, SimMsg::Nak).size(), 0u);
         EXPECT_EQ(linesContaining(s.log, "RESTART"), 0);
     }},
    {"InBadChecksumInBothFetches", Job::ImageIn, End::Success, 8000,
     [](Scenario& s) { s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.badChecksumPacket = 2; }, 2)); },
     [](Scenario& s) {
         EXPECT_EQ(fetchesOfSlot(s), 2u);
         // When both fetches carry the bad packet, the second copy is kept with a warning and the
         // job still succeeds.
         EXPECT_TRUE(s.log.contains("WARNING: sample 2 kept with checksum errors"));
     },
     false},
    {"InOverlongPacket", Job::ImageIn, End::Success, 12000,
     [](Scenario& s) { s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.overlongPacket = 2; })); },
     [](Scenario& s) { EXPECT_EQ(linesContaining(s.log, "!!!!!!! RESTART !!!!!!!!!!"), 1); }},
    // A garbled frame among the records says nothing about the data that follows.
    {"InGarbledFrameDuringTheMapFetches", Job::ImageIn, End::Success, 8000,
     [](Scenario& s) { s.instrument.strayAfterAnswer(SimAnswerTo::MapRequest, {0xF0, 0x43, 0x10, 0xF7}); },
     [](Scenario& s) {
         // The garbled frame is logged as invalid once, and the data that follows is not refetched
         // for it.
         EXPECT_EQ(linesContaining(s.log, "****INVALID PACKET received"), 1);
         EXPECT_EQ(fetchesOfSlot(s), 1u);
         EXPECT_EQ(linesContaining(s.log, "invalid message while sample"), 0);
     }},
    // One in the data restarts the slot and stays counted, so the slot is fetched once
    // more after the restarted transfer.
    {"InGarbledFrameDuringTheData", Job::ImageIn, End::Success, 8000,
     [](Scenario& s) {
         s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.strayBefore[2] = {0xF0, 0x43, 0x10, 0xF7}; }));
     },
     [](Scenario& s) {
         EXPECT_EQ(linesContaining(s.log, "!!!!!!! RESTART !!!!!!!!!!"), 1);
         EXPECT_TRUE(s.log.contains("invalid message while sample 2 came in -> fetch again"));
         // Three fetches: the first one, the restarted transfer, and one more because the invalid
         // message stays counted.
         EXPECT_EQ(fetchesOfSlot(s), 3u);
     }},
    {"InCancelFromTheInstrumentDuringTheData", Job::ImageIn, End::Success, 8000,
     [](Scenario& s) { s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.cancelAtPacket = 2; })); },
     [](Scenario& s) { EXPECT_EQ(fetchesOfSlot(s), 2u); }},
    {"InRestartInEveryFetch", Job::ImageIn, End::NoResponse, 20000,
     [](Scenario& s) {
         s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.strayBefore[2] = soundRecordMessage(); }, 10));
     },
     [](Scenario& s) {
         // With dumps at 10, every fetch receives the stray record, so the job gives up after
         // three fetches.
         EXPECT_EQ(fetchesOfSlot(s), 3u);
         EXPECT_EQ(s.image->getTransferError(), Ziduz2000::kTransferErrorNoResponse);
     },
     false},
    {"InHandshakeWaitThenAck", Job::ImageIn, End::Success, 8000,
     [](Scenario& s) { s.image->setRXHandshakeFlag(true); },
     [](Scenario& s) {
         // WAIT for every packet, ACK for the header and every full one.
         EXPECT_EQ(sent(s, SimMsg::Wait).size(), std::size_t(kInPackets));
         // Five WAITs and six ACKs: the header's ACK plus one for each of the five packets.
         EXPECT_EQ(sent(s, SimMsg::Ack).size(), 1u + kInPackets);
     }},

    // ---- One sound in ----
    {"SoundInSampleRequestUnanswered", Job::SoundIn, End::NoResponse, 5000,
     [](Scenario& s) { s.instrument.silenceFirst(SimAnswerTo::SampleDumpRequest, 3); }, nullptr, false},
    {"SoundInStrayAckWithAStaleLength", Job::SoundIn, End::Success, 5000,
     [](Scenario& s) {
         // Leaves a stale length of 60 words in the image. The row checks that a stray ACK before
         // the header does not make the job finish on that old length without a fetch.
         s.image->m_sample_length_words_au32[kSlot] = 60;
         s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) {
             f.strayBefore[SimSendFaults::kBeforeHeader] = sim::handshake(SimMsg::Ack, 0, 0);
         }));
     },
     [](Scenario& s) { EXPECT_EQ(fetchesOfSlot(s), 1u); }},
    {"SoundInZeroWordHeaderKeepsTheWords", Job::SoundIn, End::Success, 5000,
     [](Scenario& s) { s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.zeroWordHeader = true; })); },
     [](Scenario& s) { EXPECT_EQ(imageWords(*s.image, kSlot, 2), (Words{7, 7})); }, false},
    {"SoundInStallInMidSample", Job::SoundIn, End::Success, 8000,
     [](Scenario& s) { s.instrument.setSendFaults(sendFaults([](SimSendFaults& f) { f.stallAtPacket = 3; })); },
     [](Scenario& s) { EXPECT_EQ(fetchesOfSlot(s), 2u); }},
};

// gtest builds a new fixture for each row, so every row starts from a freshly seeded Scenario.
class SampleJobFaults : public ::testing::TestWithParam<FaultRow>
{
protected:
    // Seeds both sides before the row's fault is applied. The sample is loaded into whichever side
    // the job sends from.
    void SetUp() override
    {
        fillImageRecords(*s.image, 1);
        fillInstrumentRecords(s.instrument.memory(), 2);
        // The name "kept" lets the unanswered-preset row confirm that the image was not touched.
        s.image->setSampleName("kept", kSlot);
        s.image->getSampleData(kSlot)[0] = 7; // what a fetch that brings nothing leaves
        s.image->getSampleData(kSlot)[1] = 7;
        // Exports load 1000 words into the image, and imports load 250 words into the instrument's
        // slot.
        if (GetParam().job == Job::ImageOut)
            loadImageSample(*s.image, kSlot, randomWords(kOutWords, 5));
        else
            loadInstrumentSample(s.instrument.memory(), kSlot, randomWords(kInWords, 6));
    }

    // Starts the job chosen by the row. The final return is reached only for a value outside the
    // enum, and the test then fails on its assertion.
    bool start()
    {
        switch (GetParam().job) {
        case Job::ImageOut:
            return s.start([](Ziduz2000& image) { return image.transfer2Prophet(); });
        case Job::ImageIn:
            return s.start([](Ziduz2000& image) { return image.transfer2PC(); });
        case Job::SoundIn:
            return s.start([](Ziduz2000& image) { return image.transferSound2PC(kSlot); });
        }
        return false;
    }

    // Compares the slot in the direction of the job. For exports, the instrument's words must
    // equal the image's first getSampleWords(kSlot) words. For imports, the image's first words
    // must equal the instrument's slot.
    void expectSlotArrived()
    {
        if (GetParam().job == Job::ImageOut) {
            const auto& words = s.instrument.memory().slot(kSlot).words;
            const Words image = imageWords(*s.image, kSlot, s.image->getSampleWords(kSlot));
            EXPECT_TRUE(Words(words.begin(), words.end()) == image) << "the instrument's slot differs";
        } else {
            const auto& words = s.instrument.memory().slot(kSlot).words;
            EXPECT_TRUE(imageWords(*s.image, kSlot, words.size()) == Words(words.begin(), words.end()))
                << "the image's slot differs";
        }
    }

    // Holds the simulated instrument, image, panel, log and transcript that every helper and row
    // lambda reads.
    Scenario s;
};

TEST_P(SampleJobFaults, EndsAsExpectedWithinItsBudget)
{
    const FaultRow& row = GetParam();
    // The fault is set before start(), so it is already in place when the job sends its first
    // message.
    row.fault(s);
    ASSERT_TRUE(start());
    // If the job does not go idle within the row's budget, the test stops here.
    ASSERT_TRUE(s.runUntilIdle(row.budget));

    // Every row, whether it succeeds or fails, must leave the panel out of transfer mode, the MIDI
    // port closed and the progress display hidden.
    EXPECT_FALSE(s.panel->inTransfer());
    EXPECT_FALSE(s.midi->isMIDIopen());
    EXPECT_FALSE(s.progress.shown);
    if (row.end == End::Success) {
        EXPECT_EQ(s.image->getTransferError(), Ziduz2000::kTransferErrorNone) << s.describe();
        EXPECT_TRUE(s.log.contains("----------------FINISHED----------------"));
        // Checks the slot contents only for successful rows that expect the words to reach the
        // other side.
        if (row.slotArrives)
            expectSlotArrived();
    } else {
        EXPECT_EQ(s.image->getTransferError(), Ziduz2000::kTransferErrorNoResponse);
        EXPECT_TRUE(s.log.contains("No response"));
        EXPECT_FALSE(s.log.contains("FINISHED"));
    }
    // Row-specific checks run last, after the shared checks for the end state.
    if (row.check)
        row.check(s);
}

// Runs one test per row, named after the row through describeRow.
INSTANTIATE_TEST_SUITE_P(Knobs, SampleJobFaults, ::testing::ValuesIn(kRows), describeRow);

} // namespace
