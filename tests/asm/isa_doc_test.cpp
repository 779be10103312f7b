// docs/isa.md carries the generated instruction reference; it must match the table.
#include <gtest/gtest.h>

#include <string>

#include "core/isa_table.h"
#include "isa/isa_reference.h"
#include "tests/support/files.h"

namespace {

std::string ReadDoc(const std::string& relative) {
    return Slurp(std::string(ORVANE_SOURCE_DIR) + "/" + relative);
}

TEST(IsaDoc, GeneratedReferenceIsUpToDate) {
    std::string doc = ReadDoc("docs/isa.md");
    std::optional<std::string> block = isa::GeneratedBlock(doc);
    // ASSERT rather than EXPECT, because dereferencing an empty optional in the next check would
    // be undefined.
    ASSERT_TRUE(block.has_value()) << "docs/isa.md lacks the generated-reference markers";
    // Only the text between the markers is compared with the freshly generated reference, so
    // hand-written prose elsewhere in the file may change freely.
    EXPECT_TRUE(*block == isa::IsaReference())
        << "docs/isa.md is out of date; run: build/bin/orvane-disasm --isa-reference --update "
           "docs/isa.md";
}

// Fixed bits appear as 0 or 1 and operand fields as letters. Two-word forms add the second word
// after " + ".
TEST(IsaDoc, EncodingPatternsComeFromMatchMaskAndFields) {
    EXPECT_EQ(isa::EncodingPattern(*FindInstr("adda")), "0001 0000 ffff ffff");
    EXPECT_EQ(isa::EncodingPattern(*FindInstr("jbc")), "0101 1bbb ffff ffff + tttt tttt tttt tttt");
    EXPECT_EQ(isa::EncodingPattern(*FindInstr("movd")), "100d dddd ssss ssss");
    EXPECT_EQ(isa::EncodingPattern(*FindInstr("ljmp")),
              "0000 0000 0010 nnnn + tttt tttt tttt tttt");
    EXPECT_EQ(isa::EncodingPattern(*FindInstr("pcall")), "111t tttt tttt tttt");
    // The return has no operand field, so all 16 bits are fixed.
    EXPECT_EQ(isa::EncodingPattern(*FindInstr("ret")), "0010 1011 1111 1110");
    // Every pattern spells out all 16 bits.
    for (const InstrDesc& d : InstructionTable())
        EXPECT_EQ(isa::EncodingPattern(d).find('?'), std::string::npos) << d.mnemonic;
}

TEST(IsaDoc, ReplacingTheBlockKeepsTheProse) {
    // Prose sits on both sides of the markers, so the checks below can see whether it survives.
    std::string doc = std::string("intro\n") + isa::kReferenceBegin + "\n\nold\n\n" +
                      isa::kReferenceEnd + "\noutro\n";
    ASSERT_TRUE(isa::ReplaceGeneratedBlock(doc, "new\n"));
    EXPECT_EQ(*isa::GeneratedBlock(doc), "new\n");
    // "intro\n" and "outro\n" are both 6 characters, which is why 6 is used here and on the next
    // line.
    EXPECT_EQ(doc.substr(0, 6), "intro\n");
    EXPECT_EQ(doc.substr(doc.size() - 6), "outro\n");
    std::string plain = "no markers";
    // With no markers, the replacement reports failure.
    EXPECT_FALSE(isa::ReplaceGeneratedBlock(plain, "x"));
}

}  // namespace
