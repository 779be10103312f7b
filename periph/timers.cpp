#include "periph/timers.h"

void CTimer::Reload(const CSFRRam& sfr) {
    uint32_t v = sfr.Bank0(Setup().reloadLow);
    if (Setup().reloadHigh >= 0) v |= sfr.Bank0(Setup().reloadHigh) << 8;
    m_counter = int32_t(v & 0xFFFF);
}

namespace {
// Cycles before the first counting one, for a prescale count p and a threshold t: the count
// steps on every cycle first, and the timer counts once the step reaches the threshold.
uint64_t CyclesBeforeCounting(uint32_t p, uint32_t t) {
    return uint64_t(p) + 1 >= t ? 0 : uint64_t(t) - p - 1;
}
}  // namespace

uint64_t CTimer::CyclesToOverflow(const CSFRRam& sfr) const {
    uint32_t control = sfr.Bank0(Setup().control);
    if (!(control & sfr::kTimerRun) || m_overflow) return kNever;
    uint32_t t = Setup().thresholds[control & sfr::kTimerPrescale];
    // The count from m_counter down to 0 takes m_counter counts; the next one overflows.
    return CyclesBeforeCounting(m_prescaleCount, t) + uint64_t(m_counter) + 1;
}

void CTimer::Advance(const CSFRRam& sfr, uint64_t cycles) {
    uint32_t control = sfr.Bank0(Setup().control);
    if (!(control & sfr::kTimerRun) || cycles == 0) return;
    uint32_t t = Setup().thresholds[control & sfr::kTimerPrescale];
    uint64_t idle = CyclesBeforeCounting(m_prescaleCount, t);
    uint64_t prescale = uint64_t(m_prescaleCount) + cycles;
    m_prescaleCount = prescale > UINT32_MAX ? UINT32_MAX : uint32_t(prescale);
    if (cycles <= idle) return;
    uint64_t counts = cycles - idle;
    if (counts <= uint64_t(m_counter)) {
        m_counter -= int32_t(counts);
        return;
    }
    // Down to 0, one more count reloads and overflows; from then on every reload + 1 counts.
    uint64_t afterFirst = counts - uint64_t(m_counter) - 1;
    Reload(sfr);
    uint64_t period = uint64_t(m_counter) + 1;
    m_counter -= int32_t(afterFirst % period);
    m_overflow = 1;
}
