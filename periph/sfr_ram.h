// CSFRRam: the special-function register file, as storage.
//
// Bank 0 holds registers 0x00-0x3F and the 16-line key strobe outputs 0x42/0x43; bank 1
// holds a second copy of 0x25-0x3F, which SFR 0x20 bit 7 selects for the bank-selected
// accesses (Read, Store). The program counter registers 0x07-0x09 are kept as one value, so
// that the executor reads and sets the PC in one place; every access of those three
// registers, by any path, reads or changes that value.
//
// This class only stores: the side effects of a register write (bank clamp, timer start,
// port logic) belong to the register's owner and are dispatched by CPeripherals. Every value
// is a byte; register numbers are masked to 7 bits.
//
// Views by role (Pc, A, Status, TablePointer, Sp, Control) read and store fixed bank-0
// registers without side effects.
//
// Every store notes in Dirty() which of the machine's derived facts it may have changed
// (kDirtyKeys: what a key scan sees; kDirtyStrobe: the 16-line strobe's inputs; kDirtyIrq:
// the interrupt sources; kDirtyClock: the clock select), so that the run loop works those
// out again only when their registers were stored. The bits are bookkeeping, not state.
#pragma once

#include <cstdint>

#include <array>

#include "periph/sfr_map.h"

namespace sfr_watch {
inline constexpr uint8_t kKeys = 0x01, kStrobe = 0x02, kIrq = 0x04, kClock = 0x08;
// The derived facts each register feeds.
inline constexpr std::array<uint8_t, sfr::kSlots> kTable = [] {
    std::array<uint8_t, sfr::kSlots> t{};
    t[sfr::kSysCon] = kKeys | kStrobe | kIrq | kClock;
    for (int r : {sfr::kKeyCon, sfr::kStrobeLow, sfr::kStrobeHigh})
        t[size_t(r)] |= kKeys | kStrobe;
    for (int r : {sfr::kPortAPins, sfr::kPortBPins, sfr::kPortBDir})
        t[size_t(r)] |= kKeys;
    t[sfr::kDispCon] |= kStrobe;
    for (int r : {sfr::kPortAPins, sfr::kKeyArm, sfr::kT0Con, sfr::kT1Con, sfr::kT2Con})
        t[size_t(r)] |= kIrq;
    return t;
}();
}  // namespace sfr_watch

class CSFRRam {
public:
    static constexpr uint8_t kDirtyKeys = sfr_watch::kKeys, kDirtyStrobe = sfr_watch::kStrobe;
    static constexpr uint8_t kDirtyIrq = sfr_watch::kIrq, kDirtyClock = sfr_watch::kClock;
    static constexpr uint8_t kDirtyAll = 0x0F;

    // Bank-selected register: the second copy of 0x25-0x3F while SFR 0x20 bit 7 is set.
    uint32_t Read(int r) const {
        r &= 0x7F;
        return InWindow(r) ? m_bank1[r] : Bank0(r);
    }
    void Store(int r, uint32_t v) {
        r &= 0x7F;
        if (InWindow(r)) {
            m_bank1[r] = uint16_t(v & 0xFF);
            Note(r);
        } else {
            StoreBank0(r, v);
        }
    }
    uint32_t Bank0(int r) const {
        r &= 0x7F;
        if (unsigned(r - sfr::kPcl) < 3u) return (m_pc >> (8 * (r - sfr::kPcl))) & 0xFF;
        return m_bank0[r];
    }
    void StoreBank0(int r, uint32_t v) {
        r &= 0x7F;
        v &= 0xFF;
        if (unsigned(r - sfr::kPcl) < 3u) {
            int shift = 8 * (r - sfr::kPcl);
            m_pc = (m_pc & ~(0xFFu << shift)) | v << shift;
            return;
        }
        m_bank0[r] = uint16_t(v);
        Note(r);
    }
    uint32_t Bank1(int r) const { return m_bank1[r & 0x7F]; }
    void StoreBank1(int r, uint32_t v) {
        m_bank1[r & 0x7F] = uint16_t(v & 0xFF);
        Note(r & 0x7F);
    }
    bool Banked() const { return (m_bank0[sfr::kSysCon] & sfr::kBankSelect) != 0; }

