// The executor's bodies, shared by the reference path (cpu_execute.cpp) and the batch path
// (run_batch.cpp), which compiles them into its loop.
//
// Bookkeeping common to all forms comes from the table: the cycle count, and the advance of
// the PC by the form's length before the body runs (forms marked kAttrNoAdvance set the PC
// themselves). Notation of the bodies:
//   rd(f)  operand read with side effects     pk(f)  the same without side effects
//   W(f)   operand write with side effects    Near   (PC & 0x10000) + w2, after the advance
//   ToA / ToF  put an ALU result into A or the operand and copy the flags the form changes.
// Results are written before the flags are copied, so a result stored into the status
// register keeps only the bits the instruction's flags do not cover.
#pragma once

#include <array>

#include "core/cpu.h"

namespace executor {

// Exchanges the two nibbles of the low byte and drops anything above bit 7: 0x3A gives 0xA3, and
// 0x13A also gives 0xA3.
inline uint32_t Swap(uint32_t v) {
    return ((v & 0xF) << 4) | ((v >> 4) & 0xF);
}

}  // namespace executor

// The operand as the 8-bit ALU sees it. For the two pointer registers, bit 7 is replaced by bit 0
// of the matching bank register, so pointer 0x05 with bank bit 1 reads as 0x85. Every other
// register is the plain peek.
inline uint32_t CCpu::pkComposite(int f) const {
    uint32_t v = pk(f);
    if (f >= 0x40) [[likely]]
        return v;
    if (f == sfr::kPtr1) return (v & 0x7F) | (m_io.sfr.Bank0(sfr::kBank1) & 1) << 7;
    if (f == sfr::kPtr2) return (v & 0x7F) | (m_io.sfr.Bank0(sfr::kBank2) & 1) << 7;
    return v;
}

// While a repeat is active, each advance counts down and sends the PC back to the repeat target
// instead of past the instruction. At count 0 the target is cleared, which lets the interrupt scan
// in ExecuteT run again, and the PC moves on by n within kPcMask.
inline void CCpu::AdvancePcFrom(uint32_t pc, uint32_t n) {
    if (m_repeatCount > 0) [[unlikely]] {
        --m_repeatCount;
        m_io.sfr.SetPc(m_repeatTarget);
    } else {
        m_repeatTarget = 0;
        m_io.sfr.SetPc((pc + n) & kPcMask);
    }
}

inline void CCpu::AdvancePc(int n) {
    AdvancePcFrom(m_io.sfr.Pc(), uint32_t(n));
}

// Multi-byte steps: a carry out of the table pointer low byte, the PC low byte or a
// composite pointer goes on into the next byte, through the ALU but without flags.
template <bool kDebug>
[[gnu::always_inline]] inline void CCpu::CarryUp(int f, uint32_t result, uint32_t carry) {
    if (f >= 0x40) [[likely]]
        return;
    switch (f) {
        case sfr::kTbll:
            if (carry) wr<kDebug>(sfr::kTblh, AluAdd(rd(sfr::kTblh), 1, 0).result);
            break;
        case sfr::kPcl:
            if (carry) wr<kDebug>(sfr::kPch, AluAdd(rd(sfr::kPch), 1, 0).result);
            break;
        case sfr::kPtr1:
        case sfr::kPtr2: {
            int bank = f == sfr::kPtr1 ? sfr::kBank1 : sfr::kBank2;
            // The result's bit 7 goes back into bank bit 0, the reverse of pkComposite. A carry
            // adds 2, so it lands in the bank bits above that bit: composite 0xFF plus 1 gives
            // 0x00 with carry, which clears bank bit 0 and raises the bank register by 2.
            m_io.SetBit(bank, 0, result >> 7);
            if (carry) wr<kDebug>(bank, AluAdd(rd(bank), 2, 0).result);
            break;
        }
        default:
            break;
    }
}

