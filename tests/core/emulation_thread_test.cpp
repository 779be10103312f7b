// The real emulation thread: start, stop, restart, commands, the display snapshot, keys
// pressed by the thread and the host waits. These tests also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "core/key_tap.h"
#include "tests/core/machine_digest.h"
#include "tests/core/test_machine.h"
#include "tests/support/recording_platform.h"
#include "tests/support/wait_for.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<uint16_t> kCountingLoop = BuildImage({{0, {0x1D40, 0xC000}}});
const std::vector<uint16_t> kHaltThenCount = BuildImage({{0, {0x0002, 0x1D40, 0xC001}}});

// Reads a value of the machine on the emulation thread.
template <class Fn>
auto OnThread(CIce& ice, Fn fn) {
    using T = decltype(fn(ice));
    std::mutex m;
    std::optional<T> result;
    ice.Call([&](CIce& machine) {
        T v = fn(machine);
        std::lock_guard<std::mutex> lock(m);
        result = v;
    });
    WaitFor([&] {
        std::lock_guard<std::mutex> lock(m);
        return result.has_value();
    });
    std::lock_guard<std::mutex> lock(m);
    return result.value_or(T{});
}

// Collects the thread's events.
class CEventLog {
public:
    void Attach(CIce& ice) {
        ice.SetEventSink([this](const SEmuEvent& e) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back(e);
        });
    }
    std::vector<SEmuEvent> Events() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    size_t Count(SEmuEvent::Kind kind) const {
        size_t n = 0;
        for (const SEmuEvent& e : Events())
            n += e.kind == kind;
        return n;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<SEmuEvent> m_events;
};

TEST(EmulationThread, StartRunsTheFirmwareAndStopJoinsTheThread) {
    TestMachine m(kCountingLoop);
    CIce& ice = m.Ice();
    ASSERT_EQ(ice.Start(), 1);
    EXPECT_TRUE(ice.ThreadRunning());
    EXPECT_EQ(ice.StepPass(), EPass::Busy);  // no stepping beside the thread
    EXPECT_EQ(ice.Init(), 0);
    ASSERT_TRUE(WaitFor([&] { return ice.Status().passes > 1000; }));
    EXPECT_EQ(ice.Start(), 0);  // a second start starts no second thread
    ice.Stop();
    EXPECT_FALSE(ice.ThreadRunning());
    EXPECT_FALSE(ice.Status().threadRunning);
    EXPECT_EQ(ice.Initialised(), 0);
    uint64_t passes = ice.Passes();
    EXPECT_EQ(m.Cpu().CommonRam(0), ((passes + 1) / 2) & 0xFF);  // every other pass counts
    EXPECT_EQ(m.Cpu().Instructions(), passes);
    ice.Stop();  // stopping a stopped emulator is harmless
    EXPECT_EQ(ice.StepPass(), EPass::Ran);
}

TEST(EmulationThread, StopEndsTheHostWaitsAtOnce) {
    // Halted with nothing to wake it: the thread waits 5 s per pass. The standby
    // instruction's pause comes first (200 ms). Stop must not wait out either.
    for (bool pauseFirst : {true, false}) {
        SCOPED_TRACE(pauseFirst ? "during the standby instruction's pause"
                                : "during the halt wait");
        TestMachine m(kHaltThenCount);
        CIce& ice = m.Ice();
        ASSERT_EQ(ice.Start(), 1);
        ASSERT_TRUE(WaitFor([&] { return ice.Status().runState == CCpu::kHalted; }));
        if (!pauseFirst) std::this_thread::sleep_for(std::chrono::milliseconds(250));
        auto start = Clock::now();
        ice.Stop();
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(50));
    }
}

TEST(EmulationThread, RestartWhileHaltedStartsAgainWithThePause) {
    TestMachine m(kHaltThenCount);
    CIce& ice = m.Ice();
    ASSERT_EQ(ice.Start(), 1);
    ASSERT_TRUE(WaitFor([&] { return ice.Status().runState == CCpu::kHalted; }));
    auto start = Clock::now();
    EXPECT_EQ(ice.Restart(kHaltThenCount.data(), kHaltThenCount.size()), 1);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));  // the pause is the thread's
    EXPECT_EQ(ice.Initialised(), 1);
    EXPECT_EQ(ice.Status().passes, 0u);
    ASSERT_TRUE(WaitFor(
        [&] { return ice.Status().runState == CCpu::kHalted && ice.Status().passes >= 1; }));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(CIce::kRestartPauseMs));
    ice.Stop();
}

