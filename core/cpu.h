// CCpu: the emulated calculator microcontroller, a plain deterministic object.
//
// It holds program memory (2M 16-bit words), data memory (64 common RAM cells, the banked
// RAM store of 257 x 128 cells with the stack area inside it), and the register file with
// every peripheral (CPeripherals: LCD memory, timers, system clock, key matrix). Nothing
// allocates after construction, nothing waits, sleeps, locks or reads a clock: where the
// machine needs host time (the halt and standby waits, the standby instruction's pause) it
// says so through NextWait() and the caller waits.
//
// Memory map of an 8-bit operand address f:
//   0x80-0xFF  banked RAM cell (bank register SFR 0x02) * 128 + f
//   0x40-0x7F  common RAM cell f - 0x40, whatever the bank
//   0x00-0x3F  special-function registers, except the indirect ports:
//              0x00 pointer port 0 (SFR 0x01, bank SFR 0x02), 0x03 pointer port 1 (SFR 0x04,
//              bank SFR 0x05), 0x10 pointer port 2 (SFR 0x11, bank SFR 0x12), 0x0E LCD data
//              port (page SFR 0x23 & 3, address SFR 0x22). Ports step their pointer or
//              address after a read or write when SFR 0x21 says so.
// Stack area: the 256 cells N * 128 + s of the banked store (N = bank count); the stack
// grows down, two cells per entry, and wraps inside those 256 cells.
//
// How to drive it (normally through CIce, which owns one):
//   Setup(variant, bankCount) at every Init; LoadImage; ResetMachine; then passes. A pass is
//   a key scan and one run slice: one instruction, or one halt or standby pass.
//   - RunPasses(n) runs up to n passes in one batch, the way the emulation thread and the
//     headless runner do. It computes instead of polling: the timers count many cycles at
//     once up to the next overflow, and the interrupt sources, the key scan and the 16-line
//     strobe are worked out again only when a register they read was stored. It leaves the
//     machine exactly as the reference path does, cycle for cycle and pass for pass.
//   - The reference path, one machine cycle at a time: RunReferencePasses(), or its pieces Step,
//     TickPeripherals, RunSlice and ClockSelect. Tests compare the two.
//   A stop (unknown instruction, breakpoint, watchpoint, step done) is kept in LastStop()
//   until the next Setup or ClearStop; a breakpoint stops in the middle of a pass, before
//   the fetch, and the next pass finishes that one.
//
// Debugging: Debug() holds breakpoints, watchpoints and step targets. While none is set the
// batch runs a loop that does not look at them at all.
//
// Threads: none of its own. Whoever runs it (the emulation thread, or a tool or test
// stepping it) is the only one touching it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/alu.h"
#include "core/debug_points.h"
#include "core/isa_table.h"
#include "core/run_types.h"
#include "periph/peripherals.h"

// Each instruction word's form and its timing (bits 0-1 cycles, 2-3 length, 4 advance): the
// executor's decoder, filled from the instruction table before main().
struct SDecoded {
    Op op;
    uint8_t timing;
};
extern SDecoded g_decoded[0x10000];

class CCpu {
public:
    static constexpr uint32_t kProgramWords = 0x200000;
    static constexpr uint32_t kProgramMask = kProgramWords - 1;
    static constexpr uint32_t kPcMask = 0x1FFFF;
    static constexpr int kCommonCells = 64;
    static constexpr int kBankedCells = 257 * 128;
    static constexpr int kMaxBankCount = 255;  // the stack area of bank count N must fit

    // Run states.
    static constexpr int32_t kRunMain = 1, kRunSub = 2, kHalted = 3, kStandby = 4;

    CCpu();
    CCpu(const CCpu&) = delete;
    CCpu& operator=(const CCpu&) = delete;

    // --- cpu_setup.cpp ---
    // Variant 4 register layout and power-on registers; repeat count 0, run state 1, bank
    // count (16 when below 32, at most 255), program memory cleared, cycle count/position 1,
    // timers cleared, stop cleared. The repeat target is left alone.
    void Setup(int variant, int bankCount);
    // Copies min(count, 2M) words to program word 0 on; returns the number copied.
    size_t LoadImage(const uint16_t* words, size_t count);
    // The emulator reset: register reset values (SFR 0x20 from bit 9 of program word 12),
    // then the held-key list emptied.
    void ResetMachine();

    // --- cpu_memory.cpp ---
    // The read with side effects (pointer and LCD-address steps).
    uint32_t ReadOperand(int f);
    // The same routing without side effects.
    uint32_t PeekOperand(int f) const;
    // The write with side effects (port logic, pointer and LCD-address steps).
    void WriteOperand(int f, uint32_t value);
    // Operand access with the bank register temporarily set to bank.
    uint32_t ReadBanked(int bank, int offset);
    void WriteBanked(int bank, int offset, uint32_t value);
    // Program byte at byte address t: low byte of word t / 2 for even t, else its high byte.
    uint32_t ProgramByte(uint32_t t) const {
        uint16_t w = m_program[(t >> 1) & kProgramMask];
        return (t & 1) ? uint32_t(w >> 8) : uint32_t(w & 0xFF);
    }

