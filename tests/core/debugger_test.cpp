// Breakpoints, watchpoints and the step targets, on the machine and through the thread: where
// they stop, and that a run stopped and resumed leaves the machine exactly as a run that
// never stopped.
#include <gtest/gtest.h>

#include "tests/core/machine_digest.h"
#include "tests/core/random_program.h"
#include "tests/core/test_machine.h"
#include "tests/support/wait_for.h"

namespace {

// 0: ldi 5; 1: sta 0x40; 2: scall 10; 3: incm 0x41; 4: pjmp 3
// 10: ldi 7; 11: sta 0x85 (bank 0: linear 0x85); 12: sta 0x0E (LCD); 13: ret
const std::vector<uint16_t> kProgram = BuildImage(
    {{0, {0x4E05, 0x2140, 0x300A, 0x1D41, 0xC003}}, {10, {0x4E07, 0x2185, 0x210E, 0x2BFE}}});

TEST(Debugger, ABreakpointStopsBeforeTheFetchAndTheRunGoesOnPastIt) {
    TestMachine m(kProgram);
    m.Cpu().Debug().SetBreakpoint(11, true);
    EXPECT_EQ(m.Ice().RunPasses(100), 4u);  // ldi, sta, scall, then ldi 7 at 10
    const SStop& stop = m.Cpu().LastStop();
    EXPECT_EQ(stop.reason, EStopReason::Breakpoint);
    EXPECT_EQ(stop.address, 11u);
    EXPECT_EQ(m.Sfr().Pc(), 11u);
    EXPECT_EQ(m.Cpu().Instructions(), 4u);
    EXPECT_EQ(m.Ice().RunPasses(100), 0u) << "stopped until the stop is cleared";
    m.Cpu().ClearStop();
    EXPECT_EQ(m.Ice().RunPasses(3), 3u) << "the interrupted pass runs first, past the breakpoint";
    EXPECT_EQ(m.Sfr().Pc(), 3u);
}

TEST(Debugger, StoppingAndResumingChangesNothing) {
    // Random programs with breakpoints on many addresses: each stop cleared at once. The
    // machine must end where the run without breakpoints ends (passes, cycles, timers, keys).
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        RandomProgram p = CRandomProgramMaker(seed).Make(4000);
        TestMachine plain(p.image, p.bankCount), stopped(p.image, p.bankCount);
        for (uint32_t a = 0; a < 4096; a += 7)
            stopped.Cpu().Debug().SetBreakpoint(a, true);
        plain.Ice().RunPasses(4000);
        uint64_t done = 0;
        int stops = 0;
        while (done < 4000 && !(stopped.Cpu().LastStop() && stopped.Cpu().LastStop().reason ==
                                                                EStopReason::UnknownInstruction)) {
            done += stopped.Ice().RunPasses(4000 - done);
            if (stopped.Cpu().LastStop().reason == EStopReason::Breakpoint) {
                ++stops;
                stopped.Cpu().ClearStop();
            }
        }
        EXPECT_EQ(MachineDigest(stopped.Ice()), MachineDigest(plain.Ice())) << stops << " stops";
    }
}

TEST(Debugger, ABreakpointOnTheVectorStopsWhenTheInterruptComes) {
    // A key interrupt at vector 2: the scan accepts it, the stop comes before the fetch there.
    TestMachine m(BuildImage({{0, {0xC010}}, {2, {0x2BFF}}, {16, {0x0000, 0xC010}}}));
    m.Io().Write(0x35, 0x01);        // key line 0 armed
    m.Sfr().StoreBank0(0x31, 0xFE);  // and low
    m.Sfr().StoreBank0(0x20, 0x14);  // interrupts enabled
    m.Cpu().Debug().SetBreakpoint(2, true);
    m.Ice().RunPasses(10);
    EXPECT_EQ(m.Cpu().LastStop().reason, EStopReason::Breakpoint);
    EXPECT_EQ(m.Sfr().Pc(), 2u);
    EXPECT_EQ(m.Sfr().Read(0x36), 0x01u) << "accepted";
}

TEST(Debugger, WatchpointsStopAfterTheWritingInstruction) {
    struct Case {
        SWatchCell cell;
        uint32_t pcAfter;
        uint32_t value;
    };
    const Case cases[] = {
        {{EWatchSpace::CommonRam, 0x40}, 2, 5},
        {{EWatchSpace::BankedRam, 0x85}, 12, 7},
        {{EWatchSpace::Lcd, 0}, 13, 7},                         // page 0, address 0
        {{EWatchSpace::BankedRam, 64 * 128 + 0xFF}, 10, 0x03},  // the call's low byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.index);
        TestMachine m(kProgram);
        m.Cpu().Debug().SetWatch(c.cell, true);
        m.Ice().RunPasses(100);
        const SStop& stop = m.Cpu().LastStop();
        EXPECT_EQ(stop.reason, EStopReason::Watchpoint);
        EXPECT_EQ(stop.address, c.cell.index);
        EXPECT_EQ(stop.value, c.value);
        EXPECT_EQ(m.Sfr().Pc(), c.pcAfter);
    }
}

TEST(Debugger, RunToAndStepOut) {
    TestMachine m(kProgram);
    m.Cpu().Debug().RunTo(12);
    m.Ice().RunPasses(100);
    EXPECT_EQ(m.Cpu().LastStop().reason, EStopReason::StepDone);
    EXPECT_EQ(m.Sfr().Pc(), 12u);
    EXPECT_FALSE(m.Cpu().Debug().Active()) << "a reached target is gone";
    m.Cpu().ClearStop();
    m.Cpu().Debug().StepOut(int32_t(m.Sfr().Sp()));
    m.Ice().RunPasses(100);
    EXPECT_EQ(m.Cpu().LastStop().reason, EStopReason::StepDone);
    EXPECT_EQ(m.Sfr().Pc(), 3u) << "right after the call";
}

TEST(Debugger, TheThreadPausesOnStopsAndStepsOverAndOut) {
    TestMachine m(kProgram);
    CIce& ice = m.Ice();
    ice.SetBreakpoint(2, true);
    ASSERT_EQ(ice.Start(), 1);
    ASSERT_TRUE(WaitFor([&] { return ice.Status().paused; }));
    SRunStatus status = ice.Status();
    EXPECT_EQ(status.pausedBy.reason, EStopReason::Breakpoint);
    EXPECT_EQ(status.pc, 2u);
    // Over the call: paused at 3 with the subroutine run.
    ice.StepOver();
    ASSERT_TRUE(WaitFor([&] { return ice.Status().paused && ice.Status().pc == 3; }));
    EXPECT_EQ(ice.Status().pausedBy.reason, EStopReason::StepDone);
    EXPECT_EQ(ice.Status().instructions, 7u);
    // A plain step.
    ice.StepInstruction();
    ASSERT_TRUE(WaitFor([&] { return ice.Status().pc == 4; }));
    ice.SetBreakpoint(2, false);
    ice.RunTo(3);
    ASSERT_TRUE(WaitFor([&] {
        return ice.Status().paused && ice.Status().pc == 3 && ice.Status().instructions == 9;
    }));
    ice.Resume();
    ASSERT_TRUE(WaitFor([&] { return ice.Status().instructions > 1000; }));
    ice.Stop();
}

}  // namespace
