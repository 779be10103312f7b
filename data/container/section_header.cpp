/*
 * Converts a section header between its struct form and the 68-byte stored form. Packing writes
 * the magic, the byte-reversed label and the three int32 fields, scrambles bytes 2..63 as one
 * block, and then sums the stored label bytes into the two checksums. Unpacking checks the magic
 * and both checksums against the stored bytes first. Only after that does it unscramble a copy and
 * undo the reversal.
 */
#include "data/container/section_header.h"

#include <algorithm>
#include <cstring>

#include "util/encrypt.h"
#include "util/le.h"

namespace {

constexpr int kLabelAt = 2;
constexpr int kScrambledBytes = 62;  // label, Num, DataLen, InnerOff
constexpr int kChecksumAAt = 64;
constexpr int kChecksumBAt = 66;

uint16_t ChecksumA(const uint8_t* label) {
    uint16_t sum = 0;
    for (int i = 0; i < kSectionLabelBytes; ++i)
        sum = uint16_t(sum + label[i]);
    return sum;
}

uint16_t ChecksumB(const uint8_t* label) {
    uint16_t sum = 0;
    for (int i = 0; i < kSectionLabelBytes; i += 2)
        sum = uint16_t(sum + label[i]);
    return sum;
}

}  // namespace

void PackSectionHeader(const SSectionHeader& header, uint8_t out[kSectionHeaderSize]) {
    std::memset(out, 0, kSectionHeaderSize);
    PutLe16(out, kSectionMagic);
    uint8_t* label = out + kLabelAt;
    std::memcpy(label, header.label.data(),
                std::min<size_t>(header.label.size(), kMaxSectionLabel));
    // Reversing all 50 bytes puts the NUL padding first, so a short label's characters sit in the
    // last stored bytes.
    std::reverse(label, label + kSectionLabelBytes);
    PutLe32(out + 52, header.num);
    PutLe32(out + 56, header.dataLen);
    PutLe32(out + 60, header.innerOff);
    C_Encrypt::Scramble(out + kLabelAt, kScrambledBytes);
    // label points into out, so both checksums are taken over the scrambled bytes as stored, which
    // is why Unpack can check them before unscrambling.
    PutLe16(out + kChecksumAAt, ChecksumA(label));
    PutLe16(out + kChecksumBAt, ChecksumB(label));
}

bool UnpackSectionHeader(const uint8_t in[kSectionHeaderSize], SSectionHeader* out) {
    if (GetLe16(in) != kSectionMagic) return false;
    if (GetLe16(in + kChecksumAAt) != ChecksumA(in + kLabelAt)) return false;
    if (GetLe16(in + kChecksumBAt) != ChecksumB(in + kLabelAt)) return false;
    uint8_t block[kScrambledBytes];
    std::memcpy(block, in + kLabelAt, kScrambledBytes);
    C_Encrypt::Scramble(block, kScrambledBytes);
    // Offsets in block are the header offsets minus 2, so Num at header byte 52 is block + 50.
    std::reverse(block, block + kSectionLabelBytes);
    if (out) {
        // Forcing byte 49 to NUL limits the label to 49 characters even when the stored bytes
        // carry no terminator.
        block[kMaxSectionLabel] = 0;
        out->label.assign(reinterpret_cast<const char*>(block));
        out->num = GetLe32(block + 50);
        out->dataLen = GetLe32(block + 54);
        out->innerOff = GetLe32(block + 58);
    }
    return true;
}
