/*
 * Builds a markdown reference of the instruction set from the instruction table, the register
 * names and the flag bit names, and splices it into a document between two marker lines.
 * IsaReference writes one table row per instruction form, with EncodingPattern drawing the first
 * word's 16 bits as letters: fixed opcode bits as 0 or 1, operand bits as their role letter, and
 * target bits as t. GeneratedBlock and ReplaceGeneratedBlock both find the block by
 * kReferenceBegin and kReferenceEnd, with the block starting after the newline that ends the begin
 * marker's line. ReplaceGeneratedBlock puts one blank line on each side of the block and
 * GeneratedBlock strips them, so a block read back equals the one written.
 */
#include "isa/isa_reference.h"

#include "isa/operand_encoder.h"
#include "isa/register_names.h"
#include "util/strfmt.h"

namespace isa {

namespace {

// A fixed bit comes from match where mask is set; otherwise the first field covering the bit names
// it. Near fields are skipped because their bits are the whole second word, which EncodingPattern
// writes separately. A bit that is neither fixed nor in a field shows as '?'.
char BitLetter(const InstrDesc& d, int bit) {
    if (d.mask & (1u << bit)) return (d.match >> bit) & 1 ? '1' : '0';
    for (int i = 0; i < d.fieldCount; ++i) {
        const FieldDesc& f = d.fields[i];
        if (f.kind == FieldKind::Near || bit < f.shift || bit >= f.shift + f.width) continue;
        // A long target's high bits sit in the first word, so they are marked n rather than t.
        if (f.kind == FieldKind::Long) return 'n';
        return IsTargetField(f) ? 't' : f.role;
    }
    return '?';
}

// kNames is indexed by bit number, so flags 0x05 gives "C Z"; no bits set gives an en dash so the
// table cell is not empty.
std::string Flags(uint8_t flags) {
    static const char* const kNames[] = {"C", "DC", "Z", "OV", "LE", "GE", "S6", "S7"};
    std::string s;
    for (int b = 0; b < 8; ++b) {
        if (!(flags & (1u << b))) continue;
        if (!s.empty()) s += ' ';
        s += kNames[b];
    }
    return s.empty() ? "–" : s;
}

std::string Notes(const InstrDesc& d) {
    // Carry-up is tested first, so a form with both attributes shows only ◆▲.
    if (d.attrs & kAttrCarryUp) return "◆▲";
    if (d.attrs & kAttrBorrowDown) return "◆▼";
    return "";
}

// A '|' in a description would end the markdown table cell, so it gets a backslash in front.
std::string Escape(const char* text) {
    std::string s;
    for (const char* p = text; *p; ++p) {
        if (*p == '|') s += '\\';
        s += *p;
    }
    return s;
}

}  // namespace

std::string EncodingPattern(const InstrDesc& d) {
    std::string s;
    for (int bit = 15; bit >= 0; --bit) {
        s += BitLetter(d, bit);
        // A space goes after bits 12, 8 and 4, giving four groups of four with no trailing space.
        if (bit % 4 == 0 && bit) s += ' ';
    }
    if (d.length == 2) s += " + tttt tttt tttt tttt";
    return s;
}

std::string IsaReference() {
    std::string out;
    out += "### Instructions\n\n";
    out +=
        "In encoding order. Operands in assembly order; `t` is a jump or call target, `n` the "
        "bits 16-19 of a long target. Flags: the status bits the instruction may change. "
        "◆▲ and ◆▼: composite pointer arithmetic with carry or borrow into the next byte "
        "(see Addressing).\n\n";
    out += "| Mnemonic | Operands | Encoding | Words | Cycles | Flags | Operation |\n";
    out += "|---|---|---|---|---|---|---|\n";
    for (const InstrDesc& d : InstructionTable()) {
        std::string ops = OperandLetters(d);
        std::string notes = Notes(d);
        // The temporary string behind ("`" + ops + "`").c_str() lives until the end of the full
        // expression, so the pointer stays valid during StrFormat. Notes get a leading space only
        // when present.
        out += StrFormat("| `%s` | %s | `%s` | %d | %d | %s | %s%s |\n", d.mnemonic,
                         ops.empty() ? "–" : ("`" + ops + "`").c_str(), EncodingPattern(d).c_str(),
                         d.length, d.cycles, Flags(d.flags).c_str(), Escape(d.description).c_str(),
                         notes.empty() ? "" : (" " + notes).c_str());
    }
    out += "\n### Register names\n\n";
    out +=
        "Names the assembler knows for the special-function registers (a symbol of the same "
        "name in the source takes precedence); the disassembler writes operands with them.\n\n";
    out += "| Name | SFR | Role |\n|---|---|---|\n";
    for (const BuiltinName& r : RegisterNames())
        out += StrFormat("| `%s` | 0x%02X | %s |\n", r.name, r.value, r.role);
    out += "\n### Status flag bits\n\n";
    out +=
        "Bit numbers of `STATUS` (SFR 0x0F), usable as the bit operand (`jbs STATUS, Z, t`).\n\n";
    out += "| Name | Bit | Meaning |\n|---|---|---|\n";
    for (const BuiltinName& b : FlagBitNames())
        out += StrFormat("| `%s` | %d | %s |\n", b.name, b.value, b.role);
    // FlagBitNames covers bits 0-5 only, so the row for bits 6 and 7 is written by hand.
    out += "| – | 6, 7 | status bits 6 and 7, cleared by `clrsb` |\n";
    return out;
}

std::optional<std::string> GeneratedBlock(const std::string& doc) {
    size_t b = doc.find(kReferenceBegin);
    if (b == std::string::npos) return std::nullopt;
    b = doc.find('\n', b);
    size_t e = doc.find(kReferenceEnd);
    // The end marker is searched from the start of the document, so an end marker that comes
    // before the begin marker's line also gives nullopt.
    if (b == std::string::npos || e == std::string::npos || e < b) return std::nullopt;
    // The block runs from after the begin line's newline up to the character before the end
    // marker.
    std::string block = doc.substr(b + 1, e - b - 1);
    // One blank line separates the markers from the block.
    if (block.size() >= 2 && block.front() == '\n' && block.back() == '\n') {
        block = block.substr(1, block.size() - 2);
    }
    return block;
}

bool ReplaceGeneratedBlock(std::string& doc, const std::string& block) {
    size_t b = doc.find(kReferenceBegin);
    size_t e = doc.find(kReferenceEnd);
    if (b == std::string::npos || e == std::string::npos || e < b) return false;
    b = doc.find('\n', b);
    // b > e means the begin marker's line also holds the end marker, which leaves no room for a
    // block.
    if (b == std::string::npos || b > e) return false;
    // The begin line and its newline are kept, the old contents are dropped, and everything from
    // the end marker onward is kept.
    doc = doc.substr(0, b + 1) + "\n" + block + "\n" + doc.substr(e);
    return true;
}

}  // namespace isa
