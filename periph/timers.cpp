#include "periph/timers.h"

void CTimer::Reload(const CSFRRam& sfr) {
    uint32_t v = sfr.Bank0(Setup().reloadLow);
    if (Setup().reloadHigh >= 0) v |= sfr.Bank0(Setup().reloadHigh) << 8;
    m_counter = int32_t(v & 0xFFFF);
}
