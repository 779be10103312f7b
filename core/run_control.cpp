// Run control: the machine-cycle step, the peripheral tick by run state, the run slice.
#include "core/cpu.h"

ECycle CCpu::Step() {
    if (m_cyclePosition == 1) {
        if (!Execute()) return ECycle::Stop;
        m_io.RefreshKeyStrobe();
    }
    ++m_cyclePosition;
    if (m_cyclePosition > m_cycleCount) {
        m_cyclePosition = 1;
        return ECycle::SliceDone;
    }
    return ECycle::Ran;
}

void CCpu::WakeUp() {
    m_runState = (m_io.sfr.Control() & sfr::kClockSelect) ? kRunMain : kRunSub;
}

void CCpu::StandbyTick() {
    // The host wait before this pass is the caller's (NextWait).
    m_io.ScanKeys();
    ++m_keyChecks;
    CTimer& timer1 = m_io.timer1;
    if (timer1.Prescale(m_io.sfr, m_io.clock.SubTick())) timer1.Count(m_io.sfr);
    if (m_io.CheckKeyWake()) WakeUp();
    uint32_t control = m_io.sfr.Bank0(sfr::kT1Con);
    if ((control & sfr::kTimerStandbyWake) && timer1.TakeOverflow()) {
        WakeUp();
        if (control & sfr::kTimerIntEnable) {
            m_io.sfr.StoreBank0(sfr::kTimerFlags, m_io.sfr.Bank0(sfr::kTimerFlags) | 0x02);
            AcceptInterrupt(sfr::kTimerVector);
        }
    }
}

ECycle CCpu::TickPeripherals() {
    ++m_ticks;
    m_io.clock.Tick();
    switch (m_runState) {
        case kRunMain:
        case kRunSub: {
            int32_t subTick = m_io.clock.SubTick();
            for (int n = 0; n < 3; ++n) {
                CTimer& timer = m_io.Timer(n);
                if (timer.Prescale(m_io.sfr, subTick)) timer.Count(m_io.sfr);
            }
            int32_t tick = m_runState == kRunMain ? m_io.clock.MainTick() : subTick;
            return tick == 1 ? Step() : ECycle::Ran;
        }
        case kHalted:
            return ECycle::SliceDone;
        case kStandby:
            StandbyTick();
            return ECycle::SliceDone;
        default:
            return ECycle::Ran;
    }
}

void CCpu::ClockSelect() {
    bool mainClock = (m_io.sfr.Control() & sfr::kClockSelect) != 0;
    if (!mainClock && m_runState == kRunMain) m_runState = kRunSub;
    if (mainClock && m_runState == kRunSub) m_runState = kRunMain;
}

bool CCpu::RunSlice() {
    if (m_runState == kHalted) {
        // The host wait before this pass is the caller's (NextWait).
        m_standbySleep = false;
        m_io.ScanKeys();
        ++m_keyChecks;
        if (m_io.CheckKeyWake()) WakeUp();
        return true;
    }
    for (;;) {
        ECycle result = TickPeripherals();
        if (result == ECycle::Stop) return false;
        if (result == ECycle::SliceDone) {
            ClockSelect();
            return true;
        }
    }
}

EWait CCpu::NextWait() const {
    if (m_stop) return EWait::None;
    switch (m_runState) {
        case kHalted:
            return m_standbySleep ? EWait::StandbySleep : EWait::Halt;
        case kStandby:
            return EWait::Standby;
        default:
            return EWait::None;
    }
}
