#include "synth/freqlookup.h"

#include <cmath>

namespace {
constexpr uint8_t kHighestNoteRead = 126;

// Entry n = 440000 × 2^((n − 69) / 12), rounded to the nearest integer; filled before
// main runs so the table is never read half-built.
struct TableFiller {
    TableFiller()
    {
        for (int n = 0; n < 128; ++n)
            FREQ_table_mHz_u32[n] = static_cast<uint32_t>(std::llround(440000.0 * std::pow(2.0, (n - 69) / 12.0)));
    }
};
} // namespace

uint32_t FREQ_table_mHz_u32[128];
static const TableFiller fillTable;

uint32_t FREQ_u32GetFreq(uint8_t note)
{
    return FREQ_table_mHz_u32[note > kHighestNoteRead ? kHighestNoteRead : note];
}
