#pragma once

class Ziduz2000;

// How much of one bank's sample memory the slots use. Bank 0 holds slots 1-8, bank 1
// slots 9-16; a bank is one half of the instrument's memory (131,072 words, 262,144 with
// extended memory).
struct BankUse {
    static constexpr unsigned kBanks = 2;
    static constexpr unsigned kSlotsPerBank = 8;

    // The slots' word counts × 100 over one less than the bank's words, rounded down.
    unsigned percent = 0;
    // The instrument would not fit the bank: above 100 %, or the slots' whole blocks
    // (each slot's words + 1) need more than the bank holds. The percentage alone can
    // read 100 % for a bank that overflows by a block.
    bool overFull = false;

    static BankUse of(const Ziduz2000& image, unsigned bank);
};
