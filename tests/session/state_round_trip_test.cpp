// Save and restore of the whole machine: a run saved after N passes and restored into a new
// machine goes on exactly as the run that never stopped, through the bytes of a state file.
#include <gtest/gtest.h>

#include "session/state_file.h"
#include "tests/core/machine_digest.h"
#include "tests/core/random_program.h"
#include "tests/core/test_machine.h"
#include "tests/support/calculator_rig.h"

namespace {

// Runs passes with the program's key schedule from pass `from` to `to`.
void RunKeys(TestMachine& m, const RandomProgram& p, uint64_t from, uint64_t to) {
    size_t next = 0;
    while (next < p.keys.size() && p.keys[next].pass < from)
        ++next;
    for (uint64_t pass = from; pass < to; ++pass) {
        for (; next < p.keys.size() && p.keys[next].pass == pass; ++next) {
            const RandomKeyEvent& k = p.keys[next];
            if (k.press)
                m.Io().PressKey(k.strobeCode, k.inputCode);
            else
                m.Io().ReleaseKey(k.strobeCode & 0xFF, k.inputCode & 0xFF);
        }
        if (!m.Pass()) return;
    }
}

// Through the file format and back.
SStateImage ThroughAFile(CIce& ice) {
    SStateImage saved, back;
    ice.SaveState(saved);
    SStateFileInfo info{kStateFormatVersion, "ZT_K318V", 7, 42}, infoBack;
    std::vector<uint8_t> bytes = EncodeStateFile(saved, info);
    std::string error;
    EXPECT_TRUE(DecodeStateFile(bytes.data(), bytes.size(), back, infoBack, &error)) << error;
    EXPECT_EQ(infoBack.modelCode, "ZT_K318V");
    EXPECT_EQ(infoBack.imageWords, 7u);
    EXPECT_EQ(infoBack.imageDigest, 42u);
    return back;
}

TEST(StateRoundTrip, RandomProgramsGoOnAsIfNeverStopped) {
    constexpr uint64_t kSplit = 3000, kEnd = 9000;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        RandomProgram p = CRandomProgramMaker(seed).Make(kEnd);
        TestMachine straight(p.image, p.bankCount);
        RunKeys(straight, p, 0, kEnd);

        TestMachine first(p.image, p.bankCount);
        RunKeys(first, p, 0, kSplit);
        SStateImage state = ThroughAFile(first.Ice());
        // A new machine of another bank count takes the state's.
        TestMachine second(p.image, p.bankCount == 64 ? 16 : 64);
        std::string error;
        ASSERT_TRUE(second.Ice().LoadState(state, &error)) << error;
        EXPECT_EQ(MachineDigest(second.Ice()), MachineDigest(first.Ice()));
        RunKeys(second, p, kSplit, kEnd);
        EXPECT_EQ(MachineDigest(second.Ice()), MachineDigest(straight.Ice()));
    }
}

// The demo calculator saved in the middle of "1 / 3 =" with the "=" key down, and again in
// standby: restored, it finishes as the calculator that never stopped.
TEST(StateRoundTrip, TheDemoCalculatorMidCalculationAndInStandby) {
    for (bool inStandby : {false, true}) {
        SCOPED_TRACE(inStandby ? "standby" : "mid-calculation");
        CalculatorRig straight(ProductFirmware()), first(ProductFirmware());
        for (CalculatorRig* rig : {&straight, &first})
            ASSERT_TRUE(rig->Keys("1 / 3"));
        if (inStandby) {
            ASSERT_EQ(first.RunState(), CCpu::kStandby);
        } else {
            for (CalculatorRig* rig : {&straight, &first}) {
                rig->Press("=");
                rig->RunPasses(300);  // into the division
            }
        }
        SStateImage state = ThroughAFile(first.Ice());
        CalculatorRig second(ProductFirmware());
        std::string error;
        ASSERT_TRUE(second.Ice().LoadState(state, &error)) << error;
        for (CalculatorRig* rig : {&straight, &second}) {
            if (inStandby) {
                rig->RunPasses(5000);
                ASSERT_TRUE(rig->Keys("="));
            } else {
                rig->RunPasses(20000 - 300);
                rig->Release("=");
                rig->RunUntilIdle();
            }
        }
        EXPECT_EQ(second.Display().text, "0.333333333");
        EXPECT_EQ(MachineDigest(second.Ice()), MachineDigest(straight.Ice()));
    }
}

}  // namespace
