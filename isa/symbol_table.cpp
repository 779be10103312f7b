/*
 * Implements the symbol table and its text file. Add keeps each symbol once in a vector, indexed
 * by name and, for labels that fit 32 bits, also by address; LabelAt and LabelsAt read that
 * address index. ToText writes the file sorted by value, and Parse reads it back line by line
 * through ParseValue and IsSymbolName. Parse adds each symbol with Add, so a repeated name is a
 * fault. Load only reads the file's bytes and hands them to Parse.
 */
#include "isa/symbol_table.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "util/file_bytes.h"
#include "util/strfmt.h"

namespace isa {

namespace {

// Local names are qualified with a dot (main.loop), so any dot marks a name as not global.
bool IsGlobal(const std::string& name) {
    return name.find('.') == std::string::npos;
}

// Writes at least five hex digits, with the sign before the 0x: 10 gives 0x0000a and -10 gives
// -0x0000a. The magnitude is taken in unsigned arithmetic, so INT64_MIN does not overflow.
std::string FormatValue(int64_t v) {
    if (v < 0) return StrFormat("-0x%05llx", static_cast<unsigned long long>(0 - uint64_t(v)));
    return StrFormat("0x%05llx", static_cast<unsigned long long>(v));
}

bool ParseValue(const std::string& s, int64_t& v) {
    bool negative = !s.empty() && s[0] == '-';
    std::string digits = s.substr(negative ? 1 : 0);
    // Accepts 1 to 16 hex digits after 0x, so the digits always fit in 64 bits before the range
    // check.
    if (digits.size() < 3 || digits[0] != '0' || (digits[1] != 'x' && digits[1] != 'X') ||
        digits.size() > 18)
        return false;
    uint64_t u = 0;
    for (size_t i = 2; i < digits.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(digits[i]))) return false;
        u = u * 16 + uint64_t(std::isdigit(static_cast<unsigned char>(digits[i]))
                                  ? digits[i] - '0'
                                  : std::tolower(static_cast<unsigned char>(digits[i])) - 'a' + 10);
    }
    // A negative value may reach one past INT64_MAX. For example, -0x8000000000000000 gives u =
    // 2^63 and v = INT64_MIN, while the same digits without the sign fail.
    if (u > uint64_t(INT64_MAX) + (negative ? 1 : 0)) return false;
    v = negative ? int64_t(0 - u) : int64_t(u);
    return true;
}

}  // namespace

bool IsSymbolName(const std::string& name) {
    if (name.empty()) return false;
    auto start = [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '@';
    };
    // The first character may not be a digit; later ones may.
    if (!start(name[0])) return false;
    for (char c : name)
        if (!start(c) && !std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool SymbolTable::Add(const std::string& name, int64_t value, SymbolKind kind) {
    if (m_byName.count(name)) return false;
    // The index is taken before push_back, so it is the new symbol's position.
    m_byName[name] = m_symbols.size();
    m_symbols.push_back({name, value, kind});
    // Only labels are indexed by address. Equ values, and labels outside 0..UINT32_MAX, can be
    // found by name only.
    if (kind == SymbolKind::Label && value >= 0 && value <= int64_t(UINT32_MAX))
        m_labelsByAddress[uint32_t(value)].push_back(m_symbols.size() - 1);
    return true;
}

const Symbol* SymbolTable::Find(const std::string& name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : &m_symbols[it->second];
}

const std::string* SymbolTable::LabelAt(uint32_t address) const {
    auto it = m_labelsByAddress.find(address);
    if (it == m_labelsByAddress.end()) return nullptr;
    // Takes the first name without a dot, in adding order; otherwise falls back to the first label
    // added at that address.
    for (size_t i : it->second)
        if (IsGlobal(m_symbols[i].name)) return &m_symbols[i].name;
    return &m_symbols[it->second.front()].name;
}

std::vector<const Symbol*> SymbolTable::LabelsAt(uint32_t address) const {
    std::vector<const Symbol*> out;
    auto it = m_labelsByAddress.find(address);
    if (it != m_labelsByAddress.end())
        for (size_t i : it->second)
            out.push_back(&m_symbols[i]);
    return out;
}

std::string SymbolTable::ToText() const {
    std::vector<const Symbol*> sorted;
    for (const Symbol& s : m_symbols)
        sorted.push_back(&s);
    // Ties on value are ordered by name, so the output does not depend on adding order for
    // distinct names.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Symbol* a, const Symbol* b) {
        return a->value != b->value ? a->value < b->value : a->name < b->name;
    });
    std::string out = "; orvane-asm symbols: value kind name\n";
    for (const Symbol* s : sorted)
        out += FormatValue(s->value) + (s->kind == SymbolKind::Label ? " label " : " equ   ") +
               s->name + "\n";
    return out;
}

bool SymbolTable::Parse(const std::string& text, const std::string& fileName, SymbolTable& out,
                        std::string& error) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        auto fail = [&](const std::string& why) {
            error = StrFormat("%s:%d: %s", fileName.c_str(), number, why.c_str());
            return false;
        };
        std::istringstream fields(line);
        std::string value, kind, name, extra;
        // Blank lines yield no field and are skipped along with comment lines.
        if (!(fields >> value) || value[0] == ';') continue;
        if (!(fields >> kind >> name)) return fail("expected: value kind name");
        // Anything after the name must be a comment starting with ';'.
        if (fields >> extra && extra[0] != ';')
            return fail("unexpected '" + extra + "' after the name");
        int64_t v = 0;
        if (!ParseValue(value, v)) return fail("bad value '" + value + "' (expected 0x...)");
        SymbolKind k;
        if (kind == "label") {
            k = SymbolKind::Label;
            // Labels are limited to 0..0x1FFFFF here, which is narrower than the range Add
            // indexes.
            if (v < 0 || v > 0x1FFFFF) return fail("label address " + value + " out of range");
        } else if (kind == "equ") {
            k = SymbolKind::Equ;
        } else {
            return fail("unknown kind '" + kind + "' (expected label or equ)");
        }
        if (!IsSymbolName(name)) return fail("'" + name + "' is not a symbol name");
        // out is not cleared first, so a name already in out before the call also counts as listed
        // twice.
        if (!out.Add(name, v, k)) return fail("'" + name + "' is listed twice");
    }
    return true;
}

bool SymbolTable::Load(const std::string& path, SymbolTable& out, std::string& error) {
    CBuf bytes;
    if (ReadFileBytes(path, bytes) != FileRead::Ok) {
        error = "cannot read '" + path + "'";
        return false;
    }
    // The bytes are taken as they are; Parse splits them on newlines.
    std::string text(reinterpret_cast<const char*>(bytes.Data()), size_t(bytes.TotalBytes()));
    return Parse(text, path, out, error);
}

}  // namespace isa