    // --- cpu_stack.cpp ---
    // Pushes a return address: low byte to stack cell SP - 1 (a banked write), the high part
    // (PC bit 16 included) raw into cell SP - 2; SP <- SP - 2. Cells wrap inside the area.
    void Push(uint32_t address);
    // The reverse: high part from cell SP, low byte from cell SP + 1; SP <- SP + 2.
    uint32_t Pop();

    // --- cpu_execute.cpp ---
    // One instruction: interrupt scan, fetch, decode, operation. False for an unknown
    // instruction (LastStop() says where; PC and cycle count unchanged).
    bool Execute() { return ExecuteT<false, false>(false) == EExec::Done; }
    // Repeat-aware PC advance by n words.
    void AdvancePc(int n);

    // --- interrupts.cpp ---
    void ScanInterrupts();
    void AcceptInterrupt(uint32_t vector);

    // --- run_control.cpp: the reference path ---
    // One machine cycle: executes on the first cycle of an instruction.
    ECycle Step() { return StepT<false>(false); }
    // One machine cycle of clock, timers and (when the clock allows) the CPU; by run state.
    ECycle TickPeripherals() { return TickPeripheralsT<false>(); }
    // Ticks until an instruction completes or one halt/standby pass is done. False when the
    // emulation stopped.
    bool RunSlice() { return RunSliceT<false>(false) == EExec::Done; }
    void ClockSelect();
    // The host wait due before the next pass: the halt or standby wait by run state, or,
    // right after the standby instruction halted the CPU, its pause (reported once).
    EWait NextWait() const;
    void ClearStandbySleep() { m_standbySleep = false; }
    // Halt and standby passes run since Setup: each ends with a key check (key scan and
    // the wake test), which is what a key pressed during a wait waits for.
    uint64_t KeyChecks() const { return m_keyChecks; }
    // In standby: the number of the next standby pass that can end it (1 for the next one),
    // or kNeverWakes when only a key press can. With no key held the only thing a standby
    // pass changes is timer 1, so until its overflow wakes the CPU (the standby wake bit
    // set) the passes change nothing anyone can see.
    static constexpr uint64_t kNeverWakes = UINT64_MAX;
    uint64_t StandbyPassesUntilWake() const;

    // --- run_batch.cpp ---
    // Up to maxPasses passes; returns the passes run (the one an unknown instruction ended
    // counts, one a breakpoint interrupted does not). Ends early when the machine stops and,
    // with stopAtWait, after a pass that leaves the machine waiting (NextWait() != None).
    // Halt and standby passes take no host time here: their waits are the caller's.
    uint64_t RunPasses(uint64_t maxPasses, bool stopAtWait);
    // The same passes on the reference path, one machine cycle at a time.
    uint64_t RunReferencePasses(uint64_t maxPasses, bool stopAtWait);
    CDebugPoints& Debug() { return m_points; }
    const CDebugPoints& Debug() const { return m_points; }
    // The next fetch goes past a breakpoint at the PC (a step or resume from where the machine
    // waits, paused on that breakpoint).
    void IgnoreBreakpointOnce() { m_ignoreBreakAt = m_io.sfr.Pc(); }
    // Whether the instruction at the PC is a call (what a step over steps over), and its
    // length in words.
    bool CallAtPc(uint32_t* length) const;

    // --- accessors ---
    CPeripherals& Io() { return m_io; }
    const CPeripherals& Io() const { return m_io; }
    CSFRRam& Sfr() { return m_io.sfr; }
    const CSFRRam& Sfr() const { return m_io.sfr; }
    CLCDRam& Lcd() { return m_io.lcd; }
    const CLCDRam& Lcd() const { return m_io.lcd; }
    CKeyStatus& Keys() { return m_io.keys; }
    const CKeyStatus& Keys() const { return m_io.keys; }
    const CTimer& Timer0() const { return m_io.timer0; }
    const CTimer& Timer1() const { return m_io.timer1; }
    const CTimer& Timer2() const { return m_io.timer2; }
    const CSystemClock& Clock() const { return m_io.clock; }

