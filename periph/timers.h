// The three down-counting timers: timer 0 with a 16-bit counter, timers 1 and 2 with 8-bit
// counters. They advance in machine cycles: the CPU's peripheral tick calls Prescale once
// per cycle for each running state (all three in run states 1 and 2, timer 1 alone in
// standby) and Count when Prescale says the timer counts on this cycle.
//
//   Prescale(sfr, subTick)  1 when the timer counts on this cycle: its run bit (control bit 3)
//                           is set, the clock's sub tick is 1, and its prescale count, one
//                           higher now, has reached the threshold of the prescale select
//                           (control bits 0-1). The count never goes back; it saturates.
//   Count(sfr)              counter 0: reload from the reload registers and set the overflow
//                           flag; otherwise counter - 1. A reload value N overflows every
//                           N + 1 counts.
//   TakeOverflow()          test and clear of the overflow flag (interrupt scan, standby).
//   Reload(sfr)             counter from the reload registers (also when the run bit is set).
//
// The registers (control, reload) are read from bank 0 of the register file the caller
// passes, whatever SFR 0x20 bit 7 selects. The timers keep no pointer: their state is three
// plain values, listed for save and load by Fields.
//
// Many cycles at once, for a run loop that does not tick the timers cycle by cycle:
//   Advance(sfr, n)          the state after n cycles of Prescale and Count (with a sub tick
//                            on each), in constant time, as long as the registers did not
//                            change during them.
//   CyclesToOverflow(sfr)    how many such cycles until the overflow flag is set, or kNever
//                            (stopped, or the flag is set already).
#pragma once

#include <cstdint>

#include "periph/sfr_ram.h"

class CTimer {
public:
    struct Config {
        int control;
        int reloadLow;
        int reloadHigh;  // -1: an 8-bit timer
        uint32_t thresholds[4];
    };

    explicit CTimer(int index) : m_index(index) {}

    int Index() const { return m_index; }
    int ControlRegister() const { return Setup().control; }
    inline const Config& Setup() const;

    void ResetState() {
        m_overflow = 0;
        m_counter = 0;
        m_prescaleCount = 0;
    }
    int Prescale(const CSFRRam& sfr, int32_t subTick) {
        uint32_t control = sfr.Bank0(Setup().control);
        if (!(control & sfr::kTimerRun) || subTick != 1) return 0;
        if (m_prescaleCount != UINT32_MAX) ++m_prescaleCount;
        return m_prescaleCount >= Setup().thresholds[control & sfr::kTimerPrescale] ? 1 : 0;
    }
    void Count(const CSFRRam& sfr) {
        if (m_counter == 0) {
            Reload(sfr);
            m_overflow = 1;
        } else {
            --m_counter;
        }
    }
    void Reload(const CSFRRam& sfr);
    int TakeOverflow() {
        if (!m_overflow) return 0;
        m_overflow = 0;
        return 1;
    }

    static constexpr uint64_t kNever = UINT64_MAX;
    void Advance(const CSFRRam& sfr, uint64_t cycles);
    uint64_t CyclesToOverflow(const CSFRRam& sfr) const;

    int32_t Overflow() const { return m_overflow; }
    int32_t Counter() const { return m_counter; }
    uint32_t PrescaleCount() const { return m_prescaleCount; }

    template <class V>
    void Fields(V& v) {
        v.Value("overflow", m_overflow, 0, 1);
        v.Value("counter", m_counter, 0, m_index == 0 ? 0xFFFF : 0xFF);
        v.Value("prescale", m_prescaleCount, 0u, UINT32_MAX);
    }

private:
    int m_index;
    int32_t m_overflow = 0;
    int32_t m_counter = 0;
    uint32_t m_prescaleCount = 0;
};

// Control register, reload registers and the prescale thresholds of each timer.
inline constexpr CTimer::Config kTimerSetups[3] = {
    {sfr::kT0Con, sfr::kT0ReloadLow, sfr::kT0ReloadHigh, {1, 4, 16, 64}},
    {sfr::kT1Con, sfr::kT1Reload, -1, {4, 16, 64, 256}},
    {sfr::kT2Con, sfr::kT2Reload, -1, {1, 2, 4, 8}},
};

const CTimer::Config& CTimer::Setup() const {
    return kTimerSetups[m_index];
}

class CTimer0 : public CTimer {
public:
    CTimer0() : CTimer(0) {}
};
class CTimer1 : public CTimer {
public:
    CTimer1() : CTimer(1) {}
};
class CTimer2 : public CTimer {
public:
    CTimer2() : CTimer(2) {}
};
