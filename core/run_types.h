// What a machine step, a pass and a run report back, as enums: no 1/0/-1/2 codes.
#pragma once

#include <cstdint>

// One machine cycle (CCpu::Step) or one peripheral tick (CCpu::TickPeripherals).
enum class ECycle : uint8_t {
    Ran,        // a cycle ran; the instruction goes on
    Stop,       // the emulation must stop (an unknown instruction)
    SliceDone,  // the instruction completed, or the CPU is halted or standing by
    Break,      // a breakpoint: the instruction was not fetched
};

// Why the machine stopped.
enum class EStopReason : uint8_t {
    None,
    UnknownInstruction,  // the word at the PC is no instruction; the PC stays on it
    Breakpoint,          // the next fetch is from a breakpoint address
    Watchpoint,          // an instruction wrote a watched cell
    StepDone,            // a step, step over, step out or run-to finished
};

const char* StopReasonName(EStopReason reason);

// A stop and where it happened.
struct SStop {
    EStopReason reason = EStopReason::None;
    uint32_t address = 0;       // the PC (unknown instruction, breakpoint) or the watched cell
    uint16_t word = 0;          // the unknown instruction word
    uint32_t value = 0;         // the value a watched cell was written with
    uint64_t instructions = 0;  // instructions executed when it stopped

    explicit operator bool() const { return reason != EStopReason::None; }
};

// The host wait a machine needs before its next pass.
enum class EWait : uint8_t {
    None,          // run on
    Halt,          // halted: wait for a key, at most kHaltWaitMs, then one pass
    Standby,       // standing by: wait kStandbyWaitMs (a key ends it early), then one pass
    StandbySleep,  // the standby instruction's pause before the halt
};

inline constexpr uint32_t kHaltWaitMs = 5000;
inline constexpr uint32_t kStandbyWaitMs = 20;
inline constexpr uint32_t kStandbySleepMs = 200;

uint32_t WaitMs(EWait wait);
