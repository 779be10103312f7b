// A digest of everything a run leaves in the machine: every register of both banks and the
// strobe outputs, every RAM and stack cell, the LCD memory, the run state and repeat, the
// cycle position, the timers, the clock, the held keys and the counters of instructions,
// machine cycles and passes. Two runs with equal digests left the machine in the same state.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ice.h"

class CMachineDigest {
public:
    void Add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            m_hash ^= (v >> (8 * i)) & 0xFF;
            m_hash *= 0x100000001B3ull;
        }
    }
    uint64_t Value() const { return m_hash; }

private:
    uint64_t m_hash = 0xCBF29CE484222325ull;
};

inline uint64_t MachineDigest(const CIce& ice) {
    const CCpu& cpu = ice.Cpu();
    const CSFRRam& sfr = cpu.Sfr();
    CMachineDigest d;
    for (int r = 0; r < 0x40; ++r)
        d.Add(sfr.Bank0(r));
    for (int r = sfr::kFirstBanked; r <= sfr::kLastBanked; ++r)
        d.Add(sfr.Bank1(r));
    d.Add(sfr.Bank0(sfr::kStrobeLow));
    d.Add(sfr.Bank0(sfr::kStrobeHigh));
    for (int i = 0; i < CCpu::kCommonCells; ++i)
        d.Add(cpu.CommonRam(i));
    for (int i = 0; i < CCpu::kBankedCells; ++i)
        d.Add(cpu.BankedCell(i));
    for (int p = 0; p < CLCDRam::kPages; ++p)
        for (int c = 0; c < CLCDRam::kColumns; ++c)
            d.Add(cpu.Lcd().ReadCell(p, c));
    d.Add(uint64_t(cpu.RunState()));
    d.Add(uint64_t(cpu.RepeatCount()));
    d.Add(cpu.RepeatTarget());
    d.Add(uint64_t(cpu.CyclePosition()));
    d.Add(uint64_t(cpu.CycleCount()));
    d.Add(uint64_t(cpu.BankCount()));
    for (const CTimer* t : {&cpu.Timer0(), &cpu.Timer1(), &cpu.Timer2()}) {
        d.Add(uint64_t(t->Counter()));
        d.Add(t->PrescaleCount());
        d.Add(uint64_t(t->Overflow()));
    }
    const CSystemClock& c = cpu.Clock();
    for (int32_t v : {c.MainDivider(), c.MainTick(), c.SubTick(), c.MainCounter(), c.SubCounter(),
                      c.SourceSelect()})
        d.Add(uint64_t(v));
    std::vector<KeyPair> held(size_t(cpu.Keys().HeldCount()) + 1);
    int n = cpu.Keys().HeldKeys(held.data(), int(held.size()));
    d.Add(uint64_t(n));
    for (int i = 0; i < n && i < int(held.size()); ++i) {
        d.Add(uint64_t(uint32_t(held[size_t(i)].strobeCode)));
        d.Add(uint64_t(uint32_t(held[size_t(i)].inputCode)));
    }
    d.Add(cpu.Instructions());
    d.Add(cpu.Ticks());
    d.Add(ice.Passes());
    return d.Value();
}
