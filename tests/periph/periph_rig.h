// The peripherals and their register file, set up the way the CPU's setup leaves them, with
// shorthands for the key matrix's operations on that register file.
#pragma once

#include "periph/peripherals.h"

struct PeriphRig {
    CPeripherals io;
    CSFRRam& sfr = io.sfr;
    CSystemClock& clock = io.clock;
    CTimer& timer0 = io.timer0;
    CTimer& timer1 = io.timer1;
    CTimer& timer2 = io.timer2;
    CKeyStatus& keys = io.keys;
    int32_t& bankCount = io.bankCount;

    PeriphRig() {
        io.bankCount = 64;
        io.ResetRegisters();
    }
    // One machine cycle of the clock and the timer (the running-state order).
    void Cycle(CTimer& t) {
        clock.Tick();
        if (t.Prescale(sfr, clock.SubTick())) t.Count(sfr);
    }
    void ScanKeys() { io.ScanKeys(); }
    double PinLevel(int reg, int bit) { return CKeyStatus::PinLevel(sfr, reg, bit); }
    void RestorePin(int reg, int bit) { CKeyStatus::RestorePin(sfr, reg, bit); }
    void RefreshKeyStrobe() { io.RefreshKeyStrobe(); }
    int CheckKeyWake() { return io.CheckKeyWake(); }
};
