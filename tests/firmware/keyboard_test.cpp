// The firmware's key handling: debounce, holding, and every key of the panel reaching its
// function.
#include <gtest/gtest.h>

#include "tests/support/calculator_rig.h"

namespace {

// A 500'000 hold still enters one 7. The second tap then shows 77, which proves the long hold did
// not repeat the key.
TEST(Keyboard, AKeyHeldLongCountsOnce) {
    CalculatorRig rig(ProductFirmware());
    ASSERT_TRUE(rig.Tap("7", 500'000));
    EXPECT_EQ(rig.Display().text, "7.");
    // The firmware stays awake while the key is down and sleeps once it is up.
    EXPECT_EQ(rig.RunState(), CCpu::kStandby);
    ASSERT_TRUE(rig.Tap("7"));
    EXPECT_EQ(rig.Display().text, "77.");
}

// A press held for 30 falls short of the debounce and is dropped, while a default tap right after
// it is taken.
TEST(Keyboard, APressShorterThanTheDebounceIsIgnored) {
    CalculatorRig rig(ProductFirmware());
    ASSERT_TRUE(rig.Tap("7", 30));
    EXPECT_EQ(rig.Display().text, "0.");
    ASSERT_TRUE(rig.Tap("7"));
    EXPECT_EQ(rig.Display().text, "7.");
}

TEST(Keyboard, ContactBounceOnPressAndReleaseCountsOnce) {
    CalculatorRig rig(ProductFirmware());
    // Three 40-pass flickers come before the steady press and three more come after it, yet
    // together they must enter a single 4.
    for (int bounce = 0; bounce < 3; ++bounce) {
        rig.Press("4");
        rig.RunPasses(40);
        rig.Release("4");
        rig.RunPasses(40);
    }
    rig.Press("4");
    // These 20'000 passes give the steady press time to get past the debounce.
    rig.RunPasses(20'000);
    for (int bounce = 0; bounce < 3; ++bounce) {
        rig.Release("4");
        rig.RunPasses(40);
        rig.Press("4");
        rig.RunPasses(40);
    }
    rig.Release("4");
    ASSERT_TRUE(rig.RunUntilIdle());
    EXPECT_EQ(rig.Display().text, "4.");
}

// The second key goes down while the first is still held and is released last, yet only the first
// key's digit reaches the display.
TEST(Keyboard, ASecondKeyPressedWhileTheFirstIsHeldIsNotTaken) {
    CalculatorRig rig(ProductFirmware());
    rig.Press("1");
    rig.RunPasses(5'000);
    rig.Press("2");
    rig.RunPasses(5'000);
    rig.Release("1");
    rig.RunPasses(5'000);
    rig.Release("2");
    ASSERT_TRUE(rig.RunUntilIdle());
    EXPECT_EQ(rig.Display().text, "1.");
}

TEST(Keyboard, EveryKeyReachesItsFunction) {
    struct Case {
        const char* keys;
        const char* text;
        const char* annunciators;
    };
    // Each line fails when one key is read at the wrong place of the matrix.
    static constexpr Case kCases[] = {
        {"1 2 3 4 5 6 7 8 9 0", "1234567890.", ""},
        {"9 . 5 +/-", "-9.5", ""},
        {"8 + 1 =", "9.", ""},
        {"8 - 1 =", "7.", ""},
        {"8 x 2 =", "16.", ""},
        {"8 / 2 =", "4.", ""},
        {"4 0 %", "0.4", ""},
        {"4 9 SQRT", "7.", ""},
        {"6 M+ 1 M- C MR", "5.", "M"},
        {"6 M+ MC", "6.", ""},
        {"6 + 1 C AC =", "0.", ""},
        {"6 + 1 ON =", "0.", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.keys);
        // A fresh rig for each case keeps one case's entry and memory from carrying into the next.
        CalculatorRig rig(ProductFirmware());
        ASSERT_TRUE(rig.Keys(c.keys));
        EXPECT_EQ(rig.Display().text, c.text);
        EXPECT_EQ(rig.Display().annunciators, c.annunciators);
    }
}

}  // namespace
