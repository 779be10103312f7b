// Whole-machine regression on real firmware: a frozen build of the demo calculator's firmware
// (tests/core/data/) computes, stands by between keys, wakes on its timer, switches itself off
// and back on, while the machine's digest is compared after every step with digests recorded
// from a known-good build. Keys are held the way the headless runner taps them.
//
// Each run goes through the reference path and again through the batch path.
//
// ORVANE_PRINT_GOLDEN=1 prints the digests of the current build instead of checking them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/core/machine_digest.h"
#include "tests/core/test_machine.h"

namespace {

std::vector<uint16_t> FrozenImage(const char* name) {
    std::ifstream in(std::string(ORVANE_SOURCE_DIR) + "/tests/core/data/" + name, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return ImageWords(bytes.data(), bytes.size());
}

struct KeyAt {
    const char* name;
    int row, col;
};
// The demo panel's key matrix.
constexpr KeyAt kKeys[] = {
    {"ON", -1, -1}, {"AC", 0, 1}, {"C", 0, 2}, {"SQRT", 0, 3}, {"MC", 1, 0}, {"MR", 1, 1},
    {"M-", 1, 2},   {"M+", 1, 3}, {"%", 2, 0}, {"+/-", 2, 1},  {"/", 2, 2},  {"x", 2, 3},
    {"7", 3, 0},    {"8", 3, 1},  {"9", 3, 2}, {"-", 3, 3},    {"4", 4, 0},  {"5", 4, 1},
    {"6", 4, 2},    {"+", 4, 3},  {"1", 5, 0}, {"2", 5, 1},    {"3", 5, 2},  {"=", 5, 3},
    {"0", 6, 0},    {".", 6, 2}};

class CFirmwareRun {
public:
    CFirmwareRun(const char* image, bool batch) : m_machine(FrozenImage(image)), m_batch(batch) {
        RunUntilIdle();
    }

    void Tap(const std::string& name) {
        const KeyAt* key = nullptr;
        for (const KeyAt& k : kKeys)
            if (name == k.name) key = &k;
        ASSERT_NE(key, nullptr) << name;
        int strobe = key->row < 0 ? 7 : 6 - key->row, input = key->row < 0 ? 0 : key->col;
        RunUntilIdle();
        m_machine.Io().PressKey(0x3100 + strobe, 0x3700 + input);
        Passes(20000);
        m_machine.Io().ReleaseKey(strobe, input);
        RunUntilIdle();
    }
    void RunUntilIdle() {
        for (int i = 0; i < 2000000 && !Idle(); ++i)
            m_machine.Pass();
    }
    void Passes(int n) {
        if (m_batch)
            m_machine.Ice().RunPasses(uint64_t(n));
        else
            m_machine.Pass(n);
    }
    uint64_t Digest() { return MachineDigest(m_machine.Ice()); }

private:
    bool Idle() {
        int32_t s = m_machine.Cpu().RunState();
        return (s == CCpu::kHalted || s == CCpu::kStandby) &&
               m_machine.Cpu().Keys().HeldCount() == 0;
    }
    TestMachine m_machine;
    bool m_batch;
};

// What each step does, with the digest after it.
struct Step {
    const char* keys;  // taps, or "" for idle passes
    int idlePasses;
};

constexpr Step kProductSteps[] = {
    {"1 / 3 =", 0},    {"", 3000},       {"2 SQRT", 0},
    {"7 x 6 = M+", 0}, {"AC MR", 0},     {"9 9 9 9 9 9 9 9 9 9 x 9 =", 0},
    {"C AC", 0},       {"5 +/- % -", 0}, {"", 30000}};
constexpr Step kPowerOffSteps[] = {{"4 . 5", 0}, {"", 200000}, {"ON", 0}, {"8 =", 0}};

std::vector<uint64_t> RunSteps(const char* image, const Step* steps, size_t count, bool batch) {
    CFirmwareRun run(image, batch);
    std::vector<uint64_t> digests{run.Digest()};
    for (size_t i = 0; i < count; ++i) {
        std::string keys = steps[i].keys;
        for (size_t at = 0; at < keys.size();) {
            size_t end = keys.find(' ', at);
            if (end == std::string::npos) end = keys.size();
            run.Tap(keys.substr(at, end - at));
            at = end + 1;
        }
        run.Passes(steps[i].idlePasses);
        digests.push_back(run.Digest());
    }
    return digests;
}

void Check(const char* image, const Step* steps, size_t count,
           const std::vector<uint64_t>& golden) {
    std::vector<uint64_t> digests = RunSteps(image, steps, count, false);
    if (std::getenv("ORVANE_PRINT_GOLDEN")) {
        std::printf("%s:", image);
        for (uint64_t d : digests)
            std::printf(" 0x%016llxull,", (unsigned long long)d);
        std::printf("\n");
        return;
    }
    ASSERT_EQ(digests.size(), golden.size());
    for (size_t i = 0; i < digests.size(); ++i)
        ASSERT_EQ(digests[i], golden[i]) << image << ": the run parts from the recorded one "
                                         << (i ? "after step " + std::to_string(i) : "at start");
    std::vector<uint64_t> batch = RunSteps(image, steps, count, true);
    for (size_t i = 0; i < batch.size(); ++i)
        ASSERT_EQ(batch[i], golden[i]) << image << ": the batch path parts from the recorded run "
                                       << (i ? "after step " + std::to_string(i) : "at start");
}

TEST(GoldenFirmware, CalculatesAndStandsByAsRecorded) {
    Check("demo_firmware.bin", kProductSteps, std::size(kProductSteps),
          {
#include "tests/core/golden_firmware_product.inc"
          });
}

TEST(GoldenFirmware, SwitchesOffAndOnAsRecorded) {
    Check("demo_firmware_power_off.bin", kPowerOffSteps, std::size(kPowerOffSteps),
          {
#include "tests/core/golden_firmware_power_off.inc"
          });
}

}  // namespace
