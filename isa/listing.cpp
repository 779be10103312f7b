/*
 * Formats the assembler's listing from entries that point at source lines and at the words each
 * placed in the image. Each entry prints its address, up to three words, the line number and the
 * source text. An equ shows its value instead of words, a placement of more than 16 words shows
 * only its size, and lines from a macro expansion get '+'. The file header is printed whenever the
 * entry's file pointer changes.
 */
#include "isa/listing.h"

#include "util/strfmt.h"

namespace isa {

namespace {

constexpr uint32_t kWordsPerLine = 3;

}  // namespace

std::string FormatListing(const std::vector<ListingEntry>& entries,
                          const std::vector<uint16_t>& image, const std::string& title) {
    std::string out = "; orvane-asm listing of " + title + "\n";
    out += "addr   words            line  source\n";
    const std::string* file = nullptr;
    for (const ListingEntry& e : entries) {
        // Files are compared by pointer, and file starts as nullptr, so the first entry always
        // prints a header, and returning from an include prints the outer file's header again.
        if (e.line->loc.file != file) {
            file = e.line->loc.file;
            out += "; file: " + *file + "\n";
        }
        std::string words;
        if (e.isEqu) {
            words = e.equKnown
                        ? StrFormat("= 0x%05llx", static_cast<unsigned long long>(e.equValue))
                        : "= ?";
        } else if (e.placed && e.words > 16) {
            words = StrFormat("(%u words)", e.words);
        } else if (e.placed) {
            for (uint32_t i = 0; i < e.words && i < kWordsPerLine; ++i)
                words += StrFormat("%s%04x", i ? " " : "", image[e.address + i]);
        }
        std::string addr = e.placed ? StrFormat("%05x", e.address) : "";
        out += StrFormat("%-5s  %-15s %5d%c %.*s\n", addr.c_str(), words.c_str(), e.line->loc.line,
                         e.line->context >= 0 ? '+' : ' ', int(e.line->text.size()),
                         e.line->text.data());
        // The rest of a dw or db of a few words, three to a line.
        if (e.placed && !e.isEqu && e.words <= 16) {
            // This only runs for 4 to 16 words. For example, a db of 7 words prints 3 on its own
            // line, then lines at address+3 with 3 words and at address+6 with 1 word.
            for (uint32_t i = kWordsPerLine; i < e.words; i += kWordsPerLine) {
                std::string more;
                for (uint32_t k = i; k < e.words && k < i + kWordsPerLine; ++k)
                    more += StrFormat("%s%04x", k > i ? " " : "", image[e.address + k]);
                out += StrFormat("%05x  %s\n", e.address + i, more.c_str());
            }
        }
    }
    return out;
}

}  // namespace isa
