// The arithmetic unit of the emulated core.
//
// The instruction takes the operands X and Y and the carry (or borrow) in, runs one of the
// four operations, and copies the result and the flag outputs it needs into the accumulator
// or the operand and into the status register. The operations are pure functions that
// return the result and the flag outputs in the status register's layout (C bit 0, DC 1,
// Z 2, OV 3, LE 4, GE 5); the executor calls them directly.
//
//   AluAdd         X + Y + carry in, two's complement: C, DC, Z, OV, LE, GE.
//   AluSub         X - Y - borrow in. With borrow in 0 the flags are those of the comparison
//                  of X and Y (C = no borrow: X >= Y unsigned; LE/GE signed); with borrow
//                  in 1 they are AluAdd's flags of X + (two's complement of Y + 1), except
//                  that X = Y gives OV 0, LE 1, GE 0.
//   AluDecimalAdd  two-digit BCD X + Y + carry in: C, DC, Z (OV, LE, GE not given).
//   AluDecimalSub  two-digit BCD X - Y - borrow in: C (no borrow), DC, Z.
//
// CAlu keeps the unit's cells (operands, carry in, result, flag outputs) for whoever wants to
// look at them one by one; its operations are the functions above.
#pragma once

#include <cstdint>

#include "periph/sfr_map.h"

struct SAluOut {
    uint32_t result;
    uint32_t flags;  // status-register bits of the outputs the operation gives
};

namespace alu_detail {
inline int32_t SignedByte(uint32_t v) {
    return int32_t(int8_t(uint8_t(v)));
}
}  // namespace alu_detail

namespace alu_detail {
// Flags that depend on one sum only, looked up instead of computed bit by bit:
//   kUnsigned[s]        C and Z of an unsigned sum s (0-511): C when s >= 256, Z when its
//                       low byte is 0;
//   kSigned[t + 256]    OV, LE and GE of a signed sum or difference t (-256 to 256).
inline constexpr struct SFlagTables {
    uint8_t unsignedSum[512] = {};
    uint8_t signedSum[513] = {};
    constexpr SFlagTables() {
        for (int s = 0; s < 512; ++s)
            unsignedSum[s] =
                uint8_t((s >= 256 ? sfr::kFlagC : 0) | ((s & 0xFF) == 0 ? sfr::kFlagZ : 0));
        for (int t = -256; t <= 256; ++t)
            signedSum[t + 256] = uint8_t((t < -128 || t > 127 ? sfr::kFlagOV : 0) |
                                         (t <= 0 ? sfr::kFlagLE : 0) | (t >= 0 ? sfr::kFlagGE : 0));
    }
} kFlags{};
}  // namespace alu_detail

[[gnu::always_inline]] inline SAluOut AluAdd(uint32_t xIn, uint32_t yIn, uint32_t cIn) {
    using alu_detail::SignedByte;
    uint32_t x = xIn & 0xFF, y = yIn & 0xFF, c = cIn & 0xFF;
    uint32_t dc = (x & 0xF) + (y & 0xF) + (c & 0xF) >= 16;
    uint32_t s = x + y + c;
    // The signed sum lies in -128 + -128 + 0 .. 127 + 127 + 255.
    int32_t t = SignedByte(x) + SignedByte(y) + int32_t(c);
    uint32_t flags = alu_detail::kFlags.unsignedSum[s] | (dc ? sfr::kFlagDC : 0);
    flags |=
        t <= 256 ? alu_detail::kFlags.signedSum[t + 256] : uint32_t(sfr::kFlagOV | sfr::kFlagGE);
    return {s & 0xFF, flags};
}

// y and b as the caller gives them (b is 0 or 1): x - y - b as x + (two's complement of y + b).
[[gnu::always_inline]] inline SAluOut AluSub(uint32_t xIn, uint32_t yIn, uint32_t b) {
    using alu_detail::SignedByte;
    uint32_t x = xIn & 0xFF, y = yIn & 0xFF;
    SAluOut out = AluAdd(xIn, ((~(b + yIn)) & 0xFF) + 1, 0);
    if (b == 0) {
        // The flags of the comparison of x and y.
        bool xNeg = (x & 0x80) != 0, yNeg = (y & 0x80) != 0;
        bool ov = (x & 0x7F) >= (y & 0x7F) ? (!xNeg && yNeg) : (xNeg && !yNeg);
        out.flags = uint32_t(x >= y ? sfr::kFlagC : 0) |
                    ((x & 0xF) >= (y & 0xF) ? sfr::kFlagDC : 0) | (x == y ? sfr::kFlagZ : 0) |
                    (ov ? sfr::kFlagOV : 0) | (SignedByte(x) <= SignedByte(y) ? sfr::kFlagLE : 0) |
                    (SignedByte(x) >= SignedByte(y) ? sfr::kFlagGE : 0);
    } else if (x == y) {
        out.flags = (out.flags & ~uint32_t(sfr::kFlagOV | sfr::kFlagGE)) | sfr::kFlagLE;
    }
    return out;
}

