// The whole image out ("&Transfer to Prophet") against the simulated instrument: what goes
// on the wire in which order, the data packets of a slot, progress and the end of the job.
#include "samplejobs_support.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {
using namespace samplejobs;

// Runs the image-out job of Ziduz2000 against the simulated instrument and checks each message
// sent, the words inside the data packets, what the instrument stored, the progress dialog and the
// log. whatWasSent() reduces the transcript to a kind plus one selecting byte, and expectedOrder()
// builds the whole expected order from how many packets each slot should take, so one comparison
// covers a whole job. decodePacket() reads the 60 words of a packet back, so tests can compare
// packet contents with the image's memory.
struct Sent {
    SimMsg kind;
    int selection; // byte 3 of a generic request or record dump, byte 4 of a sample request; -1 unchecked
    bool operator==(const Sent& other) const { return kind == other.kind && selection == other.selection; }
};

void PrintTo(const Sent& sent, std::ostream* os)
{
    *os << simMsgName(sent.kind) << "(" << sent.selection << ")";
}

// Byte 3 identifies generic requests and the three record dumps, and byte 4 the sample request.
// Every other kind is compared by kind only, with -1.
std::vector<Sent> whatWasSent(const Scenario& s)
{
    std::vector<Sent> out;
    for (const SimTranscriptEntry& e : s.sentToInstrument()) {
        int selection = -1;
        if (e.kind == SimMsg::GenericDumpRequest || e.kind == SimMsg::SoundParam || e.kind == SimMsg::MapParam ||
            e.kind == SimMsg::PresetParam)
            selection = e.bytes[3];
        else if (e.kind == SimMsg::SampleDumpRequest)
            selection = e.bytes[4];
        out.push_back({e.kind, selection});
    }
    return out;
}

// The order of the whole image out, for the slots that hold `packets` data packets each.
std::vector<Sent> expectedOrder(const std::vector<int>& packetsPerSlot)
{
    // A delete of the instrument's memory opens the job. packetsPerSlot needs 16 entries: -1
    // leaves a slot's sample out, while 0 or more sends the sample request, the record, the
    // header, that many packets and the record again. Each slot's map request and map record
    // follow it, before the next slot.
    std::vector<Sent> order{{SimMsg::DeleteMemory, -1}};
    for (int i = 0; i < 16; ++i) {
        if (packetsPerSlot[i] >= 0) {
            order.push_back({SimMsg::SampleDumpRequest, i});
            order.push_back({SimMsg::SoundParam, 0x30 + i});
            order.push_back({SimMsg::DumpHeader, -1});
            for (int k = 0; k < packetsPerSlot[i]; ++k)
                order.push_back({SimMsg::DataPacket, -1});
            order.push_back({SimMsg::SoundParam, 0x30 + i});
        }
        order.push_back({SimMsg::GenericDumpRequest, 0x60 + i});
        order.push_back({SimMsg::MapParam, 0x60 + i});
    }
    // Then each of the 12 presets is asked for and sent, and preset 1 is asked for again at the
    // end.
    for (int p = 0; p < 12; ++p) {
        order.push_back({SimMsg::GenericDumpRequest, 0x40 + p});
        order.push_back({SimMsg::PresetParam, 0x40 + p});
    }
    order.push_back({SimMsg::GenericDumpRequest, 0x40});
    return order;
}

// A packet's 60 words start at byte 5, two bytes each, read by sim::readSampleWord, so words 0 to
// 59 occupy bytes 5 to 124.
Words decodePacket(const SimTranscriptEntry& packet)
{
    Words words;
    for (std::size_t k = 0; k < 60; ++k)
        words.push_back(sim::readSampleWord(&packet.bytes[5 + 2 * k]));
    return words;
}

class ImageOutTest : public ::testing::Test
{
protected:
    // Random records from seed 4.
    void SetUp() override { fillImageRecords(*s.image, 4); }

