/*
 * Lines up transfers in time: each carry starts once both its bytes and the wire are free.
 */
#include "support/simwire.h"

#include <algorithm>

void SimWire::setBytesPerSecond(uint32_t bytesPerSecond)
{
    m_bytesPerSecond = bytesPerSecond;
    // Integer microseconds: 3125 bytes a second gives 320 µs a byte.
    m_usPerByte = bytesPerSecond ? 1000000 / bytesPerSecond : 0;
}

int64_t SimWire::carry(size_t count, int64_t readyUs)
{
    const int64_t start = std::max(readyUs, m_freeAtUs);
    m_freeAtUs = start + static_cast<int64_t>(count) * m_usPerByte;
    return m_freeAtUs;
}
