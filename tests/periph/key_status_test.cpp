#include "periph/key_status.h"

#include <gtest/gtest.h>

#include "tests/periph/periph_rig.h"

namespace {

// Seeds for bank-0 registers 0x20, 0x30, 0x31, 0x37 and 0x39, plus one held key. The two After
// fields are the expected port A and port B pins after the scan.
struct PinCase {
    const char* what;
    uint32_t r20, r30, r31, r37, r39;
    int32_t strobeCode, inputCode;
    uint32_t r31After, r37After;
};

TEST(KeyStatus, HeldKeyGivesBothPinsTheLevelOfTheConnection) {
    const PinCase cases[] = {
        {"input pulled high", 0, 0, 0x08, 0x04, 0x00, 0x3103, 0x3702, 0x08, 0x04},
        {"input low pulls the strobe low", 0, 0, 0x08, 0x00, 0x00, 0x3103, 0x3702, 0x00, 0x00},
        {"input lines as outputs read high", 0, 0, 0x00, 0x00, 0xFF, 0x3103, 0x3702, 0x08, 0x04},
        {"one output line: key on it", 0, 0, 0x00, 0x00, 0x04, 0x3103, 0x3702, 0x08, 0x04},
        {"one output line: key off it", 0, 0, 0x08, 0x00, 0x04, 0x3103, 0x3701, 0x00, 0x00},
        {"forced strobes pull inputs low", 0, 0x40, 0x08, 0x04, 0x00, 0x3103, 0x3702, 0x00, 0x00},
        {"bank 1 selected: nothing changes", 0x80, 0, 0x08, 0x00, 0x00, 0x3103, 0x3702, 0x08, 0x00},
        {"not a port A strobe: skipped", 0, 0, 0x08, 0x00, 0x00, 0x3703, 0x3702, 0x08, 0x00},
    };
    for (const PinCase& c : cases) {
        SCOPED_TRACE(c.what);
        PeriphRig rig;
        rig.sfr.StoreBank0(0x30, c.r30);
        rig.sfr.StoreBank0(0x31, c.r31);
        rig.sfr.StoreBank0(0x37, c.r37);
        rig.sfr.StoreBank0(0x39, c.r39);
        rig.sfr.StoreBank0(0x20, c.r20);
        rig.keys.PressKey(c.strobeCode, c.inputCode);
        rig.ScanKeys();
        EXPECT_EQ(rig.sfr.Bank0(0x31), c.r31After);
        EXPECT_EQ(rig.sfr.Bank0(0x37), c.r37After);
    }
}

// Port A pins read 0.6 when high and 0.4 when low; the other key lines read 0.9 or 0.0. A port B
// line set as an output in 0x39 reads 0.9 whatever its pin bit. Once 0x30 bit 6 is set, port B
// inputs and 0x42 read 0.0.
TEST(KeyStatus, PinLevels) {
    PeriphRig rig;
    rig.sfr.StoreBank0(0x31, 0x01);
    rig.sfr.StoreBank0(0x37, 0x01);
    rig.sfr.StoreBank0(0x39, 0x02);
    rig.sfr.StoreBank0(0x42, 0x01);
    EXPECT_DOUBLE_EQ(rig.PinLevel(0x31, 0), 0.6);
    EXPECT_DOUBLE_EQ(rig.PinLevel(0x31, 1), 0.4);
    EXPECT_DOUBLE_EQ(rig.PinLevel(0x37, 0), 0.9);
    EXPECT_DOUBLE_EQ(rig.PinLevel(0x37, 1), 0.9);  // output line
    EXPECT_DOUBLE_EQ(rig.PinLevel(0x37, 2), 0.0);
    EXPECT_DOUBLE_EQ(rig.PinLevel(0x42, 0), 0.9);
    EXPECT_DOUBLE_EQ(rig.PinLevel(0x43, 0), 0.0);
    EXPECT_DOUBLE_EQ(rig.PinLevel(0x3A, 0), 0.0);
    rig.sfr.StoreBank0(0x30, 0x40);
    EXPECT_DOUBLE_EQ(rig.PinLevel(0x37, 0), 0.0);
    EXPECT_DOUBLE_EQ(rig.PinLevel(0x37, 1), 0.9);  // the direction wins
    EXPECT_DOUBLE_EQ(rig.PinLevel(0x42, 0), 0.0);
}

TEST(KeyStatus, KeysOnOneStrobeLineApplyInListOrder) {
    // The first key pulls strobe line 3 low; the second, on a high input, raises it again.
    for (bool lowFirst : {true, false}) {
        PeriphRig rig;
        rig.sfr.StoreBank0(0x31, 0x08);
        rig.sfr.StoreBank0(0x37, 0x20);
        rig.sfr.StoreBank0(0x39, 0x00);
        if (lowFirst) rig.keys.PressKey(0x3103, 0x3702);
        rig.keys.PressKey(0x3103, 0x3705);
        if (!lowFirst) rig.keys.PressKey(0x3103, 0x3702);
        rig.ScanKeys();
        EXPECT_EQ(rig.sfr.Bank0(0x31), lowFirst ? 0x08u : 0x00u);
    }
}

TEST(KeyStatus, ReleaseRemovesTheKeyAndRestoresItsStrobePin) {
    PeriphRig rig;
    rig.sfr.StoreBank0(0x31, 0x08);
    rig.sfr.StoreBank0(0x32, 0x08);  // latch: line 3 high
    rig.sfr.StoreBank0(0x37, 0x00);
    rig.sfr.StoreBank0(0x39, 0x00);
    rig.keys.PressKey(0x3103, 0x3702);
    rig.keys.PressKey(0x3101, 0x3700);
    rig.ScanKeys();
    ASSERT_EQ(rig.sfr.Bank0(0x31), 0x00u);

    rig.io.ReleaseKey(3, 2);
    EXPECT_EQ(rig.keys.HeldCount(), 1);
    EXPECT_EQ(rig.sfr.Bank0(0x31), 0x08u);
    rig.sfr.StoreBank0(0x37, 0x04);  // the input pin is not restored
    rig.ScanKeys();
    EXPECT_EQ(rig.sfr.Bank0(0x31), 0x08u);
    EXPECT_EQ(rig.sfr.Bank0(0x37), 0x04u);
    KeyPair held[2];
    ASSERT_EQ(rig.keys.HeldKeys(held, 2), 1);
    EXPECT_EQ(held[0].strobeCode, 0x3101);

    // No match: nothing changes.
    rig.sfr.StoreBank0(0x31, 0x00);
    rig.io.ReleaseKey(5, 5);
    EXPECT_EQ(rig.keys.HeldCount(), 1);
    EXPECT_EQ(rig.sfr.Bank0(0x31), 0x00u);

    // ClearKeys drops every held key at once.
    rig.keys.ClearKeys();
    EXPECT_EQ(rig.keys.HeldCount(), 0);
}

// Each input here names a register other than the key lines: 0x07, 0x04, 0x25, 0x3A and 0x44. The
// scan must change neither the PC nor any bank-0 register from 0x00 to 0x43, compared with the
// peripherals as they stood before the press.
TEST(KeyStatus, AKeyReachesNoRegisterButTheKeyLines) {
    // Key codes from a damaged key map: inputs on other registers are skipped.
    for (int32_t input : {0x0700, 0x0400, 0x2503, 0x3A00, 0x4400}) {
        PeriphRig rig;
        rig.sfr.StoreBank0(0x31, 0x08);
        rig.sfr.SetPc(0x1234);
        CPeripherals before = rig.io;
        rig.keys.PressKey(0x3103, input);
        rig.ScanKeys();
        EXPECT_EQ(rig.sfr.PcRegisters(), 0x1234u) << std::hex << input;
        for (int r = 0; r < 0x44; ++r)
            EXPECT_EQ(rig.sfr.Bank0(r), before.sfr.Bank0(r)) << std::hex << input << " " << r;
    }
    // The 16-line strobe outputs are key lines too.
    PeriphRig rig;
    // An input on 0x42 bit 0, high here, leaves the strobe high and 0x42 at 0x01.
    rig.sfr.StoreBank0(0x31, 0x08);
    rig.sfr.StoreBank0(0x42, 0x01);
    rig.keys.PressKey(0x3103, 0x4200);
    rig.ScanKeys();
    EXPECT_EQ(rig.sfr.Bank0(0x31), 0x08u);
    EXPECT_EQ(rig.sfr.Bank0(0x42), 0x01u);
}

// Pressing kMaxHeld pairs fills the list, with the strobe line cycling 0 to 7 and the input line
// stepping once every eight presses. One more press returns false, and the count stays at the
// limit. Releasing lines (0, 0), the first pair, makes room again.
TEST(KeyStatus, PressesBeyondTheLimitAreRefused) {
    PeriphRig rig;
    for (int i = 0; i < CKeyStatus::kMaxHeld; ++i)
        EXPECT_TRUE(rig.keys.PressKey(0x3100 + i % 8, 0x3700 + i / 8));
    EXPECT_FALSE(rig.keys.PressKey(0x3100, 0x3700));
    EXPECT_EQ(rig.keys.HeldCount(), CKeyStatus::kMaxHeld);
    rig.io.ReleaseKey(0, 0);
    EXPECT_TRUE(rig.keys.PressKey(0x3100, 0x3700));
}

// RestorePin copies a latch bit from 0x32 into the bank-0 pin even with 0x20 bit 7 set. In 0xF0,
// bit 0 is set from latch 0x0F and bit 7 is cleared, giving 0x71. Restoring a port B bit leaves
// 0x31 alone.
TEST(KeyStatus, RestorePinTakesTheLatchBitIntoBank0) {
    PeriphRig rig;
    rig.sfr.StoreBank0(0x31, 0xF0);
    rig.sfr.StoreBank0(0x32, 0x0F);
    rig.sfr.StoreBank0(0x20, 0x80);
    rig.RestorePin(0x31, 0);
    rig.RestorePin(0x31, 7);
    rig.RestorePin(0x37, 1);
    EXPECT_EQ(rig.sfr.Bank0(0x31), 0x71u);
}

struct StrobeCase {
    uint32_t r2E, r30;
    uint32_t r42, r43;
};

TEST(KeyStatus, RefreshKeyStrobe) {
    const StrobeCase cases[] = {
        {0x00, 0xA9, 0x00, 0x00},  // display control bit 5 off: both outputs 0
        {0x20, 0xA9, 0xFF, 0xFD},  // line 9 low
        {0x20, 0xA0, 0xFE, 0xFF},  // line 0 low
        {0x20, 0xAF, 0xFF, 0x7F},  // line 15 low
        {0x20, 0xB9, 0x00, 0x00},  // bit 4: all low
        {0x20, 0xE9, 0x5A, 0xA5},  // bit 6: unchanged
        {0x20, 0x29, 0x5A, 0xA5},  // bit 7 clear: unchanged
        {0x20, 0x89, 0x5A, 0xA5},  // bit 5 clear: unchanged
    };
    for (const StrobeCase& c : cases) {
        PeriphRig rig;
        rig.sfr.StoreBank0(0x42, 0x5A);
        rig.sfr.StoreBank0(0x43, 0xA5);
        rig.sfr.StoreBank0(0x2E, c.r2E);
        rig.sfr.StoreBank0(0x30, c.r30);
        rig.RefreshKeyStrobe();
        EXPECT_EQ(rig.sfr.Bank0(0x42), c.r42) << std::hex << c.r2E << " " << c.r30;
        EXPECT_EQ(rig.sfr.Bank0(0x43), c.r43) << std::hex << c.r2E << " " << c.r30;
    }
}

// k, m, p, q and r are stored into 0x2E, 0x30, 0x31, 0x32 and 0x34; wake is the expected
// CheckKeyWake result.
struct WakeCase {
    uint32_t k, m, p, q, r;
    int wake;
};

// In these cases a line wakes when its bit is set in 0x34 and its pin in 0x31 is low. With 0x2E
// bit 7 clear, the line also needs 0x30 bit 6 or its latch bit in 0x32. With bit 7 set, it needs
// 0x30 bit 6, or bits 5 and 7 together, whatever the latch holds.
TEST(KeyStatus, CheckKeyWake) {
    const WakeCase cases[] = {
        {0x00, 0x40, 0xFB, 0x00, 0x04, 1},  // forced strobes: an enabled low line
        {0x00, 0x40, 0xFF, 0x00, 0x04, 0},  // ... but the line is high
        {0x00, 0x00, 0xFB, 0x04, 0x04, 1},  // otherwise the latch must drive the line
        {0x00, 0x00, 0xFB, 0x00, 0x04, 0},
        {0x00, 0x00, 0xFB, 0x04, 0x00, 0},  // wake not enabled on the line
        {0x80, 0x40, 0x7F, 0x00, 0x80, 1},  // display bit 7: forced strobes
        {0x80, 0xA0, 0x7F, 0x00, 0x80, 1},  // ... or strobe bits 5 and 7
        {0x80, 0x20, 0x7F, 0xFF, 0x80, 0},  // ... else never
    };
    for (const WakeCase& c : cases) {
        PeriphRig rig;
        rig.sfr.StoreBank0(0x2E, c.k);
        rig.sfr.StoreBank0(0x30, c.m);
        rig.sfr.StoreBank0(0x31, c.p);
        rig.sfr.StoreBank0(0x32, c.q);
        rig.sfr.StoreBank0(0x34, c.r);
        EXPECT_EQ(rig.CheckKeyWake(), c.wake)
            << std::hex << c.k << " " << c.m << " " << c.p << " " << c.q << " " << c.r;
    }
}

}  // namespace