    int32_t RunState() const { return m_runState; }
    void SetRunState(int32_t s) { m_runState = s; }
    int32_t RepeatCount() const { return m_repeatCount; }
    uint32_t RepeatTarget() const { return m_repeatTarget; }
    int32_t CyclePosition() const { return m_cyclePosition; }
    int32_t CycleCount() const { return m_cycleCount; }
    int32_t BankCount() const { return m_io.bankCount; }
    int32_t Variant() const { return m_variant; }
    uint32_t CommonRam(int i) const { return m_common[i & (kCommonCells - 1)]; }
    // Raw cell of the banked store (linear index; a stack high cell may exceed 0xFF).
    uint32_t BankedCell(int i) const { return unsigned(i) < kBankedCells ? m_banked[i] : 0; }
    uint32_t StackCell(int s) const { return m_banked[m_io.bankCount * 128 + (s & 0xFF)]; }
    uint16_t ProgramWord(uint32_t i) const { return m_program[i & kProgramMask]; }
    const uint16_t* Program() const { return m_program.get(); }
    // Where the last executed instruction was fetched: its address, or the vector when the
    // interrupt scan before it accepted an interrupt. For traces.
    uint32_t LastFetchAddress() const { return m_lastFetch; }
    // Counters: executed instructions and TickPeripherals calls since Setup.
    uint64_t Instructions() const { return m_instructions; }
    uint64_t Ticks() const { return m_ticks; }
    const SStop& LastStop() const { return m_stop; }
    // Lets a machine stopped by a breakpoint, watchpoint or step go on (an unknown
    // instruction stays: the machine would stop on it again).
    void ClearStop() {
        if (m_stop.reason != EStopReason::UnknownInstruction) m_stop = {};
    }
    // After a load: the stop the state carries, rebuilt from the PC.
    void TakeLoadedStop();

    // Every field of the machine's state (program memory aside), for save, load and dump.
    template <class V>
    void Fields(V& v) {
        v.Section("cpu");
        v.Value("variant", m_variant, 4, 4);
        v.Value("bank_count", m_io.bankCount, 16, kMaxBankCount);
        v.Value("run_state", m_runState, kRunMain, kStandby);
        v.Value("cycle_position", m_cyclePosition, 1, 2);
        v.Value("cycle_count", m_cycleCount, 1, 2);
        v.Check(m_cyclePosition <= m_cycleCount, "cycle_position", m_cyclePosition);
        v.Value("repeat_count", m_repeatCount, 0, 255);
        v.Value("repeat_target", m_repeatTarget, 0u, kPcMask);
        v.Value("last_fetch", m_lastFetch, 0u, kPcMask);
        v.Value("instructions", m_instructions, uint64_t(0), UINT64_MAX);
        v.Value("ticks", m_ticks, uint64_t(0), UINT64_MAX);
        // An unknown instruction stopped the machine (the PC is on it).
        uint8_t stopped = m_stop.reason == EStopReason::UnknownInstruction;
        v.Value("stopped", stopped, uint8_t(0), uint8_t(1));
        if constexpr (V::kLoads) m_stoppedAtLoad = stopped != 0;
        v.Section("memory");
        v.Array("common", m_common, uint16_t(0), uint16_t(0xFF));
        // A stack cell may hold the high part of a return address (up to 0x1FF).
        v.Array("banked", m_banked, uint16_t(0), uint16_t(0x1FF));
        m_io.Fields(v);
    }

private:
    enum class EExec : uint8_t { Done, Unknown, Break };

    // cpu_memory.cpp
    uint16_t* RamCell(uint32_t bank, uint32_t address);
    uint32_t ReadPointerTarget(uint32_t pointer, uint32_t bank) const;
    void WritePointerTarget(uint32_t pointer, uint32_t bank, uint32_t value);
    void StepPointer0();
    void StepPointer(int pointerReg, int bankReg, uint32_t enableBit, uint32_t upBit);
    // Where an operand write of f lands, for watchpoints (no side effects).
    SWatchCell OperandTarget(int f) const;

