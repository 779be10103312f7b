// The special-function registers of the emulated microcontroller: every register number and
// bit the code uses, and one table with each register's name, owner and meaning.
//
// The CPU reaches registers 0x00-0x3F as operand addresses. Registers 0x25-0x3F exist twice:
// SFR 0x20 bit 7 selects which copy an access reaches (the peripherals themselves always use
// the first copy). Registers 0x42 and 0x43 (the 16-line key strobe outputs) are not operand
// addresses; only the key matrix reaches them.
//
// Who owns what (where the side effects of a register live):
//   memory    pointer ports, pointers and banks, stack pointer, table pointer, step control
//   cpu       program counter, accumulator, status, system control
//   timers    timer control and reload registers, timer interrupt flags
//   keys      key strobe control, ports A/B/C, key wake and interrupt registers, 0x2E's strobe
//             switch, the 16-line strobe outputs
//   lcd       LCD data port, address and page, display control and mode
#pragma once

#include <cstdint>
#include <span>

namespace sfr {

// --- register numbers ---
inline constexpr int kInd0 = 0x00;  // pointer port 0
inline constexpr int kPtr0 = 0x01;
inline constexpr int kBsr = 0x02;  // bank register (direct operands and pointer 0)
inline constexpr int kInd1 = 0x03;
inline constexpr int kPtr1 = 0x04;
inline constexpr int kBank1 = 0x05;
inline constexpr int kSp = 0x06;
inline constexpr int kPcl = 0x07, kPch = 0x08, kPcu = 0x09;
inline constexpr int kAcc = 0x0A;
inline constexpr int kTbll = 0x0B, kTblh = 0x0C, kTblu = 0x0D;
inline constexpr int kLcdData = 0x0E;
inline constexpr int kStatus = 0x0F;
inline constexpr int kInd2 = 0x10;
inline constexpr int kPtr2 = 0x11;
inline constexpr int kBank2 = 0x12;
inline constexpr int kSysCon = 0x20;
inline constexpr int kStepCon = 0x21;
inline constexpr int kLcdAddress = 0x22, kLcdPage = 0x23;
inline constexpr int kTimerFlags = 0x24;
inline constexpr int kT0Con = 0x25, kT0ReloadLow = 0x26, kT0ReloadHigh = 0x27;
inline constexpr int kT1Con = 0x2A, kT1Reload = 0x2B;
inline constexpr int kT2Con = 0x2C, kT2Reload = 0x2D;
inline constexpr int kDispCon = 0x2E, kDispMode = 0x2F;
inline constexpr int kKeyCon = 0x30;
inline constexpr int kPortAPins = 0x31, kPortALatch = 0x32, kPortADir = 0x33;
inline constexpr int kKeyWake = 0x34, kKeyArm = 0x35, kKeyFlags = 0x36;
inline constexpr int kPortBPins = 0x37, kPortBLatch = 0x38, kPortBDir = 0x39;
inline constexpr int kPortCPins = 0x3A, kPortCLatch = 0x3B, kPortCDir = 0x3C;
inline constexpr int kStrobeLow = 0x42, kStrobeHigh = 0x43;

// The second copy covers these registers; operand addresses end at kLastOperand.
inline constexpr int kFirstBanked = 0x25, kLastBanked = 0x3F, kLastOperand = 0x3F;
// Slots of the register file (operand registers and the strobe outputs).
inline constexpr int kSlots = 0x80;

// --- bits ---
// SFR 0x0F, the status flags.
inline constexpr uint8_t kFlagC = 0x01, kFlagDC = 0x02, kFlagZ = 0x04, kFlagOV = 0x08;
inline constexpr uint8_t kFlagLE = 0x10, kFlagGE = 0x20, kFlagS6 = 0x40, kFlagS7 = 0x80;
// SFR 0x20, system control.
inline constexpr uint8_t kClockSelect = 0x01;      // 1: main clock, 0: sub clock
inline constexpr uint8_t kStandbySelect = 0x02;    // standby with timer 1 (else halt)
inline constexpr uint8_t kInterruptEnable = 0x04;  // master interrupt enable
inline constexpr uint8_t kBankSelect = 0x80;       // registers 0x25-0x3F in their second copy
// SFR 0x21, pointer and LCD-address auto-step: enable bits and increment bits.
inline constexpr uint8_t kStepPtr0 = 0x01, kStepPtr1 = 0x02, kStepLcd = 0x04, kStepPtr2 = 0x08;
inline constexpr uint8_t kUpPtr0 = 0x10, kUpPtr1 = 0x20, kUpLcd = 0x40, kUpPtr2 = 0x80;
// Timer control registers 0x25, 0x2A, 0x2C.
inline constexpr uint8_t kTimerPrescale = 0x03;     // prescale select
inline constexpr uint8_t kTimerRun = 0x08;          // setting it reloads the counter
inline constexpr uint8_t kTimerIntEnable = 0x10;    // overflow raises the timer interrupt
inline constexpr uint8_t kTimerStandbyWake = 0x80;  // timer 1: an overflow ends standby
// SFR 0x2E, display and key control.
inline constexpr uint8_t kDispDrive = 0x03;    // both clear: display blank
inline constexpr uint8_t kDispOn = 0x20;       // display (and the 16-line strobe) on
inline constexpr uint8_t kDispBlank = 0x40;    // display blanked
inline constexpr uint8_t kDispKeyWake = 0x80;  // key wake-up follows the strobe control
// SFR 0x2F, display mode: column window (bits 7-6) and row-group masks.
inline constexpr uint8_t kModeWindow = 0xC0;
inline constexpr uint8_t kModePage0Low = 0x20, kModePage3High = 0x10, kModePage3Top = 0x08;
inline constexpr uint8_t kModePage2Off = 0x04, kModePage1Off = 0x02, kModePage0Bit0 = 0x01;
// SFR 0x30, key strobe control.
inline constexpr uint8_t kStrobeLine = 0x0F;    // the line driven low by the 16-line strobe
inline constexpr uint8_t kStrobeAllOff = 0x10;  // every line of the 16-line strobe low
inline constexpr uint8_t kStrobeScan = 0x20;
inline constexpr uint8_t kStrobeForce = 0x40;  // all port A lines forced high, all keys armed
inline constexpr uint8_t kStrobeEnable = 0x80;

// The interrupt vectors.
inline constexpr uint32_t kKeyVector = 2, kTimerVector = 8;

// --- the register table ---
enum class Owner : uint8_t { None, Memory, Cpu, Timers, Keys, Lcd };

struct RegisterInfo {
    const char* name;  // the assembler's name of the register
    uint8_t number;
    Owner owner;
    const char* meaning;
};

// Every named register, in number order.
std::span<const RegisterInfo> Registers();
// The entry of a register number, nullptr for an unnamed one.
const RegisterInfo* FindRegister(int number);
const char* OwnerName(Owner owner);

}  // namespace sfr
