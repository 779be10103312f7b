// Whole-machine regression: random programs (tests/core/random_program.h) run with their key
// schedules, and the machine's digest (tests/core/machine_digest.h) together with a digest of
// every pass's fetch address and run state is compared at checkpoints with digests recorded
// from a known-good build. Any change to what an instruction, a timer, the key matrix, the
// clock or the run control does shows up here, with the seed and the checkpoint where the
// runs part.
//
// ORVANE_PRINT_GOLDEN=1 prints the table of the current build instead of checking it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/core/golden_runs.h"
#include "tests/core/machine_digest.h"
#include "tests/core/random_program.h"
#include "tests/core/test_machine.h"

namespace {

constexpr uint64_t kCheckpoints[kGoldenCheckpoints] = {1000, 4000, 12000, 30000};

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
            for (; nextKey < program.keys.size() && program.keys[nextKey].pass == pass; ++nextKey) {
                const RandomKeyEvent& k = program.keys[nextKey];
                if (k.press)
                    m.Io().PressKey(k.strobeCode, k.inputCode);
                else
                    m.Io().ReleaseKey(k.strobeCode & 0xFF, k.inputCode & 0xFF);
            }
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