    // cpu_execute.cpp
    // kFast: the batch path (interrupt scan only when a source may be pending); kDebug:
    // breakpoints and watchpoints looked at. resumed: the pass a breakpoint interrupted goes
    // on, past that breakpoint.
    template <bool kFast, bool kDebug>
    EExec ExecuteT(bool resumed, uint32_t* cycles = nullptr);
    template <bool kDebug>
    void Run(Op op, uint16_t w, uint32_t pc);
    // RAM operands and plain registers inline; the indirect ports and the registers whose
    // stores have side effects through the routing of cpu_memory.cpp.
    static bool PlainRegister(int f) { return kPlainRegisters[size_t(f)]; }
    uint32_t rd(int f) {
        if (f >= 0x80) return m_banked[m_io.sfr.Bank0(sfr::kBsr) * 128 + uint32_t(f)] & 0xFF;
        if (f >= 0x40) return m_common[f - 0x40];
        if (PlainRegister(f)) return m_io.sfr.Read(f);
        return ReadOperand(f);
    }
    uint32_t pk(int f) const {
        if (f >= 0x80) return m_banked[m_io.sfr.Bank0(sfr::kBsr) * 128 + uint32_t(f)] & 0xFF;
        if (f >= 0x40) return m_common[f - 0x40];
        if (PlainRegister(f)) return m_io.sfr.Read(f);
        return PeekOperand(f);
    }
    // Operand registers 0x00-0x3F that are no indirect port and whose store has no side
    // effect (CPeripherals::Role::Plain): their accesses are the register file's.
    static const std::array<bool, 0x40> kPlainRegisters;
    // AdvancePc for the PC the caller has at hand.
    void AdvancePcFrom(uint32_t pc, uint32_t n);
    // The read half of the composite-pointer arithmetic: pointer 1 or 2 with its bank's
    // bit 0 as bit 7.
    uint32_t pkComposite(int f) const;
    template <bool kDebug>
    [[gnu::always_inline]] void wr(int f, uint32_t v) {
        if constexpr (kDebug) WatchOperandWrite(f, v);
        if (f >= 0x80)
            m_banked[m_io.sfr.Bank0(sfr::kBsr) * 128 + uint32_t(f)] = uint16_t(v & 0xFF);
        else if (f >= 0x40)
            m_common[f - 0x40] = uint16_t(v & 0xFF);
        else if (PlainRegister(f))
            m_io.sfr.Store(f, v);
        else
            WriteOperand(f, v);
    }
    void WatchOperandWrite(int f, uint32_t v);
    void WatchPush();
    uint32_t A() const { return m_io.sfr.A(); }
    void SetA(uint32_t v) { m_io.sfr.SetA(v & 0xFF); }
    void SetZ(uint32_t v) {
        m_io.sfr.SetStatusBits(sfr::kFlagZ, (v & 0xFF) == 0 ? sfr::kFlagZ : 0);
    }
    void SetCarry(uint32_t c) { m_io.sfr.SetStatusBits(sfr::kFlagC, c ? sfr::kFlagC : 0); }
    uint32_t C() const { return m_io.sfr.Carry(); }
    uint32_t NotC() const { return 1 - m_io.sfr.Carry(); }
    void CopyFlags(uint8_t mask, const SAluOut& out) { m_io.sfr.SetStatusBits(mask, out.flags); }
    template <bool kDebug>
    void CarryUp(int f, uint32_t result, uint32_t carry);
    template <bool kDebug>
    void BorrowDown(int f, uint32_t result, uint32_t carry);
    uint32_t Near(uint16_t w2) const { return (m_io.sfr.Pc() & 0x10000) + w2; }
    void Jump(uint32_t target) { m_io.sfr.SetPc(target); }
    void Standby();

    // run_control.cpp
    template <bool kDebug>
    ECycle StepT(bool resumed);
    template <bool kDebug>
    ECycle TickPeripheralsT();
    template <bool kDebug>
    EExec RunSliceT(bool resumed);
    template <bool kDebug>
    EExec ReferencePass();
    void StandbyTick();
    void WakeUp();

    // run_batch.cpp
    template <bool kFast, bool kDebug>
    uint64_t RunBatch(uint64_t maxPasses, bool stopAtWait);
    template <bool kDebug>
    uint64_t FastPasses(uint64_t maxPasses, EExec& result);
    int64_t PlainStretch(uint64_t& done, EExec& result);
    bool FastPathReady() const;
    void SettleInterrupts();
    void SettleAfterInstruction();
    void SettleBeforePass();
    bool StepOutDone(uint32_t spBefore) const;

    uint16_t m_common[kCommonCells] = {};
    uint16_t m_banked[kBankedCells] = {};
    struct FreeProgram {
        void operator()(uint16_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint16_t[], FreeProgram> m_program;
    size_t m_programUsed = 0;  // words from 0 that may be non-zero
    int32_t m_cyclePosition = 1;
    int32_t m_cycleCount = 1;
    int32_t m_repeatCount = 0;
    uint32_t m_repeatTarget = 0;
    int32_t m_runState = kRunMain;
    int32_t m_variant = 4;
    CPeripherals m_io;

    uint32_t m_lastFetch = 0;
    uint64_t m_instructions = 0;
    uint64_t m_ticks = 0;
    // Host-side bookkeeping, not part of the state.
    SStop m_stop;
    bool m_stoppedAtLoad = false;
    bool m_standbySleep = false;
    uint64_t m_keyChecks = 0;
    bool m_resumeAtFetch = false;  // a breakpoint stopped the pass before its fetch
    uint32_t m_ignoreBreakAt = CDebugPoints::kNone;
    bool m_interruptsArmed = false;  // batch path: an interrupt scan may accept something
    CDebugPoints m_points;
};
