// Random programs for whole-machine tests: instruction words drawn with a bias towards what
// firmware does (register and RAM operands, jumps and calls that stay inside the program,
// table reads, standby), an optional prologue that starts the timers and arms interrupts,
// and a schedule of key presses and releases. The same seed always gives the same program.
#pragma once

#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

struct RandomKeyEvent {
    uint64_t pass;  // applied before this pass
    bool press;
    int32_t strobeCode;
    int32_t inputCode;
};

struct RandomProgram {
    int bankCount = 64;
    std::vector<uint16_t> image;
    std::vector<RandomKeyEvent> keys;
};

class CRandomProgramMaker {
public:
    // One tile of random words, repeated over the whole space the program counter reaches,
    // so that a computed jump or a return to a garbage address still lands in the program.
    static constexpr uint32_t kWords = 4096;
    static constexpr uint32_t kImageWords = 0x20000;

    explicit CRandomProgramMaker(uint32_t seed) : m_rng(seed) {}

    RandomProgram Make(uint64_t passes) {
        RandomProgram p;
        static constexpr int kBankCounts[] = {64, 64, 64, 16, 40, 255};
        p.bankCount = kBankCounts[Below(std::size(kBankCounts))];
        p.image.resize(kWords);
        for (uint32_t i = 0; i < kWords; ++i)
            p.image[i] = Word();
        if (Chance(60)) Prologue(p.image);
        p.image.resize(kImageWords);
        for (uint32_t i = kWords; i < kImageWords; ++i)
            p.image[i] = p.image[i % kWords];
        uint64_t pass = 0;
        std::vector<std::pair<int32_t, int32_t>> held;
        for (;;) {
            pass += 1 + Below(1200);
            if (pass >= passes) break;
            if (!held.empty() && Chance(50)) {
                auto key = held[Below(uint32_t(held.size()))];
                p.keys.push_back({pass, false, key.first, key.second});
                std::erase(held, key);
            } else {
                int32_t strobe =
                    Chance(95) ? 0x3100 + int32_t(Below(8)) : 0x3200 + int32_t(Below(8));
                int32_t input =
                    Chance(90) ? 0x3700 + int32_t(Below(8)) : 0x4200 + int32_t(Below(8));
                p.keys.push_back({pass, true, strobe, input});
                held.push_back({strobe, input});
            }
        }
        return p;
    }

private:
    uint32_t Below(uint32_t n) { return uint32_t(m_rng() % n); }
    bool Chance(uint32_t percent) { return Below(100) < percent; }

    // Operands where the machine does something: the registers, common RAM, banked RAM.
    uint32_t Operand() {
        static constexpr uint8_t kRegisters[] = {
            0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
            0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x20, 0x21, 0x22, 0x23, 0x24,
            0x25, 0x26, 0x27, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32,
            0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x13, 0x3F};
        uint32_t pick = Below(100);
        if (pick < 40) return kRegisters[Below(sizeof kRegisters)];
        if (pick < 65) return 0x40 + Below(0x40);
        return 0x80 + Below(0x80);
    }
    uint32_t Target() { return Below(kWords); }

    uint16_t Word() {
        uint32_t pick = Below(1000);
        if (pick < 380) {  // the byte table: logic, arithmetic, moves
            static constexpr uint8_t kHigh[] = {
                0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A,
                0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x21, 0x21, 0x22, 0x23, 0x24, 0x25,
                0x26, 0x27, 0x28, 0x29, 0x2A, 0x2F, 0x4F, 0x52, 0x53, 0x54};
            return uint16_t(kHigh[Below(sizeof kHigh)] << 8 | Operand());
        }
        if (pick < 520) {  // immediates and compare-and-jump with a constant
            uint32_t hi = 0x40 + Below(0x18);
            return uint16_t(hi << 8 | (Chance(30) ? Operand() : Below(256)));
        }
        if (pick < 600) return uint16_t((0x58 + Below(0x28)) << 8 | Operand());  // bit forms
        if (pick < 640)                                                          // register moves
            return uint16_t(Chance(50) ? 0x8000 | Below(0x20) << 8 | Operand()
                                       : 0xA000 | Below(0x20) << 8 | Operand());
        if (pick < 700) return uint16_t(0xC000 | Target());                    // page jump
        if (pick < 730) return uint16_t(0xE000 | Target());                    // page call
        if (pick < 760) return uint16_t(0x3000 | Target());                    // short call
        if (pick < 790) return Chance(50) ? 0x2BFE : 0x2BFF;                   // returns
        if (pick < 810) return uint16_t(0x0020 + Below(2) * 0x10 + Below(2));  // long jump/call
        if (pick < 850) return uint16_t((0x2C + Below(3)) << 8 | Operand());   // table reads
        if (pick < 865) return 0x0002;                                         // standby
        if (pick < 880) return uint16_t(Below(2));  // no operation, clear status bits 6-7
        if (pick < 960) return uint16_t(Target());  // the second word of two-word forms
        return uint16_t(m_rng());                   // anything, unknown words included
    }

    // Starts the three timers with small reloads, enables their interrupts and the key lines.
    void Prologue(std::vector<uint16_t>& image) {
        auto store = [&](size_t at, uint32_t reg, uint32_t value) {
            image[at] = uint16_t(0x4E00 | (value & 0xFF));  // A <- value
            image[at + 1] = uint16_t(0x2100 | reg);         // register <- A
        };
        size_t at = 16;
        image[0] = uint16_t(0xC000 | at);  // jump over the vectors
        store(at, 0x26, Below(40)), at += 2;
        store(at, 0x2B, Below(20)), at += 2;
        store(at, 0x2D, Below(30)), at += 2;
        store(at, 0x25, 0x08 | Below(4) | (Chance(70) ? 0x10 : 0)), at += 2;
        store(at, 0x2A, 0x08 | Below(4) | (Chance(70) ? 0x10 : 0) | (Chance(50) ? 0x80 : 0)),
            at += 2;
        store(at, 0x2C, 0x08 | Below(4) | (Chance(70) ? 0x10 : 0)), at += 2;
        store(at, 0x35, Below(256)), at += 2;
        store(at, 0x34, Below(256)), at += 2;
        store(at, 0x2E, 0x21 | (Chance(50) ? 0x80 : 0)), at += 2;
        store(at, 0x30, 0xA0 | Below(16)), at += 2;
        store(at, 0x21, Below(256)), at += 2;
        store(at, 0x22, Below(98)), at += 2;
        store(at, 0x20, 0x10 | Below(8)), at += 2;
        image[2] = 0x2BFF;  // key vector: return from interrupt
        image[8] = Chance(50) ? 0x2BFF : uint16_t(0xC000 | Target());
    }

    std::mt19937 m_rng;
};