template <bool kDebug>
[[gnu::always_inline]] inline void CCpu::BorrowDown(int f, uint32_t result, uint32_t carry) {
    // Decrements the next byte when the carry is clear, the reverse sense of CarryUp. For the
    // pointers, bank bit 0 again takes the result's bit 7 and the bank register drops by 2.
    if (f >= 0x40) [[likely]]
        return;
    switch (f) {
        case sfr::kTbll:
            if (!carry) wr<kDebug>(sfr::kTblh, AluSub(rd(sfr::kTblh), 1, 0).result);
            break;
        case sfr::kPcl:
            if (!carry) wr<kDebug>(sfr::kPch, AluSub(rd(sfr::kPch), 1, 0).result);
            break;
        case sfr::kPtr1:
        case sfr::kPtr2: {
            int bank = f == sfr::kPtr1 ? sfr::kBank1 : sfr::kBank2;
            m_io.SetBit(bank, 0, result >> 7);
            if (!carry) wr<kDebug>(bank, AluSub(rd(bank), 2, 0).result);
            break;
        }
        default:
            break;
    }
}

template <bool kDebug>
[[gnu::always_inline]] inline void CCpu::Run(Op op, uint16_t w, uint32_t pc) {
    // pc is the fetch address, not the advanced PC, so W2 reads the word after the opcode and the
    // call forms take their return address from it. f and k are the same low byte, used as a
    // register number or as an immediate.
    const int f = w & 0xFF;
    const uint32_t k = w & 0xFF;
    // The second word of two-word forms, and the bit of bit forms, where a form has them.
    auto W2 = [this, pc] { return m_program[(pc + 1) & kProgramMask]; };
    auto Bit = [w] { return 1u << ((w >> 8) & 7); };
    uint32_t v, a, r;
    SAluOut o;
    auto W = [this](int reg, uint32_t value) { wr<kDebug>(reg, value); };
    auto ToA = [this](const SAluOut& out, uint8_t flags) {
        SetA(out.result);
        CopyFlags(flags, out);
    };
    auto ToF = [this](int reg, const SAluOut& out, uint8_t flags) {
        wr<kDebug>(reg, out.result);
        CopyFlags(flags, out);
    };
    // WatchPush runs right after the push, and only in debug builds.
    auto Call = [this](uint32_t ret, uint32_t target) {
        Push(ret);
        if constexpr (kDebug) WatchPush();
        Jump(target);
    };
    constexpr uint8_t kAll = kFlagsAll, kDec = kFlagsDecimal, kStep = kFlagsStep;
    switch (op) {
        // clang-format off
        case Op::Nop:   break;
        case Op::ClrSb: m_io.sfr.SetStatusBits(kFlagS7, 0); m_io.sfr.SetStatusBits(kFlagS6, 0); break;
        case Op::Stby:  Standby(); break;
        case Op::Ret:   Jump(Pop()); break;
        case Op::Reti:  Jump(Pop()); m_io.sfr.SetControlBit(sfr::kInterruptEnable, true); break;
        // Bits 0-3 of the opcode word become address bits 16-19 above the second word, so nibble 3
        // with 0x1234 goes to 0x31234. LCALL returns past both words, at pc + 2.
        case Op::Ljmp:  Jump((w & 0xFu) * 0x10000 + W2()); break;
        case Op::Lcall: Call(pc + 2, (w & 0xFu) * 0x10000 + W2()); break;

        // Nibble rotate through A: with A 0x12 and operand 0x34, the operand becomes 0x23 and A
        // becomes 0x14. Memory forms peek the operand and leave the side effects to the write, so
        // a read-modify-write triggers only the write's side effects.
        case Op::Rrd:   v = pk(f); a = A(); W(f, (a & 0xF) << 4 | v >> 4); SetA((a & 0xF0) | (v & 0xF)); break;
        case Op::OrA:   r = A() | rd(f);  SetA(r); SetZ(r); break;
        case Op::OrM:   r = pk(f) | A();  W(f, r); SetZ(r); break;
        case Op::AndA:  r = A() & rd(f);  SetA(r); SetZ(r); break;
        case Op::AndM:  r = pk(f) & A();  W(f, r); SetZ(r); break;
        case Op::XorA:  r = A() ^ rd(f);  SetA(r); SetZ(r); break;
        case Op::XorM:  r = pk(f) ^ A();  W(f, r); SetZ(r); break;
        case Op::CplA:  r = ~rd(f) & 0xFF; SetA(r); SetZ(r); break;
        case Op::CplM:  r = ~pk(f) & 0xFF; W(f, r); SetZ(r); break;
        case Op::RrcA:  v = rd(f); SetA(C() << 7 | v >> 1); SetCarry(v & 1); break;
        case Op::RrcM:  v = pk(f); W(f, C() << 7 | v >> 1); SetCarry(v & 1); break;
        case Op::RlcA:  v = rd(f); SetA(v << 1 | C()); SetCarry(v >> 7); break;
        case Op::RlcM:  v = pk(f); W(f, (v << 1 | C()) & 0xFF); SetCarry(v >> 7); break;
        case Op::SwpA:  SetA(executor::Swap(rd(f))); break;
        case Op::SwpM:  W(f, executor::Swap(pk(f))); break;

        case Op::AddA:  ToA(AluAdd(A(), rd(f), 0), kAll); break;
        // The composite read lets a pointer add reach the bank bit. The carry goes to CarryUp
        // after the flags are set, so table pointer low 0xFF plus A 1 leaves 0x00 and raises the
        // high byte.
        case Op::AddM:  o = AluAdd(pkComposite(f), A(), 0); ToF(f, o, kAll); CarryUp<kDebug>(f, o.result, o.flags & kFlagC); break;
        case Op::AdcA:  ToA(AluAdd(A(), rd(f), C()), kAll); break;
        case Op::AdcM:  o = AluAdd(pkComposite(f), A(), C()); ToF(f, o, kAll); CarryUp<kDebug>(f, o.result, o.flags & kFlagC); break;
        case Op::DadA:  ToA(AluDecimalAdd(A(), rd(f), C()), kDec); break;
        case Op::DadM:  ToF(f, AluDecimalAdd(pk(f), A(), C()), kDec); break;
        // Subtract forms take the operand minus A, not A minus the operand: operand 5 and A 3 give
        // 2. The borrow-in is NotC, so SBC takes one more when the carry is clear.
        case Op::SubA:  ToA(AluSub(rd(f), A(), 0), kAll); break;
        case Op::SubM:  o = AluSub(pkComposite(f), A(), 0); ToF(f, o, kAll); BorrowDown<kDebug>(f, o.result, o.flags & kFlagC); break;
        case Op::SbcA:  ToA(AluSub(rd(f), A(), NotC()), kAll); break;
        case Op::SbcM:  o = AluSub(pkComposite(f), A(), NotC()); ToF(f, o, kAll); BorrowDown<kDebug>(f, o.result, o.flags & kFlagC); break;
        case Op::DsbA:  ToA(AluDecimalSub(rd(f), A(), NotC()), kDec); break;
        case Op::DsbM:  ToF(f, AluDecimalSub(pk(f), A(), NotC()), kDec); break;
        case Op::IncA:  ToA(AluAdd(1, rd(f), 0), kStep); break;
        case Op::IncM:  o = AluAdd(1, pkComposite(f), 0); ToF(f, o, kStep); CarryUp<kDebug>(f, o.result, o.flags & kFlagC); break;
        case Op::DecA:  ToA(AluSub(rd(f), 1, 0), kStep); break;
        case Op::DecM:  o = AluSub(pkComposite(f), 1, 0); ToF(f, o, kStep); BorrowDown<kDebug>(f, o.result, o.flags & kFlagC); break;

        case Op::Lda:   r = rd(f); SetA(r); SetZ(r); break;
        case Op::Sta:   W(f, A()); break;
        // These shift through the carry like RRC and RLC but leave the carry unchanged.
        case Op::SrcA:  SetA(C() << 7 | rd(f) >> 1); break;
        case Op::SlcA:  SetA(rd(f) << 1 | C()); break;
        case Op::Clr:   W(f, 0); SetZ(0); break;
        case Op::Tst:   SetZ(rd(f)); break;
        case Op::StLn:  W(f, (pk(f) & 0xF0) | (A() & 0xF)); break;
        // The advance has already run, so the target is the next instruction, which then runs v
        // times. With v 3 the count is 2, and AdvancePcFrom sends the PC back twice. With v 0 the
        // instruction runs 256 times.
        case Op::Rep:   v = rd(f); m_repeatCount = v ? int32_t(v) - 1 : 255; m_repeatTarget = m_io.sfr.Pc(); m_io.sfr.EndStretch(); break;
        case Op::StHn:  W(f, (A() & 0xF) << 4 | (pk(f) & 0xF)); break;
        case Op::LdLn:  SetA(rd(f) & 0xF); break;
        case Op::LdHn:  SetA(rd(f) >> 4); break;
        case Op::TblA:  W(f, ProgramByte(m_io.sfr.TablePointer() + A())); break;

        case Op::LdTl:  m_io.Write(sfr::kTbll, k); break;
        case Op::LdTh:  m_io.Write(sfr::kTblh, k); break;
        case Op::LdTu:  m_io.Write(sfr::kTblu, k); break;
        case Op::Bank:  m_io.Write(sfr::kBsr, k); break;
        case Op::OrI:   r = A() | k; SetA(r); SetZ(r); break;
        case Op::AndI:  r = A() & k; SetA(r); SetZ(r); break;
        case Op::XorI:  r = A() ^ k; SetA(r); SetZ(r); break;
        case Op::JgeI:  if (A() >= k) Jump(Near(W2())); break;
        case Op::JleI:  if (A() <= k) Jump(Near(W2())); break;
        case Op::JeqI:  if (A() == k) Jump(Near(W2())); break;
        case Op::AddI:  ToA(AluAdd(A(), k, 0), kAll); break;
        case Op::AdcI:  ToA(AluAdd(A(), k, C()), kAll); break;
        case Op::SubI:  ToA(AluSub(k, A(), 0), kAll); break;
        case Op::SbcI:  ToA(AluSub(k, A(), NotC()), kAll); break;
        case Op::Ldi:   SetA(k); break;
        case Op::Rld:   v = pk(f); a = A(); W(f, (v & 0xF) << 4 | (a & 0xF)); SetA((a & 0xF0) | v >> 4); break;
        case Op::DjnzA: r = (rd(f) - 1) & 0xFF; SetA(r); if (r) Jump(Near(W2())); break;
        // Flags are not copied, and the jump tests only the 8-bit result, so the loop ends when
        // the low byte reaches 0 whatever the borrow does to the next byte.
        case Op::Djnz:  o = AluSub(pkComposite(f), 1, 0); W(f, o.result); if (o.result) Jump(Near(W2())); BorrowDown<kDebug>(f, o.result, o.flags & kFlagC); break;
        case Op::XchL:  v = pk(f); a = A(); W(f, (v & 0xF0) | (a & 0xF)); SetA((a & 0xF0) | (v & 0xF)); break;
        // This is not a plain swap of the high nibbles. A's low nibble goes to the operand's high
        // nibble, and the operand's high nibble goes to A's low nibble: A 0x12 and operand 0x34
        // give operand 0x24 and A 0x13.
        case Op::XchH:  v = pk(f); a = A(); W(f, (a & 0xF) << 4 | (v & 0xF)); SetA((a & 0xF0) | v >> 4); break;
        case Op::Xch:   v = pk(f); W(f, A()); SetA(v); break;
        case Op::Jge:   if (A() >= rd(f)) Jump(Near(W2())); break;
        case Op::Jle:   if (A() <= rd(f)) Jump(Near(W2())); break;
        case Op::Jeq:   if (A() == rd(f)) Jump(Near(W2())); break;

        case Op::Tbl:    W(f, ProgramByte(m_io.sfr.TablePointer())); break;
        // The byte is read before the pointer moves, and the pointer wraps within 24 bits:
        // 0xFFFFFF plus 1 gives 0.
        case Op::TblInc: W(f, ProgramByte(m_io.sfr.TablePointer())); m_io.sfr.SetTablePointer((m_io.sfr.TablePointer() + 1) & 0xFFFFFF); break;
        case Op::TblDec: W(f, ProgramByte(m_io.sfr.TablePointer())); m_io.sfr.SetTablePointer((m_io.sfr.TablePointer() - 1) & 0xFFFFFF); break;
        case Op::Jbc:   if (!(rd(f) & Bit())) Jump(Near(W2())); break;
        case Op::Jbs:   if (rd(f) & Bit()) Jump(Near(W2())); break;
        case Op::Bclr:  W(f, pk(f) & ~Bit()); break;
        case Op::Bset:  W(f, pk(f) | Bit()); break;
        case Op::Btgl:  W(f, pk(f) ^ Bit()); break;
        case Op::Scall: Call(pc + 1, w & 0x0FFFu); break;
        case Op::MovD:  W((w >> 8) & 0x1F, rd(w & 0xFF)); break;
        case Op::MovS:  W(w & 0xFF, rd((w >> 8) & 0x1F)); break;
        // The fetch address keeps bits 13 and up and takes bits 0-12 from the word, so pc 0x12345
        // with 0x0ABC goes to 0x12ABC.
        case Op::Pjmp:  Jump((pc & ~0x1FFFu) + (w & 0x1FFFu)); break;
        case Op::Pcall: Call(pc + 1, (pc & ~0x1FFFu) + (w & 0x1FFFu)); break;
        // clang-format on
        case Op::Unknown:
        case Op::Count:
            break;
        default:
            __builtin_unreachable();
    }
}

