// CDebugPoints: the breakpoints and watchpoints of a machine, and the pending targets of a
// step over, step out or run-to.
//
// A breakpoint stops the machine before it executes an instruction fetched from the address
// (after the interrupt scan, so a breakpoint on a vector stops when the interrupt comes). A
// watchpoint stops it after an instruction that wrote the cell: a RAM cell (common RAM by
// its operand address 0x40-0x7F, banked RAM by its linear index in the 257 x 128 store), a
// register (0x00-0x7F, the copy the write went to is not told apart) or an LCD cell (page
// * 98 + address). The machine only looks at any of this while Active(): with none set,
// its run loop does not look at all.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

enum class EWatchSpace : uint8_t { CommonRam, BankedRam, Register, Lcd };

struct SWatchCell {
    EWatchSpace space;
    uint32_t index;
    bool operator==(const SWatchCell&) const = default;
};

class CDebugPoints {
public:
    static constexpr uint32_t kAddresses = 0x20000;  // the program counter's range
    static constexpr uint32_t kNone = UINT32_MAX;

    bool Active() const { return m_count > 0 || m_runTo != kNone || m_stepOutSp >= 0; }

    void SetBreakpoint(uint32_t address, bool on);
    bool IsBreakpoint(uint32_t address) const { return m_breaks.test(address & (kAddresses - 1)); }
    std::vector<uint32_t> Breakpoints() const;
    void SetWatch(SWatchCell cell, bool on);
    bool Watched(EWatchSpace space, uint32_t index) const;
    std::vector<SWatchCell> Watches() const;
    void ClearAll();

    // Stop before the next fetch from address (a run to the cursor, or the return address
    // of a step over while the stack pointer is back at sp; sp < 0: any).
    void RunTo(uint32_t address, int32_t sp = -1) {
        m_runTo = address & (kAddresses - 1);
        m_runToSp = sp;
    }
    // Stop after the return that brings the stack pointer back above sp.
    void StepOut(int32_t sp) { m_stepOutSp = sp; }
    void ClearTargets() {
        m_runTo = kNone;
        m_stepOutSp = -1;
    }
    bool ReachedRunTo(uint32_t pc, uint32_t sp) const {
        return pc == m_runTo && (m_runToSp < 0 || int32_t(sp) == m_runToSp);
    }
    int32_t StepOutSp() const { return m_stepOutSp; }

private:
    std::bitset<kAddresses> m_breaks;
    std::bitset<64> m_common;
    std::bitset<257 * 128> m_banked;
    std::bitset<128> m_registers;
    std::bitset<392> m_lcd;
    int m_count = 0;
    uint32_t m_runTo = kNone;
    int32_t m_runToSp = -1;
    int32_t m_stepOutSp = -1;
};