[[gnu::always_inline]] inline SAluOut AluDecimalAdd(uint32_t xIn, uint32_t yIn, uint32_t cIn) {
    uint32_t x = xIn & 0xFF, y = yIn & 0xFF, c = cIn & 0xFF;
    uint32_t lo = (x & 0xF) + (y & 0xF) + (c & 0xF);
    uint32_t dc = lo >= 10;
    uint32_t digit0 = dc ? (lo + 6) & 0xF : lo;
    uint32_t hi = (x >> 4) + (y >> 4) + ((c >> 4) & 0xF) + dc;
    uint32_t carry = hi >= 10;
    uint32_t digit1 = carry ? (hi + 6) & 0xF : hi;
    uint32_t r = (digit0 + 16 * digit1) & 0xFF;
    return {r, uint32_t((carry ? sfr::kFlagC : 0) | (dc ? sfr::kFlagDC : 0) |
                        (r == 0 ? sfr::kFlagZ : 0))};
}

[[gnu::always_inline]] inline SAluOut AluDecimalSub(uint32_t xIn, uint32_t yIn, uint32_t bIn) {
    uint32_t x = xIn & 0xFF, y = yIn & 0xFF, b = bIn & 1;
    uint32_t m = (0u - b - y) & 0xFF;  // two's complement of y + b
    uint32_t lo = (x & 0xF) + (m & 0xF);
    uint32_t dc = lo >= 16;
    uint32_t d0 = lo & 0xF;
    uint32_t hi = (x >> 4) + (m >> 4) + dc;
    uint32_t carry = hi >= 16;
    uint32_t d1 = hi & 0xF;
    // Subtracting 0 (or 0 in the low digit) never borrows.
    if (((y + b) & 0xFF) == 0) carry = 1;
    if (((y + b) & 0xF) == 0) dc = 1;
    if (!dc) d0 = (d0 - 6) & 0xF;
    if (!carry) d1 = (d1 - 6) & 0xF;
    uint32_t r = 16 * d1 + d0;
    return {r, uint32_t((carry ? sfr::kFlagC : 0) | (dc ? sfr::kFlagDC : 0) |
                        (r == 0 ? sfr::kFlagZ : 0))};
}

// The unit's cells, one by one. Set() loads the operands and the carry in; an operation sets
// the result and the flag outputs it gives (a decimal one leaves OV, LE and GE as they were);
// Sub leaves Y and the carry in replaced by the two's complement it adds.
class CAlu {
public:
    void Set(uint32_t x, uint32_t y, uint32_t carryIn) {
        m_x = int32_t(x);
        m_y = int32_t(y);
        m_carryIn = int32_t(carryIn);
    }
    void Add() { Take(AluAdd(uint32_t(m_x), uint32_t(m_y), uint32_t(m_carryIn)), true); }
    void Sub() {
        SAluOut out = AluSub(uint32_t(m_x), uint32_t(m_y), uint32_t(m_carryIn));
        m_y = ((~(m_carryIn + m_y)) & 0xFF) + 1;
        m_carryIn = 0;
        Take(out, true);
    }
    void DecimalAdd() {
        Take(AluDecimalAdd(uint32_t(m_x), uint32_t(m_y), uint32_t(m_carryIn)), false);
    }
    void DecimalSub() {
        Take(AluDecimalSub(uint32_t(m_x), uint32_t(m_y), uint32_t(m_carryIn)), false);
    }

    // Status bits (SFR 0x0F layout) of the outputs.
    uint32_t FlagBits() const {
        return uint32_t(m_c) | uint32_t(m_dc) << 1 | uint32_t(m_z) << 2 | uint32_t(m_ov) << 3 |
               uint32_t(m_le) << 4 | uint32_t(m_ge) << 5;
    }

    int32_t carryIn() const { return m_carryIn; }
    int32_t y() const { return m_y; }
    int32_t x() const { return m_x; }
    int32_t result() const { return m_result; }
    int32_t c() const { return m_c; }
    int32_t dc() const { return m_dc; }
    int32_t z() const { return m_z; }
    int32_t ov() const { return m_ov; }
    int32_t ge() const { return m_ge; }
    int32_t le() const { return m_le; }

private:
    void Take(const SAluOut& out, bool signedFlags) {
        m_result = int32_t(out.result);
        m_c = (out.flags & sfr::kFlagC) != 0;
        m_dc = (out.flags & sfr::kFlagDC) != 0;
        m_z = (out.flags & sfr::kFlagZ) != 0;
        if (!signedFlags) return;
        m_ov = (out.flags & sfr::kFlagOV) != 0;
        m_le = (out.flags & sfr::kFlagLE) != 0;
        m_ge = (out.flags & sfr::kFlagGE) != 0;
    }

    int32_t m_carryIn = 0;
    int32_t m_y = 0;
    int32_t m_x = 0;
    int32_t m_result = 0;
    int32_t m_c = 0;
    int32_t m_dc = 0;
    int32_t m_z = 0;
    int32_t m_ov = 0;
    int32_t m_ge = 0;
    int32_t m_le = 0;
};