    ::testing::AssertionResult run(long budget)
    {
        // A refused start counts as a failure; otherwise the result says whether the job went idle
        // within the budget.
        if (!s.start([](Ziduz2000& image) { return image.transfer2Prophet(); }))
            return ::testing::AssertionFailure() << "not started";
        return s.runUntilIdle(budget);
    }

    // The data packets sent to the instrument, in sending order.
    std::vector<SimTranscriptEntry> packets() const
    {
        return s.instrument.transcript().select(SimDirection::ToInstrument, SimMsg::DataPacket);
    }

    Scenario s;
};

TEST_F(ImageOutTest, UsedSlotsGoOutWithTheirRecordsThenEveryMapAndPreset)
{
    loadImageSample(*s.image, 1, randomWords(1000, 1));  // 1023 words: 18 packets
    loadImageSample(*s.image, 10, randomWords(2047, 2)); // 2047 words: 35 packets
    ASSERT_TRUE(run(20000));

    // -1 marks slots with no sample, so only slots 1 and 10 are dumped.
    std::vector<int> packets(16, -1);
    packets[1] = 18;
    packets[10] = 35;
    EXPECT_EQ(whatWasSent(s), expectedOrder(packets));
    EXPECT_EQ(s.image->getTransferError(), 0u);
    for (unsigned i : {1u, 10u})
        EXPECT_TRUE(sameRecord(*s.image, s.instrument.memory(), RecordKind::Sound, i));
    EXPECT_TRUE(sameRecords(*s.image, s.instrument.memory(), RecordKind::Map));
    EXPECT_TRUE(sameRecords(*s.image, s.instrument.memory(), RecordKind::Preset));

    ASSERT_EQ(s.panel->count(RecordingPanel::Call::Finished), 1);
    EXPECT_TRUE(s.panel->calls.back().closeMidi);
    // The progress dialog is closed, and a total time is logged before the closing line.
    EXPECT_FALSE(s.progress.shown);
    const auto total = std::find_if(s.log.lines.begin(), s.log.lines.end(),
                                    [](const std::string& l) { return l.rfind("Total transfer time: ", 0) == 0; });
    ASSERT_NE(total, s.log.lines.end());
    EXPECT_EQ(s.log.lines.back(), "----------------FINISHED----------------");
}

TEST_F(ImageOutTest, WithoutSamplesOnlyMapsAndPresetsGoOutAndTheDialogCountsThem)
{
    ASSERT_TRUE(run(20000));

    EXPECT_EQ(whatWasSent(s), expectedOrder(std::vector<int>(16, -1)));
    std::vector<RecordingProgressView::Update> expected;
    // Progress values round down: map 1 is 1 * 100 / 16 = 6 and preset 1 is 100 / 12 = 8, and each
    // phase reaches 100 at its last item.
    for (int i = 0; i < 16; ++i)
        expected.push_back({(i + 1) * 100 / 16, "Sending map #" + std::to_string(i + 1)});
    for (int i = 0; i < 12; ++i)
        expected.push_back({(i + 1) * 100 / 12, "Sending preset #" + std::to_string(i + 1)});
    EXPECT_EQ(s.progress.updates, expected);
}

TEST_F(ImageOutTest, LastPacketCarriesTheWordsThatFollowTheSample)
{
    loadImageSample(*s.image, 3, randomWords(1000, 3)); // sent as 1023 words
    unsigned short* data = s.image->getSampleData(3);
    // 17 packets carry 1020 words, so the 18th starts at word 1020: three sample words and the 57
    // that lie behind them.
    for (unsigned k = 1023; k < 1080; ++k)
        data[k] = static_cast<unsigned short>(k); // what lies behind the sample in the slot
    ASSERT_TRUE(run(20000));

    const auto sent = packets();
    ASSERT_EQ(sent.size(), 18u);
    for (std::size_t k = 0; k < sent.size(); ++k)
        EXPECT_EQ(sent[k].bytes[4], k) << "packet number";
    EXPECT_TRUE(decodePacket(sent.back()) == Words(data + 1020, data + 1080));
    EXPECT_EQ(linesContaining(s.log, "transfered 1023 sample words"), 1);
    EXPECT_EQ(linesContaining(s.log, "Sample transfer time: "), 1);
    // The instrument keeps only the 1023 words the header announced.
    EXPECT_EQ(s.instrument.memory().slot(3).words.size(), 1023u);
}

