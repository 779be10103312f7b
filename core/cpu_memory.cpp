// Operand routing: RAM, registers, the pointer ports with their auto-step, the LCD port.
#include "core/cpu.h"

// True for each register address below 0x40 whose peripheral role is Plain, except the three
// indirect ports and the LCD data port, which the operand accessors route elsewhere.
const std::array<bool, 0x40> CCpu::kPlainRegisters = [] {
    std::array<bool, 0x40> t{};
    for (int f = 0; f < 0x40; ++f)
        t[size_t(f)] = CPeripherals::RoleOf(f) == CPeripherals::Role::Plain && f != sfr::kInd0 &&
                       f != sfr::kInd1 && f != sfr::kInd2 && f != sfr::kLcdData;
    return t;
}();

// Addresses from 0x80 reach the 128-cell window of bank (bank & 0xFF): bank 2, address 0x90 gives
// cell 2 * 128 + 0x90 = 400. Lower addresses reach common RAM, so callers pass only addresses of
// 0x40 or more.
uint16_t* CCpu::RamCell(uint32_t bank, uint32_t address) {
    if (address >= 0x80) return &m_banked[(bank & 0xFF) * 128 + address];
    return &m_common[address - 0x40];
}

uint32_t CCpu::ReadPointerTarget(uint32_t pointer, uint32_t bank) const {
    // A pointer below 0x40 reaches the register itself, without port behaviour.
    if (pointer < 0x40) return m_io.sfr.Read(int(pointer));
    return *const_cast<CCpu*>(this)->RamCell(bank, pointer) & 0xFF;
}

void CCpu::WritePointerTarget(uint32_t pointer, uint32_t bank, uint32_t value) {
    if (pointer < 0x40)
        m_io.Write(int(pointer), value);
    else
        *RamCell(bank, pointer) = uint16_t(value & 0xFF);
}

// Pointer 0 wraps within 0x00-0xFF and never touches a bank: up from 0xFF gives 0x00.
void CCpu::StepPointer0() {
    uint32_t control = m_io.sfr.Bank0(sfr::kStepCon);
    if (!(control & sfr::kStepPtr0)) return;
    int delta = (control & sfr::kUpPtr0) ? 1 : -1;
    m_io.Write(sfr::kPtr0, (m_io.sfr.Bank0(sfr::kPtr0) + delta) & 0xFF);
}

void CCpu::StepPointer(int pointerReg, int bankReg, uint32_t enableBit, uint32_t upBit) {
    uint32_t control = m_io.sfr.Bank0(sfr::kStepCon);
    if (!(control & enableBit)) return;
    uint32_t p = m_io.sfr.Bank0(pointerReg), bank = m_io.sfr.Bank0(bankReg);
    // The bank carry is masked by bankCount - 1. With 16 banks, up from 0xFF in bank 15 gives 0x80
    // in bank 0, and down from 0x80 in bank 0 gives 0xFF in bank 15. A pointer below 0x80 just
    // steps, so 0x7F up gives 0x80 with no carry.
    uint32_t banks = uint32_t(m_io.bankCount) - 1;
    // The pointer stays in the banked window 0x80-0xFF and carries into its bank.
    if (control & upBit) {
        if (p == 0xFF) {
            m_io.Write(pointerReg, 0x80);
            m_io.Write(bankReg, (bank + 1) & banks);
        } else {
            m_io.Write(pointerReg, p + 1);
        }
    } else {
        if (p == 0x80) {
            m_io.Write(pointerReg, 0xFF);
            m_io.Write(bankReg, (bank - 1) & banks);
        } else {
            m_io.Write(pointerReg, (p - 1) & 0xFF);
        }
    }
}

// Reads without side effects: no pointer steps, and the LCD port is only peeked. Port 0 addresses
// through pointer 0 with BSR as its bank; ports 1 and 2 use their own pointer and bank registers.
uint32_t CCpu::PeekOperand(int f) const {
    f &= 0xFF;
    const CSFRRam& s = m_io.sfr;
    if (f >= 0x40) return *const_cast<CCpu*>(this)->RamCell(s.Bank0(sfr::kBsr), f) & 0xFF;
    switch (f) {
        case sfr::kInd0:
            return ReadPointerTarget(s.Bank0(sfr::kPtr0), s.Bank0(sfr::kBsr));
        case sfr::kInd1:
            return ReadPointerTarget(s.Bank0(sfr::kPtr1), s.Bank0(sfr::kBank1));
        case sfr::kInd2:
            return ReadPointerTarget(s.Bank0(sfr::kPtr2), s.Bank0(sfr::kBank2));
        case sfr::kLcdData:
            return m_io.lcd.PortPeek(s);
        default:
            return s.Read(f);
    }
}

uint32_t CCpu::ReadOperand(int f) {
    f &= 0xFF;
    // The value is taken before the pointer steps or the LCD port advances, so it comes from the
    // cell the pointer named at the start.
    uint32_t v = PeekOperand(f);
    switch (f) {
        case sfr::kInd0:
            StepPointer0();
            break;
        case sfr::kInd1:
            StepPointer(sfr::kPtr1, sfr::kBank1, sfr::kStepPtr1, sfr::kUpPtr1);
            break;
        case sfr::kInd2:
            StepPointer(sfr::kPtr2, sfr::kBank2, sfr::kStepPtr2, sfr::kUpPtr2);
            break;
        case sfr::kLcdData:
            m_io.lcd.PortRead(m_io.sfr);
            break;
        default:
            break;
    }
    return v;
}

