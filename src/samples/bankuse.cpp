/*
 * Measures how full one bank is. It adds up the word counts of the bank's slots, and also each
 * used slot's block of its words plus one. The percentage comes from the first sum; the over-full
 * flag comes from that percentage or the second sum.
 */
#include "samples/bankuse.h"

#include "core/image/ziduz2000.h"

BankUse BankUse::of(const Ziduz2000& image, unsigned bank)
{
    const uint64_t bankWords = image.getExtendedMemory() ? Ziduz2000::kUpperHalfExtended : Ziduz2000::kUpperHalfStandard;
    uint64_t words = 0;
    uint64_t allocated = 0;
    for (unsigned slot = bank * kSlotsPerBank; slot < (bank + 1) * kSlotsPerBank && slot < Ziduz2000::kSlots; ++slot) {
        const uint64_t count = image.getSampleWords(static_cast<unsigned char>(slot));
        words += count;
        if (count > 0)
            allocated += count + 1;
    }
    BankUse use;
    // Rounded down over one less than the bank. For example, if bankWords were 1,001, then 500
    // words give 500 × 100 / 1,000 = 50.
    use.percent = static_cast<unsigned>(words * 100 / (bankWords - 1));
    use.overFull = use.percent > 100 || allocated > bankWords;
    return use;
}