    // The program counter: 17 bits for fetches; the three registers keep what was stored in
    // them (a long jump may leave more than bit 0 in SFR 0x09).
    uint32_t Pc() const { return m_pc & 0x1FFFF; }
    uint32_t PcRegisters() const { return m_pc; }
    // Low byte to 0x07, bits 8-15 to 0x08, bits 16-23 to 0x09.
    void SetPc(uint32_t pc) { m_pc = pc & 0xFFFFFF; }

    uint32_t A() const { return m_bank0[sfr::kAcc]; }
    void SetA(uint32_t v) { m_bank0[sfr::kAcc] = uint16_t(v & 0xFF); }
    uint32_t Status() const { return m_bank0[sfr::kStatus]; }
    uint32_t Carry() const { return m_bank0[sfr::kStatus] & sfr::kFlagC; }
    // The status bits in mask take the bits of values; the others keep theirs.
    void SetStatusBits(uint32_t mask, uint32_t values) {
        m_bank0[sfr::kStatus] = uint16_t((m_bank0[sfr::kStatus] & ~mask) | (values & mask));
    }
    uint32_t TablePointer() const {
        return m_bank0[sfr::kTbll] | m_bank0[sfr::kTblh] << 8 | m_bank0[sfr::kTblu] << 16;
    }
    void SetTablePointer(uint32_t t) {
        m_bank0[sfr::kTblu] = uint16_t((t >> 16) & 0xFF);
        m_bank0[sfr::kTblh] = uint16_t((t >> 8) & 0xFF);
        m_bank0[sfr::kTbll] = uint16_t(t & 0xFF);
    }
    uint32_t Sp() const { return m_bank0[sfr::kSp]; }
    void SetSp(uint32_t sp) { m_bank0[sfr::kSp] = uint16_t(sp & 0xFF); }
    uint32_t Control() const { return m_bank0[sfr::kSysCon]; }
    void SetControlBit(uint32_t bit, bool on) {
        uint32_t c = m_bank0[sfr::kSysCon];
        m_bank0[sfr::kSysCon] = uint16_t(on ? (c | bit) : (c & ~bit));
        Note(sfr::kSysCon);
    }

    uint32_t Dirty() const { return m_dirty; }
    void ClearDirty(uint32_t bits) { m_dirty &= ~bits; }
    void MarkDirty(uint32_t bits) {
        m_dirty |= bits;
        m_budget = 0;
    }
    // The cycles the batch loop may still run before it looks at the machine again: a store
    // that makes a register dirty ends the stretch (0), as does EndStretch.
    int64_t Budget() const { return m_budget; }
    void SetBudget(int64_t cycles) { m_budget = cycles; }
    void EndStretch() { m_budget = 0; }

    template <class V>
    void Fields(V& v) {
        // The state carries the program counter in its three registers.
        uint16_t bank0[sfr::kSlots];
        for (int r = 0; r < sfr::kSlots; ++r)
            bank0[r] = uint16_t(Bank0(r));
        v.Array("bank0", bank0, uint16_t(0), uint16_t(0xFF));
        v.Array("bank1", m_bank1, uint16_t(0), uint16_t(0xFF));
        if constexpr (V::kLoads)
            for (int r = 0; r < sfr::kSlots; ++r)
                StoreBank0(r, bank0[r]);
    }

private:
    void Note(int r) {
        uint32_t bits = sfr_watch::kTable[size_t(r)];
        if (bits) {
            m_dirty |= bits;
            m_budget = 0;
        }
    }
    bool InWindow(int r) const {
        return r >= sfr::kFirstBanked && r <= sfr::kLastBanked && Banked();
    }

    uint16_t m_bank0[sfr::kSlots] = {};
    uint16_t m_bank1[sfr::kSlots] = {};
    uint32_t m_pc = 0;
    uint32_t m_dirty = kDirtyAll;  // not a byte: a byte store could alias anything
    int64_t m_budget = 0;
};
