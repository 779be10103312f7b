/*
 * Holds the table of named special-function registers in number order, with three lookups over it.
 * Registers hands out the whole table as a span. FindRegister maps a register number to its entry
 * through a 128-slot index, and OwnerName turns an Owner value into a lowercase word. The table is
 * constant data; the index is built on its first use and holds only pointers into that table, so
 * both live for the whole program.
 */
#include "periph/sfr_map.h"

#include <array>
#include <iterator>

namespace sfr {

namespace {

// clang-format off
constexpr RegisterInfo kRegisters[] = {
    {"IND0",     0x00, Owner::Memory, "pointer port 0: the RAM cell PTR0 addresses in bank BSR"},
    {"PTR0",     0x01, Owner::Memory, "pointer 0"},
    {"BSR",      0x02, Owner::Memory, "bank register: bank of direct operands 0x80-0xFF and of pointer 0"},
    {"IND1",     0x03, Owner::Memory, "pointer port 1: the RAM cell PTR1 addresses in bank BANK1"},
    {"PTR1",     0x04, Owner::Memory, "pointer 1 (bit 7 always set)"},
    {"BANK1",    0x05, Owner::Memory, "bank of pointer 1"},
    {"SP",       0x06, Owner::Memory, "stack pointer"},
    {"PCL",      0x07, Owner::Cpu,    "program counter bits 0-7 (a write jumps)"},
    {"PCH",      0x08, Owner::Cpu,    "program counter bits 8-15 (a write jumps)"},
    {"PCU",      0x09, Owner::Cpu,    "program counter bit 16 (bit 0)"},
    {"ACC",      0x0A, Owner::Cpu,    "accumulator A"},
    {"TBLL",     0x0B, Owner::Memory, "table pointer bits 0-7"},
    {"TBLH",     0x0C, Owner::Memory, "table pointer bits 8-15"},
    {"TBLU",     0x0D, Owner::Memory, "table pointer bits 16-23"},
    {"LCDDAT",   0x0E, Owner::Lcd,    "LCD data port: the LCD cell at LCDPAGE, LCDADR"},
    {"STATUS",   0x0F, Owner::Cpu,    "status flags"},
    {"IND2",     0x10, Owner::Memory, "pointer port 2: the RAM cell PTR2 addresses in bank BANK2"},
    {"PTR2",     0x11, Owner::Memory, "pointer 2 (bit 7 always set)"},
    {"BANK2",    0x12, Owner::Memory, "bank of pointer 2"},
    {"SYSCON",   0x20, Owner::Cpu,    "system control: bit 0 clock, bit 1 standby type, bit 2 interrupts, bit 7 register window"},
    {"STEPCON",  0x21, Owner::Memory, "pointer and LCD address auto-step control"},
    {"LCDADR",   0x22, Owner::Lcd,    "LCD address (0-97)"},
    {"LCDPAGE",  0x23, Owner::Lcd,    "LCD page (bits 0-1)"},
    {"TMRFLG",   0x24, Owner::Timers, "timer interrupt flags (bit n: timer n)"},
    {"T0CON",    0x25, Owner::Timers, "timer 0 control"},
    {"T0RLL",    0x26, Owner::Timers, "timer 0 reload, low byte"},
    {"T0RLH",    0x27, Owner::Timers, "timer 0 reload, high byte"},
    {"T1CON",    0x2A, Owner::Timers, "timer 1 control"},
    {"T1RL",     0x2B, Owner::Timers, "timer 1 reload"},
    {"T2CON",    0x2C, Owner::Timers, "timer 2 control"},
    {"T2RL",     0x2D, Owner::Timers, "timer 2 reload"},
    {"DISPCON",  0x2E, Owner::Lcd,    "display and key control"},
    {"DISPMODE", 0x2F, Owner::Lcd,    "display mode: column window and row groups"},
    {"KEYCON",   0x30, Owner::Keys,   "key strobe control"},
    {"PAPIN",    0x31, Owner::Keys,   "port A pins (key strobe lines)"},
    {"PALAT",    0x32, Owner::Keys,   "port A latch"},
    {"PADIR",    0x33, Owner::Keys,   "port A direction (bit set = output)"},
    {"KEYWAKE",  0x34, Owner::Keys,   "key wake-up enable lines"},
    {"KEYARM",   0x35, Owner::Keys,   "key interrupt arm bits"},
    {"KEYFLG",   0x36, Owner::Keys,   "key interrupt flags"},
    {"PBPIN",    0x37, Owner::Keys,   "port B pins (key input lines)"},
    {"PBLAT",    0x38, Owner::Keys,   "port B latch"},
    {"PBDIR",    0x39, Owner::Keys,   "port B direction (bit set = output)"},
    {"PCPIN",    0x3A, Owner::Keys,   "port C pins"},
    {"PCLAT",    0x3B, Owner::Keys,   "port C latch"},
    {"PCDIR",    0x3C, Owner::Keys,   "port C direction (bit set = output)"},
    {"KSTRB0",   0x42, Owner::Keys,   "16-line key strobe outputs, lines 0-7 (not an operand address)"},
    {"KSTRB1",   0x43, Owner::Keys,   "16-line key strobe outputs, lines 8-15 (not an operand address)"},
};
// clang-format on

const std::array<const RegisterInfo*, kSlots>& ByNumber() {
    // A function-local static: the lambda runs once, on the first call, and every later call
    // returns the same array.
    static const auto table = [] {
        // Value-initialised, so each number without a named register, such as 0x13-0x1F, 0x28-0x29
        // or 0x3D-0x41, maps to nullptr.
        std::array<const RegisterInfo*, kSlots> t{};
        // Every number in the table is distinct and below 0x80, so each entry fills its own slot
        // and the index stays inside the array.
        for (const RegisterInfo& r : kRegisters)
            t[r.number] = &r;
        return t;
    }();
    return table;
}

}  // namespace

std::span<const RegisterInfo> Registers() {
    // The span covers the whole static array, all 48 entries, in ascending register number.
    return kRegisters;
}

const RegisterInfo* FindRegister(int number) {
    // A number outside 0-0x7F gives nullptr without touching the index. For example,
    // FindRegister(0x80) is nullptr, while FindRegister(0x31) is the PAPIN entry.
    return number >= 0 && number < kSlots ? ByNumber()[size_t(number)] : nullptr;
}

const char* OwnerName(Owner owner) {
    // The names follow the order of Owner's enumerators, so the enum value indexes them:
    // Owner::Keys, value 4, gives "keys".
    static constexpr const char* kNames[] = {"none", "memory", "cpu", "timers", "keys", "lcd"};
    // A value past the six names, reachable only through a cast, falls back to "none" rather than
    // reading outside the array.
    return size_t(owner) < std::size(kNames) ? kNames[size_t(owner)] : "none";
}

}  // namespace sfr
