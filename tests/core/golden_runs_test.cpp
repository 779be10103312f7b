// Whole-machine regression: random programs (tests/core/random_program.h) run with their key
// schedules, and the machine's digest (tests/core/machine_digest.h) together with a digest of
// every pass's fetch address and run state is compared at checkpoints with digests recorded
// from a known-good build. Any change to what an instruction, a timer, the key matrix, the
// clock or the run control does shows up here, with the seed and the checkpoint where the
// runs part.
//
// The same programs also run through the batch path (CIce::RunPasses between key events),
// which must leave the machine as the reference path does at every checkpoint.
//
// ORVANE_PRINT_GOLDEN=1 prints the table of the current build instead of checking it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/core/golden_runs.h"
#include "tests/core/machine_digest.h"
#include "tests/core/random_program.h"
#include "tests/core/test_machine.h"

namespace {

constexpr uint64_t kCheckpoints[kGoldenCheckpoints] = {1000, 4000, 12000, 30000};

void ApplyKeys(TestMachine& m, const RandomProgram& program, size_t& next, uint64_t pass) {
    for (; next < program.keys.size() && program.keys[next].pass == pass; ++next) {
        const RandomKeyEvent& k = program.keys[next];
        if (k.press)
            m.Io().PressKey(k.strobeCode, k.inputCode);
        else
            m.Io().ReleaseKey(k.strobeCode & 0xFF, k.inputCode & 0xFF);
    }
}

std::array<uint64_t, kGoldenCheckpoints> RunRandomProgram(uint32_t seed) {
    RandomProgram program = CRandomProgramMaker(seed).Make(kCheckpoints[kGoldenCheckpoints - 1]);
    TestMachine m(program.image, program.bankCount);
    CMachineDigest trace;
    std::array<uint64_t, kGoldenCheckpoints> digests{};
    size_t nextKey = 0;
    bool stopped = false;
    uint64_t pass = 0;
    for (int c = 0; c < kGoldenCheckpoints; ++c) {
        for (; pass < kCheckpoints[c] && !stopped; ++pass) {
            ApplyKeys(m, program, nextKey, pass);
            stopped = !m.Pass();
            trace.Add(m.Cpu().LastFetchAddress());
            trace.Add(uint64_t(m.Cpu().RunState()));
        }
        CMachineDigest both;
        both.Add(MachineDigest(m.Ice()));
        both.Add(trace.Value());
        both.Add(stopped);
        digests[size_t(c)] = both.Value();
    }
    return digests;
}

// The machine's digest at each checkpoint, run in batches from key event to key event
// (reference = false) or pass by pass on the reference path.
std::array<uint64_t, kGoldenCheckpoints> MachineAtCheckpoints(uint32_t seed, bool reference) {
    RandomProgram program = CRandomProgramMaker(seed).Make(kCheckpoints[kGoldenCheckpoints - 1]);
    TestMachine m(program.image, program.bankCount);
    std::array<uint64_t, kGoldenCheckpoints> digests{};
    size_t nextKey = 0;
    uint64_t pass = 0;
    for (int c = 0; c < kGoldenCheckpoints; ++c) {
        while (pass < kCheckpoints[c] && !m.Cpu().LastStop()) {
            ApplyKeys(m, program, nextKey, pass);
            uint64_t until = kCheckpoints[c];
            if (nextKey < program.keys.size()) until = std::min(until, program.keys[nextKey].pass);
            if (reference) {
                for (; pass < until && m.Pass(); ++pass) {
                }
                if (pass < until) ++pass;  // the pass that stopped
            } else {
                pass += m.Ice().RunPasses(until - pass);
            }
        }
        digests[size_t(c)] = MachineDigest(m.Ice());
    }
    return digests;
}

TEST(GoldenRuns, TheBatchPathLeavesTheMachineAsTheReferencePath) {
    for (uint32_t seed = 1; seed <= kGoldenRandomRuns; ++seed) {
        auto batch = MachineAtCheckpoints(seed, false);
        auto reference = MachineAtCheckpoints(seed, true);
        for (int c = 0; c < kGoldenCheckpoints; ++c) {
            if (batch[size_t(c)] == reference[size_t(c)]) continue;
            ADD_FAILURE() << "seed " << seed << ": the batch path parts by pass "
                          << kCheckpoints[c];
            break;
        }
    }
}

TEST(GoldenRuns, RandomProgramsLeaveTheMachineAsRecorded) {
    if (std::getenv("ORVANE_PRINT_GOLDEN")) {
        for (uint32_t seed = 1; seed <= kGoldenRandomRuns; ++seed) {
            auto d = RunRandomProgram(seed);
            std::printf("    {%u, {", seed);
            for (int c = 0; c < kGoldenCheckpoints; ++c)
                std::printf("%s0x%016llxull", c ? ", " : "", (unsigned long long)d[size_t(c)]);
            std::printf("}},\n");
        }
        GTEST_SKIP() << "printed the table of this build";
    }
    for (const GoldenRun& g : kGoldenRandom) {
        auto d = RunRandomProgram(g.seed);
        for (int c = 0; c < kGoldenCheckpoints; ++c) {
            if (d[size_t(c)] == g.digests[size_t(c)]) continue;
            ADD_FAILURE() << "seed " << g.seed << " parts from the recorded run by pass "
                          << kCheckpoints[c];
            break;
        }
    }
}

}  // namespace
