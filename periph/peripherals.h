// CPeripherals: the register file and the peripherals behind it, and the one table that
// sends each register's store to the peripheral that owns it.
//
//   Write(r, v)         the register store with its side effects: bank registers are clamped
//                       to the bank count, pointers 1 and 2 keep bit 7 set, setting a stopped
//                       timer's run bit reloads it. The value goes to the bank-selected copy.
//   OperandWrite(r, v)  the CPU's operand write of a register that is not an indirect port:
//                       the port logic of the key matrix around the store, else Write.
//   SetBit(r, b, v)     two Writes: the bit cleared, then set to v & 1.
//   ResetRegisters()    the power-on values of the CPU's setup (plain stores).
//   ApplyEmulatorReset  the emulator reset: PC 0, the reset values through Write, SFR 0x20
//                       last, then the held keys dropped.
//
// It holds plain values only (the register file, LCD memory, timers, clock, key matrix and
// the bank count), so a copy is a complete snapshot of the peripherals.
//
// For a run loop that does not tick the timers cycle by cycle (CCpu's batch of passes): the
// cycles of the running states that the timers have not counted yet are pendingTimerCycles
// plus stretchCycles (those the loop counted since it last looked), and SyncTimers counts
// them at once (CTimer::Advance). A store to a timer's control or reload register syncs
// first, so the cycles before it count with the old values, and ends the loop's stretch. The
// loop syncs when timerDeadline comes (a timer is due to overflow), before it reads a flag,
// and when the batch ends. Outside a batch nothing is pending and the timers are exact.
#pragma once

#include <cstdint>

#include "periph/key_status.h"
#include "periph/lcd_ram.h"
#include "periph/sfr_ram.h"
#include "periph/system_clock.h"
#include "periph/timers.h"

class CPeripherals {
public:
    // What a store of each register does besides storing (the owners' side effects).
    enum class Role : uint8_t {
        Plain,
        BankRegister,     // clamped to the bank count
        PointerRegister,  // bit 7 forced
        TimerControl,     // run bit set: reload (the pending cycles counted first)
        TimerReload,      // the pending cycles counted first
        PortLogic,        // operand writes go through the key matrix's port logic
    };
    static Role RoleOf(int r);

    void Write(int r, uint32_t value);
    void OperandWrite(int r, uint32_t value);
    void SetBit(int r, int bit, uint32_t value);
    void ResetRegisters();
    void ApplyEmulatorReset(uint16_t programWord12);

    // Keys through the matrix (ReleaseKey restores the strobe pin in this register file).
    bool PressKey(int32_t strobeCode, int32_t inputCode) {
        return keys.PressKey(strobeCode, inputCode);
    }
    void ReleaseKey(int strobeBit, int inputBit) { keys.ReleaseKey(sfr, strobeBit, inputBit); }
    void ScanKeys() { keys.ScanKeys(sfr); }
    // The same scan, skipped when it cannot change anything: the last one left the pins as
    // they were, and neither the held keys nor a register the scan reads changed since.
    void ScanKeysTracked() {
        if (keys.HeldCount() == 0) return;
        if (keysSeenVersion == keys.Version() && !(sfr.Dirty() & CSFRRam::kDirtyKeys)) return;
        ScanKeysAndSeeIfSettled();
    }
    int CheckKeyWake() const { return CKeyStatus::CheckKeyWake(sfr); }
    void RefreshKeyStrobe() { CKeyStatus::RefreshKeyStrobe(sfr); }

    CTimer& Timer(int n) {
        return n == 0   ? static_cast<CTimer&>(timer0)
               : n == 1 ? static_cast<CTimer&>(timer1)
                        : timer2;
    }
    const CTimer& Timer(int n) const { return const_cast<CPeripherals*>(this)->Timer(n); }

    // Counts the timer cycles not counted yet (see above) and works out the next deadline.
    void SyncTimers();
    bool TimerCyclesPending() const { return pendingTimerCycles + stretchCycles != 0; }
    // Whether an interrupt scan can accept anything (interrupt enable aside): an armed key
    // line is low, or an enabled timer's overflow flag is set (as of the last sync).
    bool InterruptSourcePending() const;

    // The display read of page 0-3 (display control of bank-0 SFR 0x2E / 0x2F applied).
    void GetLcdRow(int page, uint32_t* dest) const {
        lcd.ReadRow(page, sfr.Bank0(sfr::kDispCon), sfr.Bank0(sfr::kDispMode), dest);
    }

    // The sections of the peripherals; the bank count is the CPU's (saved with it).
    template <class V>
    void Fields(V& v) {
        v.Section("registers");
        sfr.Fields(v);
        // The bank registers never hold more than the bank count (their stores clamp).
        for (int r : {sfr::kBsr, sfr::kBank1, sfr::kBank2})
            v.Check(sfr.Bank0(r) <= uint32_t(bankCount), sfr::FindRegister(r)->name, sfr.Bank0(r));
        v.Section("lcd");
        lcd.Fields(v);
        v.Section("timer0");
        timer0.Fields(v);
        v.Section("timer1");
        timer1.Fields(v);
        v.Section("timer2");
        timer2.Fields(v);
        v.Section("clock");
        clock.Fields(v);
        v.Section("keys");
        keys.Fields(v);
    }

    CSFRRam sfr;
    CLCDRam lcd;
    CTimer0 timer0;
    CTimer1 timer1;
    CTimer2 timer2;
    CSystemClock clock;
    CKeyStatus keys;
    int32_t bankCount = 16;
    // Bookkeeping of the batch run loop, not state.
    int64_t pendingTimerCycles = 0;
    int64_t stretchCycles = 0;
    // pendingTimerCycles at which a timer's overflow flag gets set (0 after a store that may
    // have moved it: sync at once).
    int64_t timerDeadline = 0;
    uint32_t keysSeenVersion = UINT32_MAX;  // the key list a settled scan saw

private:
    void ScanKeysAndSeeIfSettled();
};