// A slot filled to its capacity: the last packet would reach past the slot's words (and,
// for the last slot, past the image), so it carries silence there.
TEST_F(ImageOutTest, PacketBeyondAFullSlotIsPaddedWithSilence)
{
    constexpr unsigned char kLast = 15;
    // The record of slot index 15 is built by hand to span the whole slot, from 0 to kSlotWords.
    // updateParamBytesFromStruct copies these fields into the record bytes before getSampleWords
    // is checked.
    SoundRecord& record = s.image->m_sound_ast[kLast];
    record.sample_status = SoundRecord::kHasSample;
    writeAddress(record.begin_addr, 0);
    writeAddress(record.finish_addr, Ziduz2000::kSlotWords);
    s.image->updateParamBytesFromStruct();
    unsigned short* data = s.image->getSampleData(kLast);
    // k % 4000 keeps neighbouring words distinct.
    for (unsigned k = 0; k < Ziduz2000::kSlotWords; ++k)
        data[k] = static_cast<unsigned short>(k % 4000);
    ASSERT_EQ(s.image->getSampleWords(kLast), Ziduz2000::kSlotWords);
    // Twice the budget, for the much longer dump.
    ASSERT_TRUE(run(40000));

    const auto sent = packets();
    ASSERT_EQ(sent.size(), 8773u); // 8772 full packets and 16 words
    // Packet numbers count 0 to 127 and then start again, so the 129th packet carries 0.
    EXPECT_EQ(sent[127].bytes[4], 127);
    EXPECT_EQ(sent[128].bytes[4], 0);
    // The last packet starts at word 8772 * 60 = 526320, takes the slot's remaining words and is
    // filled up to 60 with kSilence. The instrument still stores exactly kSlotWords words, equal
    // to the image.
    Words expected(data + 8772 * 60, data + Ziduz2000::kSlotWords);
    expected.resize(60, Ziduz2000::kSilence);
    EXPECT_TRUE(decodePacket(sent.back()) == expected);
    const auto& stored = s.instrument.memory().slot(kLast).words;
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), data) && stored.size() == Ziduz2000::kSlotWords);
}

// A used record whose sample has no words announces 0 words and sends no packet after it.
TEST_F(ImageOutTest, UsedSlotOfNoWordsSendsAnEmptyDump)
{
    // A used record with equal begin and finish addresses gives a sample of 0 words.
    markSoundUsed(*s.image, 4);
    writeAddress(s.image->m_sound_ast[4].begin_addr, 0x1000);
    writeAddress(s.image->m_sound_ast[4].finish_addr, 0x1000);
    s.image->updateParamBytesFromStruct();
    ASSERT_EQ(s.image->getSampleWords(4), 0u);
    ASSERT_TRUE(run(20000));

    EXPECT_TRUE(packets().empty());
    std::vector<int> order(16, -1);
    // With 0 packets, the slot sends its sample request, record and header, then the record again
    // with nothing in between.
    order[4] = 0;
    EXPECT_EQ(whatWasSent(s), expectedOrder(order));
    // No ACK timeout is logged, so the empty dump does not leave the job waiting for an answer.
    EXPECT_EQ(linesContaining(s.log, "ACK timeout"), 0);
}

