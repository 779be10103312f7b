// Batches of passes: the way the emulation thread and the headless runner run the machine.
//
// While the CPU runs (run state 1 or 2) on the steady clock, a pass takes the batch path:
// the same work as the reference path, done without polling. The timers are not ticked
// cycle by cycle: the cycles pile up in CPeripherals and are counted at once when a timer is
// due to overflow (its deadline), before a timer register is stored, before an interrupt
// scan takes a flag and when the batch ends. The interrupt scan runs only when a source may
// be pending, the key scan only when it can change something, the 16-line strobe refresh and
// the clock select only after their registers were stored (each only ever depends on
// registers, so skipping it while they stay the same changes nothing). Every other pass
// (halt, standby, the clock's first tick, the middle of an instruction) takes the reference
// path.
#include <algorithm>

#include "core/executor_impl.h"

bool CCpu::FastPathReady() const {
    return (m_runState == kRunMain || m_runState == kRunSub) && m_cyclePosition == 1 &&
           !m_resumeAtFetch && m_io.clock.Steady();
}

void CCpu::SettleInterrupts() {
    m_io.sfr.ClearDirty(CSFRRam::kDirtyIrq);
    m_interruptsArmed =
        (m_io.sfr.Control() & sfr::kInterruptEnable) && m_io.InterruptSourcePending();
}

// The 16-line strobe refresh and the clock select that the last instruction's stores call for.
void CCpu::SettleAfterInstruction() {
    CSFRRam& s = m_io.sfr;
    uint8_t dirty = s.Dirty();
    if (dirty & CSFRRam::kDirtyStrobe) {
        m_io.RefreshKeyStrobe();
        s.ClearDirty(CSFRRam::kDirtyStrobe);
    }
    if (dirty & CSFRRam::kDirtyClock) {
        ClockSelect();
        s.ClearDirty(CSFRRam::kDirtyClock);
    }
}

// What the registers stored since the last pass call for, in the reference path's order:
// the 16-line strobe refresh and the clock select of the last instruction, the key scan of
// this pass, the interrupt sources.
void CCpu::SettleBeforePass() {
    CSFRRam& s = m_io.sfr;
    SettleAfterInstruction();
    if (s.Dirty() & CSFRRam::kDirtyKeys) {
        if (m_io.keys.HeldCount())
            m_io.ScanKeysTracked();
        else
            s.ClearDirty(CSFRRam::kDirtyKeys);
    }
    if (s.Dirty() & CSFRRam::kDirtyIrq) SettleInterrupts();
}

bool CCpu::StepOutDone(uint32_t spBefore) const {
    int32_t target = m_points.StepOutSp();
    // A return pops two cells: the stack pointer comes back above the level it left.
    return target >= 0 && m_io.sfr.Sp() == ((uint32_t(target) + 2) & 0xFF) &&
           m_io.sfr.Sp() == ((spBefore + 2) & 0xFF);
}

// Passes on the batch path while the CPU runs, at most maxPasses; the last pass's result in
// `outcome`. The loop ends with the pass that stops the machine or leaves the running states,
// with the last instruction's strobe refresh and clock select done.
//
// The cycles of a pass are counted after its instruction, together with the first cycle of
// the next pass (its timer step comes before its interrupt scan); the loop takes that cycle
// back when it ends.
//
// Without breakpoints the loop runs in stretches: at a check point it does what stored
// registers call for (strobe refresh, clock select, key scan, interrupt sources), counts the
// timers when one is due and scans for interrupts; then it runs instructions without looking
// until the stretch's cycles are used up (the passes asked for, the next timer deadline, one
// instruction while an interrupt source is pending) or a store ends it (a register that calls
// for work, a timer register, the standby instruction).
template <>
uint64_t CCpu::FastPasses<false>(uint64_t maxPasses, EExec& outcome) {
    CPeripherals& io = m_io;
    CSFRRam& s = io.sfr;
    uint64_t done = 0;
    EExec result = EExec::Done;
    ++m_ticks;  // the first cycle of the first pass
    ++io.pendingTimerCycles;
    for (;;) {
        if (s.Dirty()) SettleBeforePass();
        if (io.pendingTimerCycles >= io.timerDeadline) {
            io.SyncTimers();
            SettleInterrupts();
        }
        if (m_interruptsArmed && m_repeatTarget == 0) {
            ScanInterrupts();
            if (s.Dirty() & CSFRRam::kDirtyIrq) SettleInterrupts();
        }
        int64_t limit = int64_t(maxPasses - done);
        limit = std::min(limit, io.timerDeadline - io.pendingTimerCycles);
        if (m_interruptsArmed) limit = 1;
        s.SetBudget(limit);
        int64_t consumed = 0;
        if (m_repeatCount == 0 && m_repeatTarget == 0) [[likely]] {
            consumed = PlainStretch(done, result);
        } else {
            do {
                io.stretchCycles = consumed;
                uint32_t cycles = 1;
                result = ExecuteT<true, false>(false, &cycles);
                ++done;  // an unknown instruction ends its pass too
                if (result != EExec::Done) [[unlikely]]
                    break;
                consumed += cycles;
            } while (consumed < s.Budget());
        }
        io.stretchCycles = 0;
        m_ticks += uint64_t(consumed);
        io.pendingTimerCycles += consumed;
        if (result != EExec::Done) break;
        if (done >= maxPasses || m_runState > kRunSub) {
            --m_ticks;  // the next pass's first cycle does not come
            --io.pendingTimerCycles;
            break;
        }
    }
    // The last instruction's strobe refresh and clock select (the key scan and the
    // interrupt sources wait for the next pass).
    SettleAfterInstruction();
    outcome = result;
    return done;
}

