/*
 * Fills a global decode entry for every 16-bit program word during static initialisation,
 * allocates the zero-filled program store, and resets, loads and restarts a machine. Setup clears
 * only the program words that earlier LoadImage calls marked as used.
 */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/cpu.h"

SDecoded g_decoded[0x10000];

namespace {
// Fills the decoder before any machine runs.
struct SDecoderFill {
    SDecoderFill() {
        std::array<uint8_t, size_t(Op::Count)> timing{};
        for (const InstrDesc& d : InstructionTable())
            timing[size_t(d.op)] =
                uint8_t(d.cycles | ((d.attrs & kAttrNoAdvance) ? 0 : d.length) << 2);
        const Op* ops = DecodeOpIds();
        for (uint32_t w = 0; w < 0x10000; ++w)
            g_decoded[w] = {ops[w], timing[size_t(ops[w])]};
    }
} g_decoderFill;
}  // namespace

// calloc leaves the 4 MiB of program memory to the system's zero pages: only
// the words an image fills are ever touched.
CCpu::CCpu() : m_program(static_cast<uint16_t*>(std::calloc(kProgramWords, sizeof(uint16_t)))) {
    if (!m_program) throw std::bad_alloc();
}

void CCpu::Setup(int variant, int bankCount) {
    m_variant = variant;
    m_io.ResetRegisters();
    m_repeatCount = 0;
    m_runState = kRunMain;
    // Fewer than 32 banks becomes 16; more are capped at kMaxBankCount.
    m_io.bankCount = bankCount < 32 ? 16 : std::min(bankCount, kMaxBankCount);
    // Only the words earlier images filled are cleared, so pages no image touched stay untouched.
    std::memset(m_program.get(), 0, m_programUsed * sizeof(uint16_t));
    m_programUsed = 0;
    m_cycleCount = 1;
    m_cyclePosition = 1;
    m_io.timer0.ResetState();
    m_io.timer1.ResetState();
    m_io.timer2.ResetState();
    m_instructions = 0;
    m_lastFetch = 0;
    m_ticks = 0;
    m_stop = {};
    m_standbySleep = false;
    m_keyChecks = 0;
}

size_t CCpu::LoadImage(const uint16_t* words, size_t count) {
    size_t n = words ? std::min<size_t>(count, kProgramWords) : 0;
    if (n) std::memcpy(m_program.get(), words, n * sizeof(uint16_t));
    // The high-water mark is kept so that Setup later clears the tail of a larger earlier image
    // too.
    m_programUsed = std::max(m_programUsed, n);
    return n;
}

void CCpu::ResetMachine() {
    m_io.ApplyEmulatorReset(m_program[12]);
}

void CCpu::TakeLoadedStop() {
    m_stop = {};
    if (m_stoppedAtLoad) {
        uint32_t pc = m_io.sfr.Pc();
        m_stop = {EStopReason::UnknownInstruction, pc, m_program[pc & kProgramMask], 0,
                  m_instructions};
    }
    m_standbySleep = false;
}
