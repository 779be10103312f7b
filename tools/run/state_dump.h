// The machine-state dump of orvane-run (--dump-state): one JSON object, integers only, the
// same bytes for the same state.
//
// It holds one object per section of the machine's state, with the fields each component
// lists for save and load (the sections and fields of a saved state; docs/runner.md lists
// them): ice, cpu, memory, registers, lcd, timer0, timer1, timer2, clock, keys. After them
// come three values worked out from the state:
//   pc        the program counter (17 bits)
//   lcd_rows  4 lists of 98: the display read of each page (display control applied)
//   stopped   null, or {"reason", "word", "address"} of the stop that ended the run
#pragma once

#include <string>

class CIce;
struct RunOutcome;

std::string StateDumpJson(CIce& ice, const RunOutcome& outcome);
