#pragma once
// Single steps of what a job does with the image's receive parser, for tests that drive
// the parser by hand over some wire and repeat a step until it returns true.
#include "core/image/ziduz2000.h"

#include <cstdint>

// Takes what has arrived; true once a whole message is in, with its type in `type`.
bool takeMessageStep(Ziduz2000& image, uint32_t& type);

// Receiving a sample dump into `slot`: the dump header and every data packet are
// acknowledged on channel 0 and the packets' words stored; true once the announced
// length has arrived.
bool receiveDumpStep(Ziduz2000& image, unsigned char slot);
