// Interrupts: the eight key lines share vector 2, the three timers vector 8. All their
// registers are bank-0 slots, whatever SFR 0x20 bit 7 selects.
#include "core/cpu.h"

void CCpu::ScanInterrupts() {
    CSFRRam& s = m_io.sfr;
    if (!(s.Control() & sfr::kInterruptEnable) || m_repeatTarget != 0) return;
    // The flags as of this cycle (a batch may not have counted its timer cycles yet).
    if (m_io.TimerCyclesPending()) m_io.SyncTimers();
    // Every pending source is accepted in this one scan; a later acceptance pushes the
    // vector the previous one loaded.
    for (int line = 0; line < 8; ++line) {
        uint32_t mask = 1u << line;
        bool armed = s.Bank0(sfr::kKeyArm) & mask;
        bool low = !(s.Bank0(sfr::kPortAPins) & mask);
        if (armed && low) {
            s.StoreBank0(sfr::kKeyFlags, s.Bank0(sfr::kKeyFlags) | mask);
            AcceptInterrupt(sfr::kKeyVector);
        }
    }
    for (int n = 0; n < 3; ++n) {
        CTimer& timer = m_io.Timer(n);
        // The overflow stays pending while the timer's interrupt is disabled.
        if ((s.Bank0(timer.ControlRegister()) & sfr::kTimerIntEnable) && timer.TakeOverflow()) {
            s.StoreBank0(sfr::kTimerFlags, s.Bank0(sfr::kTimerFlags) | 1u << n);
            AcceptInterrupt(sfr::kTimerVector);
            m_io.timerDeadline = 0;  // its next overflow counts again
        }
    }
}

void CCpu::AcceptInterrupt(uint32_t vector) {
    Push(m_io.sfr.Pc());
    m_io.sfr.SetPc(vector);
    m_io.sfr.SetControlBit(sfr::kInterruptEnable, false);
}