TEST_F(ImageOutTest, DialogFollowsTheWordOffsetOfTheSlot)
{
    loadImageSample(*s.image, 0, randomWords(1000, 5));
    ASSERT_TRUE(run(20000));

    // Two updates at 0 come before any packet, then one per packet at the word offset reached.
    // Packet 1 gives 60 * 100 / 1023 = 5 and offset 1020 gives 99; offset 1080, past the 1023
    // words, would give 105 and is capped at 100. That makes 18 packets in all.
    std::vector<RecordingProgressView::Update> expected{{0, "Sending sample #1"}, {0, "Sending sample #1"}};
    for (unsigned offset = 60; offset <= 1080; offset += 60)
        expected.push_back({int(std::min(offset * 100 / 1023, 100u)), "Sending sample #1"});
    const std::vector<RecordingProgressView::Update> sample(s.progress.updates.begin(),
                                                            s.progress.updates.begin() + expected.size());
    EXPECT_EQ(sample, expected);
    // The very next update is the first map's.
    EXPECT_EQ(s.progress.updates.at(expected.size()).text, "Sending map #1");
}

// 2047 words in slot 1 and 5119 in slot 2: 2100 words are done at the header of slot 2,
// so the rate is measured at the next slot's header and only slot 3 shows a time.
TEST_F(ImageOutTest, RemainingTimeAppearsOnceThreeThousandWordsWereDoneAtAHeader)
{
    // Slot 1's 2047 words take 35 packets, so 2100 words are counted at slot 2's header, under
    // 3000. Slot 2 adds 86 packets (5160 words), so the rate is known by slot 3's header.
    loadImageSample(*s.image, 0, randomWords(2047, 6));
    loadImageSample(*s.image, 1, randomWords(5119, 7));
    loadImageSample(*s.image, 2, randomWords(1023, 8));
    ASSERT_TRUE(run(20000));

    const std::regex timed(R"(Sending sample #3 \(\d+\.\d\))");
    int timedUpdates = 0;
    for (const auto& update : s.progress.updates) {
        // Slots 1 and 2 never show a time. Every slot-3 update above 0 must match the timed text,
        // one per packet of its 1023 words, 18 in all.
        if (update.text.rfind("Sending sample #1", 0) == 0 || update.text.rfind("Sending sample #2", 0) == 0) {
            EXPECT_EQ(update.text.find('('), std::string::npos) << update.text;
        }
        if (update.text.rfind("Sending sample #3", 0) == 0 && update.value > 0)
            timedUpdates += std::regex_match(update.text, timed);
    }
    EXPECT_EQ(timedUpdates, 18);
}

// Any other answer to the delete than ACK sends it again at once; the first ACK goes on.
TEST_F(ImageOutTest, DeleteMemoryAnsweredWithSomethingElseIsSentAgainAtOnce)
{
    // The delete's answer is held back by 50, so the injected message is the first answer the job
    // sees.
    s.instrument.setAnswerDelay(SimAnswerTo::DeleteMemory, 50);
    ASSERT_TRUE(s.start([](Ziduz2000& image) { return image.transfer2Prophet(); }));
    s.step(); // the delete goes out
    s.wire->inject({0xF0, 0x7E, 0x00, 0x7D, 0x00, 0xF7});
    ASSERT_TRUE(s.runUntilIdle(20000));

    const auto deletes = s.instrument.transcript().select(SimDirection::ToInstrument, SimMsg::DeleteMemory);
    ASSERT_EQ(deletes.size(), 2u);
    // The second delete follows within 5 ms rather than after a timeout, and no TIMEOUT is logged.
    EXPECT_LT(deletes[1].timeMs() - deletes[0].timeMs(), 5.0);
    EXPECT_EQ(linesContaining(s.log, "TIMEOUT"), 0);
    EXPECT_EQ(s.image->getTransferError(), 0u);
}

TEST_F(ImageOutTest, SoundRecordGoesOutAgainAfterTheSample)
{
    loadImageSample(*s.image, 7, randomWords(1000, 9));
    ASSERT_TRUE(run(20000));

    // The sound record goes out before and after the sample, the second time at least 100 ms after
    // the last packet, with identical bytes both times.
    const auto records = s.instrument.transcript().select(SimDirection::ToInstrument, SimMsg::SoundParam);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_GE(records[1].timeMs() - packets().back().timeMs(), 100.0);
    EXPECT_EQ(records[0].bytes, records[1].bytes);
}

} // namespace
