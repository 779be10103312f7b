/*
 * Tests the system clock and the three timers, stepped one machine cycle at a time by
 * PeriphRig::Cycle, which ticks the clock and hands its sub tick to the timer's prescaler. Each
 * timer is set up by register writes: a reload value, and a control byte holding the run bit 0x08
 * and a prescale select in its low two bits. A timer counts down once its prescale count reaches
 * the threshold for that select. On a step from 0 it reloads and flags an overflow.
 */
#include "periph/timers.h"

#include <gtest/gtest.h>

#include "tests/periph/periph_rig.h"

namespace {

// The first Tick raises only the sub tick; from the second on, both tick every cycle.
TEST(SystemClock, SubTicksEveryCycleMainEveryCycleButTheFirst) {
    CSystemClock clock;
    clock.Tick();
    EXPECT_EQ(clock.MainTick(), 0);
    EXPECT_EQ(clock.SubTick(), 1);
    for (int i = 0; i < 5; ++i) {
        clock.Tick();
        EXPECT_EQ(clock.MainTick(), 1);
        EXPECT_EQ(clock.SubTick(), 1);
    }
    EXPECT_EQ(clock.MainCounter(), 1);
    EXPECT_EQ(clock.SubCounter(), 0);
}

// Select 1 has threshold 4, so the first three cycles leave the counter at 2 and the fourth counts
// it to 1. The fifth reaches 0 without overflow, and the sixth reloads 2 and sets the overflow.
TEST(Timers, Timer0PrescaleExample) {
    // Prescale select 1 (threshold 4), reload 2, started by its run bit.
    PeriphRig rig;
    rig.io.Write(0x26, 0x02);
    rig.io.Write(0x27, 0x00);
    rig.io.Write(0x25, 0x09);
    EXPECT_EQ(rig.timer0.Counter(), 2);
    for (int i = 0; i < 3; ++i)
        rig.Cycle(rig.timer0);
    EXPECT_EQ(rig.timer0.Counter(), 2);
    rig.Cycle(rig.timer0);
    EXPECT_EQ(rig.timer0.Counter(), 1);
    rig.Cycle(rig.timer0);
    EXPECT_EQ(rig.timer0.Counter(), 0);
    EXPECT_EQ(rig.timer0.Overflow(), 0);
    rig.Cycle(rig.timer0);
    EXPECT_EQ(rig.timer0.Counter(), 2);
    EXPECT_EQ(rig.timer0.Overflow(), 1);
    rig.Cycle(rig.timer0);  // from now on every cycle counts
    EXPECT_EQ(rig.timer0.Counter(), 1);
}

// With reload 0, every count step overflows. Steps start at cycle 4 and then come every cycle, so
// cycles 4 to 10 give 7 overflows. TakeOverflow clears the flag as it returns it.
TEST(Timers, ReloadZeroOverflowsOnEveryCountStep) {
    PeriphRig rig;
    rig.io.Write(0x2B, 0x00);
    rig.io.Write(0x2A, 0x08);  // select 0: threshold 4
    int overflows = 0;
    for (int i = 0; i < 10; ++i) {
        rig.Cycle(rig.timer1);
        overflows += rig.timer1.TakeOverflow();
    }
    EXPECT_EQ(overflows, 10 - 3);
    EXPECT_EQ(rig.timer1.TakeOverflow(), 0);  // consumed
}

// Clearing the run bit stops both the counter and the prescale count.
TEST(Timers, ClearedRunBitFreezesCounterAndPrescale) {
    PeriphRig rig;
    rig.io.Write(0x2D, 0x10);
    rig.io.Write(0x2C, 0x08);
    for (int i = 0; i < 5; ++i)
        rig.Cycle(rig.timer2);
    int32_t counter = rig.timer2.Counter();
    uint32_t prescale = rig.timer2.PrescaleCount();
    rig.io.Write(0x2C, 0x00);
    for (int i = 0; i < 5; ++i)
        rig.Cycle(rig.timer2);
    EXPECT_EQ(rig.timer2.Counter(), counter);
    EXPECT_EQ(rig.timer2.PrescaleCount(), prescale);
}

// The thresholds per select are 1, 4, 16, 64 for timer 0; 4, 16, 64, 256 for timer 1; and 1, 2, 4,
// 8 for timer 2. The 1000-cycle cap ends the loop for a timer that never counts.
TEST(Timers, ThresholdOfEachPrescaleSelect) {
    // The number of cycles until the first count step is the threshold.
    struct Case {
        int timer;
        uint32_t select, threshold;
    };
    const Case cases[] = {{0, 0, 1},  {0, 1, 4},   {0, 2, 16}, {0, 3, 64}, {1, 0, 4}, {1, 1, 16},
                          {1, 2, 64}, {1, 3, 256}, {2, 0, 1},  {2, 1, 2},  {2, 2, 4}, {2, 3, 8}};
    const int control[3] = {0x25, 0x2A, 0x2C};
    const int reload[3] = {0x26, 0x2B, 0x2D};
    for (const Case& c : cases) {
        PeriphRig rig;
        CTimer* timers[3] = {&rig.timer0, &rig.timer1, &rig.timer2};
        CTimer& t = *timers[c.timer];
        rig.io.Write(reload[c.timer], 0x50);
        rig.io.Write(control[c.timer], 0x08 | c.select);
        uint32_t cycles = 0;
        while (t.Counter() == 0x50 && cycles < 1000) {
            rig.Cycle(t);
            ++cycles;
        }
        EXPECT_EQ(cycles, c.threshold) << "timer " << c.timer << " select " << c.select;
    }
}

// The prescale count keeps growing past the threshold and is 3 after three cycles at threshold 1.
// With threshold 16, counting resumes only when 13 more cycles bring it to 16.
TEST(Timers, RaisingThePrescaleSelectPausesCountingUntilTheCountCatchesUp) {
    PeriphRig rig;
    rig.io.Write(0x26, 0xFF);
    rig.io.Write(0x25, 0x08);  // threshold 1
    for (int i = 0; i < 3; ++i)
        rig.Cycle(rig.timer0);
    EXPECT_EQ(rig.timer0.Counter(), 0xFF - 3);
    rig.io.Write(0x25, 0x0A);  // threshold 16; the run bit stays, no reload
    for (int i = 0; i < 12; ++i)
        rig.Cycle(rig.timer0);
    EXPECT_EQ(rig.timer0.Counter(), 0xFF - 3);
    rig.Cycle(rig.timer0);  // the 16th prescale step
    EXPECT_EQ(rig.timer0.Counter(), 0xFF - 4);
}

// Reload takes 0x26 as the low byte and 0x27 as the high byte even with the run bit clear;
// ResetState zeroes the counter.
TEST(Timers, Timer0ReloadsSixteenBits) {
    PeriphRig rig;
    rig.io.Write(0x26, 0xCD);
    rig.io.Write(0x27, 0xAB);
    rig.timer0.Reload(rig.sfr);
    EXPECT_EQ(rig.timer0.Counter(), 0xABCD);
    rig.timer0.ResetState();
    EXPECT_EQ(rig.timer0.Counter(), 0);
}

}  // namespace