TEST(EmulationThread, UnknownInstructionStopsTheMachineUntilTheNextRestart) {
    const std::vector<uint16_t> image = BuildImage({{0, {0x0000, 0x0003}}});
    TestMachine m(image);
    CIce& ice = m.Ice();
    CEventLog log;
    log.Attach(ice);
    ASSERT_EQ(ice.Start(), 1);
    ASSERT_TRUE(WaitFor([&] { return bool(ice.Status().stop); }));
    SRunStatus status = ice.Status();
    EXPECT_EQ(status.stop.reason, EStopReason::UnknownInstruction);
    EXPECT_EQ(status.stop.word, 0x0003);
    EXPECT_EQ(status.stop.address, 1u);
    EXPECT_EQ(status.stop.instructions, 1u);
    EXPECT_TRUE(status.threadRunning);            // the thread waits for a restart
    EXPECT_TRUE(TestPlatform().Texts().empty());  // the core shows no message itself
    ice.PostRestart(image);
    ASSERT_TRUE(WaitFor([&] { return log.Count(SEmuEvent::Kind::Stopped) == 2; }));
    EXPECT_EQ(log.Count(SEmuEvent::Kind::Restarted), 1u);
    ice.Stop();
    EXPECT_EQ(m.Sfr().Pc(), 1u);
}

TEST(EmulationThread, DeletingARunningEmulatorStopsItFirst) {
    auto ice = MakeMachine(kCountingLoop);
    ASSERT_EQ(ice->Start(), 1);
    ASSERT_TRUE(WaitFor([&] { return ice->Status().passes > 100; }));
    ice.reset();
}

TEST(EmulationThread, DisplayReadsWhileTheFirmwareWritesTheLcd) {
    // A loop that writes a rising value through the LCD data port, address stepping up.
    const std::vector<uint16_t> image = BuildImage({{0, {0x1C0A, 0x210E, 0xC000}}});
    TestMachine m(image);
    m.Io().Write(0x2E, 0x21);
    m.Io().Write(0x21, 0x44);
    CIce& ice = m.Ice();
    ASSERT_EQ(ice.Start(), 1);
    uint32_t row[CLCDRam::kColumns];
    bool lit = false;
    uint64_t seq = 0;
    ASSERT_TRUE(WaitFor([&] {
        for (int page = 0; page < 4; ++page) {
            ice.GetLcdRow(page, row);
            for (uint32_t v : row)
                lit = lit || v != 0;
        }
        SDisplaySnapshot snapshot;
        seq = ice.ReadDisplay(snapshot);
        return lit && seq >= 1 && ice.Status().passes > 10000;
    }));
    ice.Stop();
}