// A stretch without a repeat in progress: the instructions of ExecuteT<true, false> with the
// bookkeeping nothing inside a stretch reads (the last fetch address, the cycle count, the
// instruction counter) done once at its end. The repeat instruction ends the stretch, so a
// repeat always runs through ExecuteT.
[[gnu::always_inline]] inline int64_t CCpu::PlainStretch(uint64_t& done, EExec& result) {
    CPeripherals& io = m_io;
    CSFRRam& s = io.sfr;
    const uint16_t* program = m_program.get();
    int64_t consumed = 0;
    uint64_t n = 0;
    result = EExec::Done;
    uint32_t pc;
    uint16_t w;
    SDecoded d;
    do {
        io.stretchCycles = consumed;
        pc = s.Pc();
        w = program[pc & kProgramMask];
        d = g_decoded[w];
        if (d.op == Op::Unknown) [[unlikely]] {
            result = EExec::Unknown;
            break;
        }
        m_lastFetch = pc;
        // Forms that set the PC themselves have a step of 0 and always set it.
        s.SetPc((pc + (d.timing >> 2)) & kPcMask);
        ++n;
        Run<false>(d.op, w, pc);
        consumed += d.timing & 3;
    } while (consumed < s.Budget());
    if (n) m_cycleCount = int32_t(g_decoded[program[m_lastFetch & kProgramMask]].timing & 3);
    m_instructions += n;
    done += n;
    if (result == EExec::Unknown) {
        m_lastFetch = pc;
        m_stop = {EStopReason::UnknownInstruction, pc, w, 0, m_instructions};
        ++done;  // an unknown instruction ends its pass
    }
    return consumed;
}

// The same passes one by one, looking at the breakpoints, watchpoints and step targets.
template <>
uint64_t CCpu::FastPasses<true>(uint64_t maxPasses, EExec& outcome) {
    CPeripherals& io = m_io;
    CSFRRam& s = io.sfr;
    uint64_t done = 0;
    EExec result = EExec::Done;
    bool resumed = m_resumeAtFetch;
    m_resumeAtFetch = false;
    if (!resumed) {
        ++m_ticks;
        ++io.pendingTimerCycles;
    }
    for (;;) {
        if (!resumed) {
            if (s.Dirty()) SettleBeforePass();
            if (io.pendingTimerCycles >= io.timerDeadline) {
                io.SyncTimers();
                SettleInterrupts();
            }
        }
        uint32_t spBefore = s.Sp();
        uint32_t cycles = 1;
        result = ExecuteT<true, true>(resumed, &cycles);
        resumed = false;
        if (result != EExec::Done) {
            if (result == EExec::Break)
                m_resumeAtFetch = true;
            else
                ++done;  // an unknown instruction ends its pass
            break;
        }
        ++done;
        if (StepOutDone(spBefore)) {
            m_points.ClearTargets();
            m_stop = {EStopReason::StepDone, s.Pc(), 0, 0, m_instructions};
        }
        if (done == maxPasses || m_runState > kRunSub || m_stop) {
            m_ticks += cycles - 1;
            io.pendingTimerCycles += cycles - 1;
            break;
        }
        m_ticks += cycles;
        io.pendingTimerCycles += cycles;
    }
    SettleAfterInstruction();
    outcome = result;
    return done;
}

template <bool kFast, bool kDebug>
uint64_t CCpu::RunBatch(uint64_t maxPasses, bool stopAtWait) {
    uint64_t done = 0;
    // Everything worked out again: registers may have been stored from outside.
    m_io.sfr.MarkDirty(CSFRRam::kDirtyAll);
    m_io.keysSeenVersion = UINT32_MAX;
    m_io.timerDeadline = 0;
    while (done < maxPasses && !m_stop) {
        EExec result;
        if (kFast && FastPathReady()) {
            // The fast path holds while the CPU runs: only the standby instruction (and a
            // stop) leaves it; the clock stays steady and every pass ends an instruction.
            done += FastPasses<kDebug>(maxPasses - done, result);
            if (result != EExec::Done) break;
            if (stopAtWait && NextWait() != EWait::None) break;
            continue;
        } else {
            if (m_io.TimerCyclesPending()) m_io.SyncTimers();
            uint32_t spBefore = m_io.sfr.Sp();
            result = ReferencePass<kDebug>();
            // The reference pass ticked the timers itself (standby counts timer 1).
            m_io.sfr.MarkDirty(CSFRRam::kDirtyAll);
            m_io.timerDeadline = 0;
            if constexpr (kDebug) {
                if (result == EExec::Done && m_cyclePosition == 1 && StepOutDone(spBefore)) {
                    m_points.ClearTargets();
                    m_stop = {EStopReason::StepDone, m_io.sfr.Pc(), 0, 0, m_instructions};
                }
            }
        }
        if (result == EExec::Break) break;
        ++done;
        if (result == EExec::Unknown) break;
        if (stopAtWait && NextWait() != EWait::None) break;
    }
    // Outside a batch the timers are exact.
    if (m_io.TimerCyclesPending()) m_io.SyncTimers();
    return done;
}

uint64_t CCpu::RunPasses(uint64_t maxPasses, bool stopAtWait) {
    return m_points.Active() ? RunBatch<true, true>(maxPasses, stopAtWait)
                             : RunBatch<true, false>(maxPasses, stopAtWait);
}

uint64_t CCpu::RunReferencePasses(uint64_t maxPasses, bool stopAtWait) {
    return m_points.Active() ? RunBatch<false, true>(maxPasses, stopAtWait)
                             : RunBatch<false, false>(maxPasses, stopAtWait);
}
