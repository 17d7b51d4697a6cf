// The transfer engine's entry points. The jobs behind them are being built; until then
// every starter declines, so no caller enters transfer mode.
#include "core/ziduz2000.h"

bool Ziduz2000::transferPreset2Proph(unsigned char) { return false; }
bool Ziduz2000::transferSoundParam2Proph(unsigned char) { return false; }
bool Ziduz2000::transferMap2Proph(unsigned char) { return false; }
bool Ziduz2000::transferAllSoundParameter2Prophet() { return false; }
bool Ziduz2000::transferParameter2Prophet() { return false; }
bool Ziduz2000::transferParameter2PC() { return false; }
bool Ziduz2000::transferSoundParam2PC(unsigned char) { return false; }
bool Ziduz2000::transferSound2PC(unsigned char) { return false; }
bool Ziduz2000::transfer2Prophet() { return false; }
bool Ziduz2000::transfer2PC() { return false; }

void Ziduz2000::handler() {}

void Ziduz2000::setClock(Clock& clock)
{
    m_clock = &clock;
    for (StopWatch* watch : {&m_rate_clock, &m_timeout_clock, &m_total_clock, &m_sample_clock})
        watch->setClock(clock);
}

float Ziduz2000::remainingSeconds(uint32_t, uint32_t, float) { return 0.0f; }

void Ziduz2000::forceJobStateForTest(uint32_t job, uint16_t state)
{
    m_transfer_job_u32 = job;
    m_job_state_u16 = state;
}
