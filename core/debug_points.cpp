/*
 * Breakpoints are kept as one bit per program address; watchpoints as one bitset per space, with
 * common RAM stored from operand address 0x40. m_count counts every set breakpoint and watchpoint.
 * Each setter changes it only when a bit actually flips, so the count stays exact.
 */
#include "core/debug_points.h"

void CDebugPoints::SetBreakpoint(uint32_t address, bool on) {
    address &= kAddresses - 1;
    if (m_breaks.test(address) == on) return;
    m_breaks.set(address, on);
    m_count += on ? 1 : -1;
}

std::vector<uint32_t> CDebugPoints::Breakpoints() const {
    std::vector<uint32_t> out;
    // With nothing set, the 0x20000-address scan is skipped; a set watchpoint on its own still
    // makes it run.
    if (m_count)
        for (uint32_t a = 0; a < kAddresses; ++a)
            if (m_breaks.test(a)) out.push_back(a);
    return out;
}

bool CDebugPoints::Watched(EWatchSpace space, uint32_t index) const {
    switch (space) {
        case EWatchSpace::CommonRam:
            return index >= 0x40 && index < 0x80 && m_common.test(index - 0x40);
        case EWatchSpace::BankedRam:
            return index < m_banked.size() && m_banked.test(index);
        case EWatchSpace::Register:
            return index < m_registers.size() && m_registers.test(index);
        case EWatchSpace::Lcd:
            return index < m_lcd.size() && m_lcd.test(index);
    }
    return false;
}

void CDebugPoints::SetWatch(SWatchCell cell, bool on) {
    // An unchanged state returns here, and an out-of-range index returns below before the count
    // moves, so duplicates and bad cells leave m_count as it is.
    if (Watched(cell.space, cell.index) == on) return;
    switch (cell.space) {
        case EWatchSpace::CommonRam:
            if (cell.index < 0x40 || cell.index >= 0x80) return;
            m_common.set(cell.index - 0x40, on);
            break;
        case EWatchSpace::BankedRam:
            if (cell.index >= m_banked.size()) return;
            m_banked.set(cell.index, on);
            break;
        case EWatchSpace::Register:
            if (cell.index >= m_registers.size()) return;
            m_registers.set(cell.index, on);
            break;
        case EWatchSpace::Lcd:
            if (cell.index >= m_lcd.size()) return;
            m_lcd.set(cell.index, on);
            break;
    }
    m_count += on ? 1 : -1;
}

std::vector<SWatchCell> CDebugPoints::Watches() const {
    std::vector<SWatchCell> out;
    // Cells are listed by space in order (common RAM, banked RAM, registers, LCD), each by rising
    // index.
    for (uint32_t i = 0; i < 64; ++i)
        if (m_common.test(i)) out.push_back({EWatchSpace::CommonRam, 0x40 + i});
    for (uint32_t i = 0; i < m_banked.size(); ++i)
        if (m_banked.test(i)) out.push_back({EWatchSpace::BankedRam, i});
    for (uint32_t i = 0; i < m_registers.size(); ++i)
        if (m_registers.test(i)) out.push_back({EWatchSpace::Register, i});
    for (uint32_t i = 0; i < m_lcd.size(); ++i)
        if (m_lcd.test(i)) out.push_back({EWatchSpace::Lcd, i});
    return out;
}

void CDebugPoints::ClearAll() {
    m_breaks.reset();
    m_common.reset();
    m_banked.reset();
    m_registers.reset();
    m_lcd.reset();
    m_count = 0;
    // The run-to and step-out targets are cleared too, so Active() turns false.
    ClearTargets();
}
