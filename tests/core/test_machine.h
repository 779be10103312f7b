// A heap-allocated emulator loaded with a small hand-assembled program, driven by the
// deterministic stepping (CIce::StepPass: one pass = one instruction or one wait).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/ice.h"

// Instruction words placed at a word address.
struct CodeBlock {
    uint32_t address;
    std::vector<uint16_t> words;
};

// A program image: every block at its address, zero (no operation) elsewhere.
inline std::vector<uint16_t> BuildImage(std::initializer_list<CodeBlock> blocks) {
    std::vector<uint16_t> image;
    for (const CodeBlock& b : blocks) {
        if (image.size() < b.address + b.words.size()) image.resize(b.address + b.words.size());
        for (size_t i = 0; i < b.words.size(); ++i)
            image[b.address + i] = b.words[i];
    }
    return image;
}

class TestMachine {
public:
    // Init, LoadImage and the emulator reset, as a restart does (without the thread).
    explicit TestMachine(const std::vector<uint16_t>& image = {}, int bankCount = 64)
        : m_ice(MakeMachine(image, bankCount)) {}
    TestMachine(std::initializer_list<CodeBlock> blocks, int bankCount = 64)
        : TestMachine(BuildImage(blocks), bankCount) {}

    CIce& Ice() { return *m_ice; }
    CCpu& Cpu() { return m_ice->Cpu(); }
    CSFRRam& Sfr() { return m_ice->Cpu().Sfr(); }
    CPeripherals& Io() { return m_ice->Cpu().Io(); }

    // n passes of the run loop; false when the machine stopped.
    bool Pass(int n = 1) {
        for (int i = 0; i < n; ++i)
            if (m_ice->StepPass() != EPass::Ran) return false;
        return true;
    }

private:
    std::unique_ptr<CIce> m_ice;
};
