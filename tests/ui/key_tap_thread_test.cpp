// Key taps from the panel on the GUI thread while the emulation thread runs a firmware that
// halts and stands by between keys. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "core/ice.h"
#include "tests/support/data_fixtures.h"
#include "tests/support/wait_for.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/ui_fixtures.h"
#include "ui/calc_panel.h"
#include "ui/emulator_control.h"

namespace {

CBuf ReadImage(const char* path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
    return CBuf(int(bytes.size()), 1, bytes.data(), 1);
}

// Common RAM 0x40 of tap_counter.s.
constexpr int kTapCountCell = 0;

uint32_t TapCount(CIce& ice) {
    std::atomic<uint32_t> count{UINT32_MAX};
    ice.Call([&](CIce& machine) { count = machine.Cpu().CommonRam(kTapCountCell); });
    WaitFor([&] { return count.load() != UINT32_MAX; });
    return count.load();
}

TEST(KeyTapThread, FiftyQuickTapsAllReachTheFirmwareAndNoneWaitsForTheThread) {
    SQtApplicationInUse app;
    CBuf image = ReadImage(ORVANE_TAP_COUNTER_IMAGE);
    ASSERT_GT(image.TotalBytes(), 0);
    CEmulatorControl emulator;
    emulator.Create();
    ASSERT_EQ(emulator.Restart(image), 1);
    CIce& ice = *emulator.Ice();
    ASSERT_TRUE(WaitFor([&] { return ice.Status().runState == CCpu::kHalted; }));

    CTempDir dir;
    ASSERT_TRUE(WriteTestPanel(dir.Path("p.CalPnl")));
    CCalcPanel panel;
    ASSERT_EQ(panel.LoadPanelFile(dir.Path("p.CalPnl")), 1);
    QObject::connect(&panel, &CCalcPanel::keyTapRequested,
                     [&](int row, int col) { emulator.Tap(row, col); });
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    // The firmware halts (after the stby instruction's 200 ms pause) and stands by in
    // turns; every tap must reach it once, however quickly the taps come, and no click may
    // wait for the emulation thread: the taps queue. The thread is held inside a command
    // while the panel is clicked; a click that waited for it would only return once the
    // watchdog lets the thread go.
    std::promise<void> hold;
    std::shared_future<void> held = hold.get_future().share();
    std::atomic<bool> released{false};
    std::once_flag releaseOnce;
    auto release = [&] {
        std::call_once(releaseOnce, [&] {
            released = true;
            hold.set_value();
        });
    };
    ice.Call([held](CIce&) { held.wait(); });
    std::thread watchdog([&, held] {
        if (held.wait_for(std::chrono::seconds(20)) != std::future_status::ready) release();
    });
    const QPoint keys[] = {kKey5, kKeySin, kKeyOn, kKeyAc};
    constexpr int kTaps = 50;
    for (int i = 0; i < kTaps; ++i)
        QTest::mouseClick(&panel, Qt::LeftButton, {}, keys[i % 4]);
    EXPECT_FALSE(released.load()) << "a click waited for the emulation thread";
    release();
    watchdog.join();
    bool counted = WaitFor([&] { return TapCount(ice) == kTaps; }, std::chrono::seconds(30));
    EXPECT_TRUE(counted) << "counted " << TapCount(ice);
    emulator.Destroy();
}

}  // namespace
