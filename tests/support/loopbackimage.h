#pragma once
// A device image whose MIDI runs over the in-memory loopback wire, with its ports open and
// its log captured; the test holds the other end of the wire.
#include "core/base/logger.h"
#include "core/midi/loopbackmidibackend.h"
#include "core/midi/midi.h"
#include "core/image/ziduz2000.h"
#include "support/hexbytes.h"
#include "support/logcapture.h"

#include <memory>

class LoopbackImage
{
public:
    LoopbackImage();
    ~LoopbackImage();

    // Bytes from the instrument, into MIDI's input ring; false when the input is closed.
    bool feed(const ByteString& bytes);
    // Everything the program sent since the last call, concatenated.
    ByteString sent();
    // Forgets what was sent and logged so far.
    void forget();

    Logger logger;
    LogCapture log{logger};
    LoopbackMidiBackend* wire = nullptr; // owned by midi
    std::unique_ptr<MIDI> midi;
    std::unique_ptr<Ziduz2000> image;
};
