// The demo firmware on the real emulation thread, with keys tapped the way the window taps
// them: quick taps queue on the thread and each reaches the firmware, also taps that come
// while a restarted calculator is still in its restart pause.
#include <gtest/gtest.h>

#include <thread>

#include "core/key_tap.h"
#include "tests/support/calculator_rig.h"
#include "tests/support/wait_for.h"

namespace {

using namespace std::chrono_literals;

std::string Shown(CIce& ice) {
    uint32_t page0[98] = {}, page1[98] = {};
    ice.GetLcdRow(0, page0);
    ice.GetLcdRow(1, page1);
    return DecodeLcd(page0, page1).text;
}

void Tap(CIce& ice, const char* name) {
    std::optional<KeyPosition> key = KeyByName(name);
    ASSERT_TRUE(key) << name;
    KeyTapCodes codes;
    ASSERT_TRUE(KeyCodesForPosition(key->row, key->col, &codes));
    ice.TapKey(codes);
}

TEST(ThreadedTaps, QuickTapsFromTheStartOfTheRestartPauseAllCount) {
    // Started with the restart pause; the first tap comes at once, during the pause, then
    // one every 30 ms (faster than a tap is held: they queue).
    for (auto firstAfter : {0ms, 250ms}) {
        SCOPED_TRACE(firstAfter.count());
        auto ice = MakeMachine(ProductFirmware());
        ASSERT_EQ(ice->Start(CIce::kRestartPauseMs), 1);
        std::this_thread::sleep_for(firstAfter);
        for (const char* name : {"1", "+", "2", "="}) {
            Tap(*ice, name);
            std::this_thread::sleep_for(30ms);
        }
        EXPECT_TRUE(WaitFor([&] { return Shown(*ice) == "3."; })) << Shown(*ice);
        ice->Stop();
    }
}

}  // namespace
