// Digests of the random programs of golden_runs_test.cpp, recorded from a known-good build.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kGoldenCheckpoints = 4;
inline constexpr uint32_t kGoldenRandomRuns = 400;

struct GoldenRun {
    uint32_t seed;
    std::array<uint64_t, kGoldenCheckpoints> digests;
};

inline constexpr GoldenRun kGoldenRandom[] = {
#include "tests/core/golden_runs.inc"
};