template <bool kFast, bool kDebug>
[[gnu::always_inline]] inline CCpu::EExec CCpu::ExecuteT(bool resumed, uint32_t* cycles) {
    CSFRRam& s = m_io.sfr;
    // The interrupt scan before the fetch. The batch path knows whether a source may be
    // pending with the interrupts enabled; its stretch loop scans at its own check points.
    if constexpr (!kFast || kDebug) {
        bool scan;
        if constexpr (kFast)
            scan = m_interruptsArmed;
        else
            scan = s.Control() & sfr::kInterruptEnable;
        // There is no scan while a repeat runs, so an interrupt does not split the repeated
        // instruction. In debug builds, an SP that changed during the scan is reported to
        // WatchPush.
        if (scan && m_repeatTarget == 0) [[unlikely]] {
            uint32_t spBefore = s.Sp();
            ScanInterrupts();
            if constexpr (kDebug)
                if (s.Sp() != spBefore) WatchPush();
        }
    }
    const uint32_t pc = s.Pc();
    if constexpr (kDebug) {
        // The ignore address lets one fetch at that address pass its breakpoint. It is cleared on
        // every fetch, so it covers only the next one.
        const bool ignore = pc == m_ignoreBreakAt;
        m_ignoreBreakAt = CDebugPoints::kNone;
        if (!resumed && !ignore && m_points.IsBreakpoint(pc)) {
            m_stop = {EStopReason::Breakpoint, pc, 0, 0, m_instructions};
            return EExec::Break;
        }
        if (!resumed && m_points.ReachedRunTo(pc, s.Sp())) {
            m_points.ClearTargets();
            m_stop = {EStopReason::StepDone, pc, 0, 0, m_instructions};
            return EExec::Break;
        }
    }
    m_lastFetch = pc;
    const uint16_t w = m_program[pc & kProgramMask];
    const SDecoded d = g_decoded[w];
    if (d.op == Op::Unknown) [[unlikely]] {
        m_stop = {EStopReason::UnknownInstruction, pc, w, 0, m_instructions};
        return EExec::Unknown;
    }
    // timing holds the cycle count in bits 0-1 and the PC step above them: 0x06 means 2 cycles and
    // an advance of 1. A step of 0 marks the forms whose bodies set the PC.
    const uint32_t count = d.timing & 3;
    m_cycleCount = int32_t(count);
    if (cycles) *cycles = count;
    if (const uint32_t step = d.timing >> 2) [[likely]]
        AdvancePcFrom(pc, step);
    ++m_instructions;
    // The body runs after the advance, so a Jump overrides the advance and Rep reads the advanced
    // PC. W2 and the return addresses still use the fetch address.
    Run<kDebug>(d.op, w, pc);
    return EExec::Done;
}
