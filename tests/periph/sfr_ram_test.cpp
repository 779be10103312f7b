/*
 * Tests the special-function register file through the peripherals' Write, OperandWrite and
 * SetBit, whose stores change other registers or timers as well. StoreBank0 and Store seed
 * registers before the operation under test. The tests cover four areas: banking of 0x25 to 0x3F
 * by 0x20 bit 7, clamped and forced bits, timer reloads on the run bit, and port pin updates. They
 * also cover power-on and emulator reset values and the multi-byte views of the PC, table pointer
 * and status.
 */
#include "periph/sfr_ram.h"

#include <gtest/gtest.h>

#include "tests/periph/periph_rig.h"

namespace {

// 0x20 bit 7 chooses which copy of 0x25 to 0x3F that Read and Write reach, while 0x24 and below
// have one copy. So bank 0 keeps 0x01 at 0x25 while bank 1 takes 0x02 and 0x44.
TEST(SfrRam, BankBitSelectsTheUpperCopyOfRegisters25To3F) {
    PeriphRig rig;
    CSFRRam& sfr = rig.sfr;
    rig.io.Write(0x25, 0x01);
    rig.io.Write(0x20, 0x80);
    rig.io.Write(0x25, 0x02);
    rig.io.Write(0x3F, 0x44);
    rig.io.Write(0x24, 0x07);  // below the banked range
    EXPECT_EQ(sfr.Read(0x25), 0x02u);
    EXPECT_EQ(sfr.Bank0(0x25), 0x01u);
    EXPECT_EQ(sfr.Bank1(0x3F), 0x44u);
    rig.io.Write(0x20, 0x00);  // SFR 0x20 itself is never banked
    EXPECT_EQ(sfr.Read(0x25), 0x01u);
    EXPECT_EQ(sfr.Read(0x3F), 0x33u);  // power-on value of bank 0
    EXPECT_EQ(sfr.Read(0x24), 0x07u);
}

// Registers 0x02, 0x05 and 0x12 reduce a value above the bank count modulo that count, and keep a
// value equal to it. With 64, 0x50 (80) becomes 0x10 and 0x40 stays; with 16, 0x11 becomes 0x01.
TEST(SfrRam, BankRegistersClampToTheBankCount) {
    struct Case {
        int32_t bankCount;
        int reg;
        uint32_t written, stored;
    };
    const Case cases[] = {
        {64, 0x02, 0x50, 0x10},  {64, 0x02, 0x40, 0x40}, {64, 0x05, 0x41, 0x01},
        {64, 0x12, 0x3F, 0x3F},  {16, 0x02, 0x11, 0x01}, {16, 0x12, 0x10, 0x10},
        {64, 0x02, 0x1FF, 0x3F},  // only the low byte counts
    };
    for (const Case& c : cases) {
        PeriphRig rig;
        // bankCount is a reference to the peripherals' own field, so setting it here changes what
        // Write clamps to.
        rig.bankCount = c.bankCount;
        rig.io.Write(c.reg, c.written);
        EXPECT_EQ(rig.sfr.Read(c.reg), c.stored) << std::hex << c.reg << " " << c.written;
    }
}

// Writes to 0x04 and 0x11 OR in 0x80, so 0x12 reads back as 0x92.
TEST(SfrRam, PointerRegistersAlwaysHoldBit7) {
    PeriphRig rig;
    rig.io.Write(0x04, 0x00);
    rig.io.Write(0x11, 0x12);
    rig.io.Write(0x01, 0x00);  // pointer 0 is not forced
    EXPECT_EQ(rig.sfr.Read(0x04), 0x80u);
    EXPECT_EQ(rig.sfr.Read(0x11), 0x92u);
    EXPECT_EQ(rig.sfr.Read(0x01), 0x00u);
}

// 0x08 in a timer control register is the run bit. Setting it on a stopped timer loads the counter
// from its reload registers: 0x26 = 0x34 as the low byte and 0x27 = 0x12 as the high byte give
// 0x1234.
TEST(SfrRam, SettingTheRunBitReloadsAStoppedTimerOnce) {
    PeriphRig rig;
    rig.io.Write(0x26, 0x34);
    rig.io.Write(0x27, 0x12);
    rig.io.Write(0x25, 0x08);
    EXPECT_EQ(rig.timer0.Counter(), 0x1234);
    rig.io.Write(0x26, 0x99);
    rig.io.Write(0x25, 0x08);  // already running: no reload
    EXPECT_EQ(rig.timer0.Counter(), 0x1234);
    rig.io.Write(0x2B, 0x05);
    rig.io.Write(0x2A, 0x0B);
    EXPECT_EQ(rig.timer1.Counter(), 5);
    // A store into the bank-1 copy still tests the bank-0 run bit.
    rig.io.Write(0x2D, 0x07);
    rig.io.Write(0x20, 0x80);
    rig.io.Write(0x2C, 0x08);
    EXPECT_EQ(rig.timer2.Counter(), 7);
    EXPECT_EQ(rig.sfr.Bank0(0x2C), 0u);
}

// The result of SetBit obeys Write's rules: 0xF0 becomes 0xF1 and then 0x71, and 0x04 keeps its
// forced bit 7.
TEST(SfrRam, SetBitChangesOneBitThroughWrite) {
    PeriphRig rig;
    rig.io.Write(0x3A, 0xF0);
    rig.io.SetBit(0x3A, 0, 1);
    rig.io.SetBit(0x3A, 7, 0);
    EXPECT_EQ(rig.sfr.Read(0x3A), 0x71u);
    rig.io.SetBit(0x04, 7, 0);  // the forced bit stays
    EXPECT_EQ(rig.sfr.Read(0x04), 0x80u);
}

// Seeds for 0x20, 0x30, 0x35 and port A: pins 0x31, latch 0x32 and direction 0x33. One
// OperandWrite of value to reg follows, and pinsAfter and arm35After give the expected results.
struct PortCase {
    const char* what;
    uint32_t control20, strobe30, arm35, pins, latch, dir;
    int reg;
    uint32_t value;
    uint32_t pinsAfter, arm35After;
};

// A set direction bit makes a line an output that shows its latch bit. Direction 0x03 with latch
// 0x0F turns pins 0xF0 into 0xF3. A new direction of 0xF0 with latch 0xA0 turns 0x0F into 0xAF.
// With 0x30 bit 6 set and 0x35 clear, a latch write raises every pin and sets 0x35 to 0xFF;
// writing 0x30 with bit 6 set does the same.
TEST(SfrRam, OperandWritesOfPortRegistersDriveThePins) {
    const PortCase cases[] = {
        {"latch drives the output lines", 0, 0, 0, 0xF0, 0x00, 0x03, 0x32, 0x0F, 0xF3, 0},
        {"direction takes the latch on new outputs", 0, 0, 0, 0x0F, 0xA0, 0x00, 0x33, 0xF0, 0xAF,
         0},
        {"bank 1 selected: pins untouched", 0x80, 0, 0, 0xF0, 0x00, 0x03, 0x32, 0x0F, 0xF0, 0},
        {"forced strobes: latch raises every pin", 0, 0x40, 0, 0x00, 0x00, 0x00, 0x32, 0x00, 0xFF,
         0xFF},
        {"forced strobes, line 0 armed: no raise", 0, 0x40, 0x01, 0x00, 0x00, 0x00, 0x32, 0x00,
         0x00, 0x01},
        {"strobe control bit 6 raises every pin", 0, 0, 0, 0x00, 0x00, 0x00, 0x30, 0x40, 0xFF,
         0xFF},
        {"strobe control without bit 6", 0, 0, 0, 0x00, 0x00, 0x00, 0x30, 0xBF, 0x00, 0},
    };
    for (const PortCase& c : cases) {
        PeriphRig rig;
        CSFRRam& sfr = rig.sfr;
        sfr.Store(0x20, c.control20);
        sfr.Store(0x30, c.strobe30);
        sfr.Store(0x35, c.arm35);
        sfr.Store(0x31, c.pins);
        sfr.Store(0x32, c.latch);
        sfr.Store(0x33, c.dir);
        rig.io.OperandWrite(c.reg, c.value);
        EXPECT_EQ(sfr.Read(0x31), c.pinsAfter) << c.what;
        EXPECT_EQ(sfr.Read(0x35), c.arm35After) << c.what;
        // Besides the pin effects, the written register itself keeps the value written.
        EXPECT_EQ(sfr.Read(c.reg), c.value) << c.what;
    }
}

// Port B uses 0x38 as latch and 0x39 as direction for pins 0x37. Port C uses 0x3C as direction for
// pins 0x3A. Direction 0x0F followed by latch 0xFF leaves 0x37 at 0x0F, because the upper lines
// are inputs.
TEST(SfrRam, PortsBAndCFollowTheirOwnLatchAndDirection) {
    PeriphRig rig;
    CSFRRam& sfr = rig.sfr;
    sfr.Store(0x37, 0x00);
    rig.io.OperandWrite(0x39, 0x0F);  // low four lines output, latch 0
    rig.io.OperandWrite(0x38, 0xFF);
    EXPECT_EQ(sfr.Read(0x37), 0x0Fu);
    sfr.Store(0x3A, 0xFF);
    rig.io.OperandWrite(0x3C, 0xF0);
    EXPECT_EQ(sfr.Read(0x3A), 0x0Fu);  // latch 0 on the new outputs
    EXPECT_EQ(sfr.Read(0x31), 0x00u);  // port A untouched
}

// A write to 0x2E clears both 16-line strobe outputs when bit 5 is clear and leaves them when it
// is set; 0x2E itself stores the value.
TEST(SfrRam, DisplayControlWithoutBit5ClearsTheKeyStrobeOutputs) {
    PeriphRig rig;
    rig.sfr.StoreBank0(0x42, 0x12);
    rig.sfr.StoreBank0(0x43, 0x34);
    rig.io.OperandWrite(0x2E, 0x20);
    EXPECT_EQ(rig.sfr.Bank0(0x42), 0x12u);
    rig.io.OperandWrite(0x2E, 0x01);
    EXPECT_EQ(rig.sfr.Bank0(0x42), 0u);
    EXPECT_EQ(rig.sfr.Bank0(0x43), 0u);
    EXPECT_EQ(rig.sfr.Read(0x2E), 0x01u);
}

// Every register from 0x00 to 0x3F is filled with 0x5A first, so each listed value must come from
// ResetRegisters; 0x42 keeps what was stored in it.
TEST(SfrRam, PowerOnValues) {
    PeriphRig rig;
    CSFRRam& sfr = rig.sfr;
    for (int r = 0; r < 0x40; ++r)
        sfr.StoreBank0(r, 0x5A);
    sfr.StoreBank0(0x42, 0x77);
    rig.io.ResetRegisters();
    const uint8_t expected[][2] = {{0x04, 0x80}, {0x11, 0x80}, {0x21, 0xF0}, {0x33, 0xFF},
                                   {0x39, 0xFF}, {0x3C, 0xFF}, {0x3F, 0x33}, {0x0A, 0x00},
                                   {0x2E, 0x00}, {0x31, 0x00}};
    for (const auto& rv : expected)
        EXPECT_EQ(sfr.Bank0(rv[0]), rv[1]) << std::hex << int(rv[0]);
    EXPECT_EQ(sfr.Bank0(0x42), 0x77u);
}

// Bit 9 (0x200) of program word 12 makes 0x20 read 0x11; otherwise it reads 0x10. 0xFDFF has every
// bit but bit 9 set and so gives 0x10. The reset also zeroes a PC of 0x1ABCD and sets 0x0F, 0x31
// and 0x30.
TEST(SfrRam, EmulatorResetTakesClockSelectFromProgramWord12) {
    for (uint16_t word12 : {uint16_t(0x0200), uint16_t(0xFDFF)}) {
        PeriphRig rig;
        rig.sfr.SetPc(0x1ABCD);
        rig.io.ApplyEmulatorReset(word12);
        EXPECT_EQ(rig.sfr.Read(0x20), (word12 & 0x200) ? 0x11u : 0x10u);
        EXPECT_EQ(rig.sfr.Pc(), 0u);
        EXPECT_EQ(rig.sfr.Read(0x0F), 0xC0u);
        EXPECT_EQ(rig.sfr.Read(0x31), 0xFFu);
        EXPECT_EQ(rig.sfr.Read(0x30), 0x20u);
    }
}

// The 0x31 fill goes to the bank that 0x20 selects on entry. So with bit 7 set, bank 1 gets 0xFF
// while bank 0 keeps 0x00, and 0x20 ends as 0x10.
TEST(SfrRam, EmulatorResetWithBankBitSetFillsBank1) {
    PeriphRig rig;
    rig.sfr.StoreBank0(0x20, 0x80);
    rig.sfr.StoreBank0(0x31, 0x00);
    rig.io.ApplyEmulatorReset(0);
    EXPECT_EQ(rig.sfr.Bank1(0x31), 0xFFu);
    EXPECT_EQ(rig.sfr.Bank0(0x31), 0x00u);
    EXPECT_EQ(rig.sfr.Read(0x20), 0x10u);
}

// 0x09 holds the PC bits from 16 up. The table pointer is 24 bits, with its top byte in 0x0D.
// SetStatusBits replaces only the bits under the mask: 0xC0 with mask 0x05 and value 0xFF gives
// 0xC5, and mask 0x80 with value 0 then gives 0x45.
TEST(SfrRam, RegisterViews) {
    PeriphRig rig;
    CSFRRam& sfr = rig.sfr;
    sfr.SetPc(0x1FFFF);
    EXPECT_EQ(sfr.Bank0(0x09), 0x01u);
    sfr.SetPc(0x3ABCD);  // bits 16-23 are stored, only bit 16 is read back
    EXPECT_EQ(sfr.Bank0(0x09), 0x03u);
    EXPECT_EQ(sfr.Pc(), 0x1ABCDu);
    sfr.SetTablePointer(0xABCDEF);
    EXPECT_EQ(sfr.Bank0(0x0D), 0xABu);
    EXPECT_EQ(sfr.TablePointer(), 0xABCDEFu);
    sfr.StoreBank0(0x0F, 0xC0);
    sfr.SetStatusBits(0x05, 0xFF);
    EXPECT_EQ(sfr.Status(), 0xC5u);
    sfr.SetStatusBits(0x80, 0);
    EXPECT_EQ(sfr.Status(), 0x45u);
}

}  // namespace
