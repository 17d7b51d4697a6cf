// The receive parser on arbitrary MIDI input: whatever arrives, split however it is, must
// be classified without reading or writing outside a buffer, store only 12-bit words into
// existing slots, and answer (with WAIT) only in well-formed 7-bit messages.
//
// Input: byte 0 sets the parser up (bit 0 store answers, bit 1 RX handshake, bits 2-7 the
// chunk size in which the rest arrives), byte 1 is the requested selection, the rest is
// what the instrument sends.
#include "core/base/logger.h"
#include "core/midi/loopbackmidibackend.h"
#include "core/midi/midi.h"
#include "core/image/ziduz2000.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {
struct Target {
    Logger logger;
    LoopbackMidiBackend* wire;
    std::unique_ptr<MIDI> midi;
    std::unique_ptr<Ziduz2000> image;

    Target()
    {
        logger.setSink([](const char*) {});
        auto backend = std::make_unique<LoopbackMidiBackend>();
        wire = backend.get();
        midi = std::make_unique<MIDI>(&logger, std::move(backend));
        midi->init();
        image = std::make_unique<Ziduz2000>(midi.get(), nullptr, &logger);
    }
};

void checkAnswers(LoopbackMidiBackend& wire)
{
    for (const auto& message : wire.takeSentMessages()) {
        check(message.size() == 6 && message.front() == 0xF0 && message.back() == 0xF7 && message[3] == 0x7C);
        check(std::all_of(message.begin() + 1, message.end() - 1, [](unsigned char b) { return b < 0x80; }));
    }
}

void takeMessages(Ziduz2000& image)
{
    for (image.receiveHandler(); image.messageComplete(); image.receiveHandler()) {
        check(image.getReceivedMessageType() <= Ziduz2000::MAP_PARAM);
        if (image.getReceivedMessageType() != Ziduz2000::DATA_PACKET)
            continue;
        check(image.lastPacketLength() <= 126);
        const uint32_t from = image.wordOffset();
        image.handleReceivedDataPacket();
        const unsigned short* words = image.getSampleData(image.requestedSelection());
        for (uint32_t at = from; words && at < image.wordOffset() && at < Ziduz2000::kSlotWords; ++at)
            check(words[at] <= Ziduz2000::kMaxWord);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Target target;
    Ziduz2000& image = *target.image;
    if (size < 2)
        return 0;
    image.flushRX();
    image.resetRx();
    target.midi->flush();
    target.wire->takeSentBytes();
    image.setRXHandshakeFlag(data[0] & 0x02);
    image.sendSampleDumpRequest(0, data[1], data[0] & 0x01);
    target.wire->takeSentBytes();

    const size_t chunk = (data[0] >> 2) + 1u;
    for (size_t at = 2; at < size; at += chunk) {
        const uint8_t* from = data + at;
        target.wire->inject(LoopbackMidiBackend::Message(from, from + std::min(chunk, size - at)));
        takeMessages(image);
        checkAnswers(*target.wire);
    }
    return 0;
}
