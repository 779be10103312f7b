// Run control, the reference path: the machine-cycle step, the peripheral tick by run state,
// the run slice and the pass, one machine cycle at a time.
#include "core/executor_impl.h"

// At position 1 the whole instruction executes and the key strobe is refreshed; later calls only
// count cycles up to m_cycleCount, so a 2-cycle instruction returns Ran, then SliceDone and resets
// to 1.
template <bool kDebug>
ECycle CCpu::StepT(bool resumed) {
    if (m_cyclePosition == 1) {
        switch (ExecuteT<false, kDebug>(resumed)) {
            case EExec::Done:
                break;
            case EExec::Unknown:
                return ECycle::Stop;
            case EExec::Break:
                return ECycle::Break;
        }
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
    // Wakes into the main or sub running state as the control register's clock-select bit chooses.
    m_runState = (m_io.sfr.Control() & sfr::kClockSelect) ? kRunMain : kRunSub;
}

// Checks the keys and ticks timer 1 from the sub clock, then wakes on a key or on a timer-1
// overflow with standby wake set.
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
            // Bit 1 is timer 1's flag, as in the interrupt scan's 1u << n.
            m_io.sfr.StoreBank0(sfr::kTimerFlags, m_io.sfr.Bank0(sfr::kTimerFlags) | 0x02);
            AcceptInterrupt(sfr::kTimerVector);
        }
    }
}

template <bool kDebug>
ECycle CCpu::TickPeripheralsT() {
    ++m_ticks;
    m_io.clock.Tick();
    switch (m_runState) {
        case kRunMain:
        case kRunSub: {
            // Timers step on every cycle of a running state; the CPU steps only when the selected
            // clock's tick is 1.
            int32_t subTick = m_io.clock.SubTick();
            for (int n = 0; n < 3; ++n) {
                CTimer& timer = m_io.Timer(n);
                if (timer.Prescale(m_io.sfr, subTick)) timer.Count(m_io.sfr);
            }
            int32_t tick = m_runState == kRunMain ? m_io.clock.MainTick() : subTick;
            return tick == 1 ? StepT<kDebug>(false) : ECycle::Ran;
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
    // Only moves between the two running states; a halted or standby CPU keeps its state.
    if (!mainClock && m_runState == kRunMain) m_runState = kRunSub;
    if (mainClock && m_runState == kRunSub) m_runState = kRunMain;
}

template <bool kDebug>
CCpu::EExec CCpu::RunSliceT(bool resumed) {
    // A halted pass runs no cycles: it checks the keys and may wake.
    if (m_runState == kHalted) {
        // The host wait before this pass is the caller's (NextWait).
        m_standbySleep = false;
        m_io.ScanKeys();
        ++m_keyChecks;
        if (m_io.CheckKeyWake()) WakeUp();
        return EExec::Done;
    }
    // A pass a breakpoint interrupted goes on with the step of the cycle that was ticked.
    ECycle result = resumed ? StepT<kDebug>(true) : TickPeripheralsT<kDebug>();
    // Ticks until the instruction's last cycle ends the slice, applying any clock switch, or a
    // break or unknown instruction stops it.
    for (;;) {
        if (result == ECycle::Stop) return EExec::Unknown;
        if (result == ECycle::Break) return EExec::Break;
        if (result == ECycle::SliceDone) {
            ClockSelect();
            return EExec::Done;
        }
        result = TickPeripheralsT<kDebug>();
    }
}

template <bool kDebug>
CCpu::EExec CCpu::ReferencePass() {
    bool resumed = m_resumeAtFetch;
    m_resumeAtFetch = false;
    // A resumed pass scanned its keys before the break interrupted it.
    if (!resumed) m_io.ScanKeys();
    EExec result = RunSliceT<kDebug>(resumed);
    if (result == EExec::Break) m_resumeAtFetch = true;
    return result;
}

template CCpu::EExec CCpu::ReferencePass<false>();
template CCpu::EExec CCpu::ReferencePass<true>();

uint64_t CCpu::StandbyPassesUntilWake() const {
    // Passes until standby ends: 1 outside standby or when a key wakes it at once, kNeverWakes
    // without timer-1 wake or a reachable overflow, otherwise timer 1's cycles to overflow.
    if (m_runState != kStandby || m_io.keys.HeldCount() > 0 || m_io.CheckKeyWake()) return 1;
    const CTimer& timer1 = m_io.timer1;
    if (!(m_io.sfr.Bank0(sfr::kT1Con) & sfr::kTimerStandbyWake)) return kNeverWakes;
    if (timer1.Overflow()) return 1;
    uint64_t cycles = timer1.CyclesToOverflow(m_io.sfr);  // one timer-1 cycle per pass
    return cycles == CTimer::kNever ? kNeverWakes : cycles;
}

EWait CCpu::NextWait() const {
    if (m_stop) return EWait::None;
    switch (m_runState) {
        case kHalted:
            // Each halted slice clears m_standbySleep, so StandbySleep can be reported only before
            // the first halted pass.
            return m_standbySleep ? EWait::StandbySleep : EWait::Halt;
        case kStandby:
            return EWait::Standby;
        default:
            return EWait::None;
    }
}

// The reference path's pieces that CCpu's inline members call.
template ECycle CCpu::StepT<false>(bool);
template ECycle CCpu::TickPeripheralsT<false>();
template CCpu::EExec CCpu::RunSliceT<false>(bool);