void CCpu::WriteOperand(int f, uint32_t value) {
    f &= 0xFF;
    uint32_t v = value & 0xFF;
    const CSFRRam& s = m_io.sfr;
    // RAM writes store the low byte directly and bypass the peripherals.
    if (f >= 0x40) {
        *RamCell(s.Bank0(sfr::kBsr), f) = uint16_t(v);
        return;
    }
    switch (f) {
        case sfr::kInd0:
            WritePointerTarget(s.Bank0(sfr::kPtr0), s.Bank0(sfr::kBsr), v);
            // The write comes first and the step after, so the value lands at the pointer's old
            // target.
            StepPointer0();
            break;
        case sfr::kInd1:
            WritePointerTarget(s.Bank0(sfr::kPtr1), s.Bank0(sfr::kBank1), v);
            StepPointer(sfr::kPtr1, sfr::kBank1, sfr::kStepPtr1, sfr::kUpPtr1);
            break;
        case sfr::kInd2:
            WritePointerTarget(s.Bank0(sfr::kPtr2), s.Bank0(sfr::kBank2), v);
            StepPointer(sfr::kPtr2, sfr::kBank2, sfr::kStepPtr2, sfr::kUpPtr2);
            break;
        case sfr::kLcdData:
            m_io.lcd.PortWrite(m_io.sfr, v);
            break;
        default:
            m_io.OperandWrite(f, v);
            break;
    }
}

uint32_t CCpu::ReadBanked(int bank, int offset) {
    uint32_t saved = m_io.sfr.Bank0(sfr::kBsr);
    // BSR is swapped through the peripherals' Write and restored afterwards, so offset resolves as
    // an operand address in that bank. Push and Pop reach their low stack halves this way.
    m_io.Write(sfr::kBsr, uint32_t(bank));
    uint32_t v = ReadOperand(offset);
    m_io.Write(sfr::kBsr, saved);
    return v;
}

void CCpu::WriteBanked(int bank, int offset, uint32_t value) {
    uint32_t saved = m_io.sfr.Bank0(sfr::kBsr);
    m_io.Write(sfr::kBsr, uint32_t(bank));
    WriteOperand(offset, value);
    m_io.Write(sfr::kBsr, saved);
}

// Resolves the cell a write to operand f would reach, following WriteOperand's routing without its
// side effects. The LCD port gives page (& 3) * kColumns + address while its address lies inside
// the columns; otherwise it gives the port register itself.
SWatchCell CCpu::OperandTarget(int f) const {
    f &= 0xFF;
    const CSFRRam& s = m_io.sfr;
    auto ram = [](uint32_t bank, uint32_t address) -> SWatchCell {
        if (address >= 0x80) return {EWatchSpace::BankedRam, (bank & 0xFF) * 128 + address};
        return {EWatchSpace::CommonRam, address};
    };
    auto pointer = [&](int ptr, int bankReg) -> SWatchCell {
        uint32_t p = s.Bank0(ptr);
        if (p < 0x40) return {EWatchSpace::Register, p};
        return ram(s.Bank0(bankReg), p);
    };
    if (f >= 0x40) return ram(s.Bank0(sfr::kBsr), uint32_t(f));
    switch (f) {
        case sfr::kInd0:
            return pointer(sfr::kPtr0, sfr::kBsr);
        case sfr::kInd1:
            return pointer(sfr::kPtr1, sfr::kBank1);
        case sfr::kInd2:
            return pointer(sfr::kPtr2, sfr::kBank2);
        case sfr::kLcdData: {
            uint32_t address = s.Bank0(sfr::kLcdAddress);
            if (address >= uint32_t(CLCDRam::kColumns))
                return {EWatchSpace::Register, sfr::kLcdData};
            return {EWatchSpace::Lcd, (s.Bank0(sfr::kLcdPage) & 3) * CLCDRam::kColumns + address};
        }
        default:
            return {EWatchSpace::Register, uint32_t(f)};
    }
}

void CCpu::WatchOperandWrite(int f, uint32_t value) {
    SWatchCell cell = OperandTarget(f);
    // Only the first stop is kept. The cell comes from the pointers and BSR as they are now, so it
    // names the write's target only while they still hold the values the write used.
    if (m_points.Watched(cell.space, cell.index) && !m_stop)
        m_stop = {EStopReason::Watchpoint, cell.index, 0, value & 0xFF, m_instructions};
}

void CCpu::WatchPush() {
    // The cells just pushed: the two below the stack pointer before the push, at SP and SP + 1.
    uint32_t sp = m_io.sfr.Sp();
    for (uint32_t s : {sp, (sp + 1) & 0xFF}) {
        // This is the same linear index Push reaches through WriteBanked. With 16 banks, s = 0x10
        // is bank 15, offset 0x90, which is 15 * 128 + 0x90 = 16 * 128 + 0x10.
        uint32_t index = uint32_t(m_io.bankCount) * 128 + s;
        if (m_points.Watched(EWatchSpace::BankedRam, index) && !m_stop)
            m_stop = {EStopReason::Watchpoint, index, 0, m_banked[index], m_instructions};
    }
}
