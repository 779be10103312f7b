// Emulated instructions per second: through the batch path (CIce::RunPasses, the way the
// emulation thread and the runner run the machine) and through the reference path (one
// StepPass per instruction: key scan, run slice, clock and timer ticks, interrupt scan,
// execute, one machine cycle at a time).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/ice.h"

namespace {

void RunPasses(benchmark::State& state, CIce& ice) {
    const bool reference = state.range(0) != 0;
    for (auto _ : state) {
        if (reference)
            for (int i = 0; i < 1000; ++i)
                ice.StepPass();
        else
            ice.RunPasses(1000);
    }
    state.SetLabel(reference ? "reference path" : "batch path");
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
    state.counters["instr/s"] =
        benchmark::Counter(double(state.iterations()) * 1000, benchmark::Counter::kIsRate);
}

// A tight ALU loop: add, xor, increment memory, decimal add, then a page jump back.
void BM_AluLoop(benchmark::State& state) {
    auto ice = MakeMachine({0x1040, 0x0641, 0x1D42, 0x1443, 0x1744, 0xC000});
    RunPasses(state, *ice);
}
BENCHMARK(BM_AluLoop)->Arg(0)->Arg(1);

// The same loop on the batch path with a breakpoint set at an address it never reaches: the
// price of debugging (every instruction looks at the breakpoints and watchpoints).
void BM_AluLoopBreakpointElsewhere(benchmark::State& state) {
    auto ice = MakeMachine({0x1040, 0x0641, 0x1D42, 0x1443, 0x1744, 0xC000});
    ice->Cpu().Debug().SetBreakpoint(0x100, true);
    RunPasses(state, *ice);
}
BENCHMARK(BM_AluLoopBreakpointElsewhere)->Arg(0);

// The same loop with a timer running and interrupts enabled (no request pending).
void BM_AluLoopTimersOn(benchmark::State& state) {
    auto ice = MakeMachine({0x1040, 0x0641, 0x1D42, 0x1443, 0x1744, 0xC000});
    CPeripherals& io = ice->Cpu().Io();
    io.Write(0x26, 0xFF);
    io.Write(0x27, 0xFF);
    io.Write(0x25, 0x08);
    io.sfr.StoreBank0(0x20, io.sfr.Control() | 0x04);
    RunPasses(state, *ice);
}
BENCHMARK(BM_AluLoopTimersOn)->Arg(0)->Arg(1);

// Pointer-port and LCD-port traffic with auto-step, and a key held on the matrix.
void BM_PortsWithKeyHeld(benchmark::State& state) {
    auto ice = MakeMachine({0x2000, 0x2103, 0x210E, 0xC000});
    ice->Cpu().Io().Write(0x21, 0xF7);
    ice->Cpu().Io().PressKey(0x3103, 0x3702);
    RunPasses(state, *ice);
}
BENCHMARK(BM_PortsWithKeyHeld)->Arg(0)->Arg(1);

}  // namespace
