/*
 * Builds the loopback wire, a MIDI object that owns it, and the image on top of that; forget()
 * then drops what setup sent and logged.
 */
#include "support/loopbackimage.h"

LoopbackImage::LoopbackImage()
{
    auto backend = std::make_unique<LoopbackMidiBackend>();
    wire = backend.get();
    midi = std::make_unique<MIDI>(&logger, std::move(backend));
    midi->init();
    image = std::make_unique<Ziduz2000>(midi.get(), nullptr, &logger);
    forget();
}

LoopbackImage::~LoopbackImage()
{
    image.reset(); // it talks through midi
}

bool LoopbackImage::feed(const ByteString& bytes)
{
    return wire->inject(bytes);
}

ByteString LoopbackImage::sent()
{
    return wire->takeSentBytes();
}

void LoopbackImage::forget()
{
    wire->takeSentBytes();
    log.lines.clear();
}