TEST(EmulationThread, TappedKeyWakesAHaltedFirmwareAndIsHeldUntilSeen) {
    TestMachine m(kHaltThenCount);
    m.Io().Write(0x32, 0xFF);  // strobe latch high
    m.Io().Write(0x34, 0xFF);  // every strobe line may wake
    m.Io().Write(0x39, 0x00);  // input lines are inputs, all low
    m.Io().Write(0x37, 0x00);
    CIce& ice = m.Ice();
    ASSERT_EQ(ice.Start(), 1);
    ASSERT_TRUE(WaitFor([&] { return ice.Status().runState == CCpu::kHalted; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // into the 5 s halt wait
    KeyTapCodes key;
    ASSERT_TRUE(KeyCodesForPosition(3, 2, &key));  // strobe line 3, input line 2
    auto start = Clock::now();
    ice.TapKey(key);
    ASSERT_TRUE(WaitFor([&] { return ice.Status().runState != CCpu::kHalted; }));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
    // Released after the hold, and the strobe pin is back at its latch value.
    ASSERT_TRUE(WaitFor(
        [&] { return OnThread(ice, [](CIce& i) { return i.Cpu().Keys().HeldCount(); }) == 0; }));
    EXPECT_GE(Clock::now() - start, std::chrono::microseconds(CKeySchedule::kHoldUs));
    ice.Stop();
    EXPECT_GT(m.Cpu().Instructions(), 2u) << "the firmware ran on past its halt";
    EXPECT_EQ(m.Sfr().Read(0x31), 0xFFu);
}

TEST(EmulationThread, StandbyWaitsInHostTimeUntilTimer1WakesTheMachine) {
    // Timer 1 with reload 6 wakes the standby after a few 20 ms passes; then the firmware
    // halts for good. The thread waits once for all those passes and runs them when due.
    const std::vector<uint16_t> image =
        BuildImage({{0, {0x4E06, 0x212B, 0x4E88, 0x212A, 0x7120, 0x0002, 0x6920, 0x0002, 0xC007}}});
    TestMachine reference(image);
    uint64_t standbyPasses = 0;
    while (reference.Cpu().RunState() != CCpu::kHalted) {
        reference.Pass();
        standbyPasses += reference.Cpu().RunState() == CCpu::kStandby;
    }
    ASSERT_GT(standbyPasses, 4u);
    TestMachine m(image);
    CIce& ice = m.Ice();
    auto start = Clock::now();
    ASSERT_EQ(ice.Start(), 1);
    ASSERT_TRUE(WaitFor([&] { return ice.Status().runState == CCpu::kHalted; }));
    auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(20 * (standbyPasses - 1)));
    EXPECT_LT(took, std::chrono::milliseconds(20 * standbyPasses + 300));
    ice.Stop();
    EXPECT_EQ(MachineDigest(ice), MachineDigest(reference.Ice()));
}

TEST(EmulationThread, PauseStepAndResume) {
    TestMachine m(kCountingLoop);
    CIce& ice = m.Ice();
    CEventLog log;
    log.Attach(ice);
    ASSERT_EQ(ice.Start(), 1);
    ice.Pause();
    ASSERT_TRUE(WaitFor([&] { return ice.Status().paused; }));
    uint64_t passes = ice.Status().passes;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ice.Status().passes, passes);
    ice.StepInstruction();
    ASSERT_TRUE(WaitFor([&] { return ice.Status().passes == passes + 1; }));
    EXPECT_TRUE(ice.Status().paused);
    ASSERT_TRUE(WaitFor([&] {
        auto events = log.Events();
        return !events.empty() && events.back().stop.reason == EStopReason::StepDone;
    }));
    ice.Resume();
    ASSERT_TRUE(WaitFor([&] { return ice.Status().passes > passes + 1000; }));
    EXPECT_FALSE(ice.Status().paused);
    ice.Stop();
}

TEST(EmulationThread, SaveAndLoadThroughTheThread) {
    TestMachine m(kCountingLoop);
    CIce& ice = m.Ice();
    ASSERT_EQ(ice.Start(), 1);
    ice.Pause();
    ASSERT_TRUE(WaitFor([&] { return ice.Status().paused; }));
    SStateImage saved;
    uint64_t savedPasses = OnThread(ice, [&](CIce& machine) {
        machine.SaveState(saved);
        return machine.Passes();
    });
    ice.Resume();
    ASSERT_TRUE(WaitFor([&] { return ice.Status().passes > savedPasses + 1000; }));
    bool loaded = OnThread(ice, [&](CIce& machine) { return machine.LoadState(saved, nullptr); });
    EXPECT_TRUE(loaded);
    ice.Pause();
    ASSERT_TRUE(WaitFor([&] { return ice.Status().paused; }));
    ice.Stop();
    // Loaded, then run on until the pause took effect.
    EXPECT_GE(ice.Passes(), savedPasses);
    EXPECT_LT(ice.Passes(), savedPasses + 1000000);
    std::string error;
    EXPECT_TRUE(ice.LoadState(saved, &error)) << error;
    EXPECT_EQ(ice.Passes(), savedPasses);
}

}  // namespace
