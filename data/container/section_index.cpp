/*
 * Builds the section index by scanning for the two magic bytes, unpacking a header at each hit and
 * keeping those whose checksums match. It then works out nesting levels from the stored lengths.
 * Both scans feed TryHeaderAt and end in AssignLevels, so entries are in position order, which
 * FindAt's binary search relies on. The windowed scan reads through a caller callback and reads a
 * header that straddles a window end again at its own position. SectionListLines formats the
 * finished index.
 */
#include "data/container/section_index.h"

#include <algorithm>
#include <cstring>

#include "data/container/section_header.h"
#include "util/strfmt.h"

namespace {

constexpr int64_t kWindow = 60000;
constexpr int64_t kOverlap = 2;
// The magic is stored little-endian, so the low byte comes first in the file.
constexpr uint8_t kMagicLow = kSectionMagic & 0xFF;
constexpr uint8_t kMagicHigh = kSectionMagic >> 8;

int64_t NextPos(const SSectionEntry& e) {
    return e.position + kSectionHeaderSize + e.dataLen;
}

int64_t NextInnerPos(const SSectionEntry& e) {
    return e.position + kSectionHeaderSize + e.innerOff;
}

// Index of the entry at exactly this position, or -1. Entries are in position order.
int FindAt(const std::vector<SSectionEntry>& index, int64_t position) {
    auto it = std::lower_bound(index.begin(), index.end(), position,
                               [](const SSectionEntry& e, int64_t p) { return e.position < p; });
    if (it == index.end() || it->position != position) return -1;
    return int(it - index.begin());
}

void Place(SSectionEntry& e, int level, bool known) {
    e.level = level;
    e.levelKnown = known;
    e.connected = true;
}

// Follows the sibling chain from a placed entry. Positions only grow along the chain, so
// it ends.
void FollowSiblings(std::vector<SSectionEntry>& index, int from) {
    for (int i = from;;) {
        int next = FindAt(index, NextPos(index[i]));
        // next <= i also covers a missing entry (-1); an entry already connected is not placed
        // again, so it keeps the level of its first placement.
        if (next <= i || index[next].connected) return;
        Place(index[next], index[i].level, index[i].levelKnown);
        i = next;
    }
}

void AssignLevels(std::vector<SSectionEntry>& index) {
    if (index.empty()) return;
    Place(index[0], 0, true);
    FollowSiblings(index, 0);
    for (int i = 1; i < int(index.size()); ++i) {
        if (index[i].connected) continue;
        const SSectionEntry& before = index[i - 1];
        // A child is recognised only from the entry directly before it in the index; e.g. an entry
        // at 100 with InnerOff 0 expects its first child at 100 + 68 + 0 = 168.
        if (before.innerOff < 0 || NextInnerPos(before) != index[i].position) continue;
        // The child's level counts as known only when its parent is connected with a known level;
        // under an unconnected parent it is connected but prints as "<?>".
        Place(index[i], before.level + 1, before.connected && before.levelKnown);
        FollowSiblings(index, i);
    }
}

void TryHeaderAt(int64_t position, const uint8_t* bytes, std::vector<SSectionEntry>& index) {
    SSectionHeader header;
    if (!UnpackSectionHeader(bytes, &header)) return;
    SSectionEntry e;
    e.label = std::move(header.label);
    e.num = header.num;
    e.position = position;
    e.dataLen = header.dataLen;
    e.innerOff = header.innerOff;
    index.push_back(std::move(e));
}

}  // namespace

std::vector<SSectionEntry> BuildSectionIndex(int64_t length, const ReadAtFn& readAt) {
    std::vector<SSectionEntry> index;
    std::vector<uint8_t> window(static_cast<size_t>(kWindow));
    int64_t lastFound = -1;
    // Windows advance by 59998 bytes, so the last two bytes of one window are read again at the
    // start of the next, and a magic split across the boundary is still found.
    for (int64_t start = 0; start + 1 < length; start += kWindow - kOverlap) {
        int64_t n = readAt(start, window.data(), std::min(kWindow, length - start));
        if (n < 2) break;
        for (int64_t i = 0; i + 1 < n; ++i) {
            if (window[size_t(i)] != kMagicLow || window[size_t(i + 1)] != kMagicHigh) continue;
            int64_t position = start + i;
            if (position <= lastFound) continue;  // seen in the overlap of the last window
            lastFound = position;
            uint8_t header[kSectionHeaderSize];
            // A header that runs past the window end is read again at its own position; a short
            // read, as for a magic within the last 67 bytes of the file, drops it.
            if (i + kSectionHeaderSize <= n)
                std::memcpy(header, &window[size_t(i)], kSectionHeaderSize);
            else if (readAt(position, header, kSectionHeaderSize) != kSectionHeaderSize)
                continue;
            TryHeaderAt(position, header, index);
        }
        if (start + n >= length) break;
    }
    AssignLevels(index);
    return index;
}

std::vector<SSectionEntry> BuildSectionIndex(const uint8_t* bytes, int64_t length) {
    std::vector<SSectionEntry> index;
    // A magic in the last 67 bytes is never tried because a full header cannot fit there, which
    // matches the short read the windowed scan gets.
    for (int64_t i = 0; bytes && i + kSectionHeaderSize <= length; ++i)
        if (bytes[i] == kMagicLow && bytes[i + 1] == kMagicHigh) TryHeaderAt(i, bytes + i, index);
    AssignLevels(index);
    return index;
}

std::vector<std::string> SectionListLines(const std::vector<SSectionEntry>& index) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < index.size(); ++i) {
        const SSectionEntry& e = index[i];
        // e.g. entry 3 at position 204 gives "[  3]     204:".
        std::string line = StrFormat("[%3ld]%8ld:", long(i), long(e.position));
        if (!e.connected) line += "<Unconnected>";
        if (e.levelKnown) {
            line.append(size_t(e.level), '\t');
            line += StrFormat("<%d>", e.level);
        } else {
            line += "<?>";
        }
        line += StrFormat("'%s', Num=%d, DataLen=%ld(NextPos=%ld), ", e.label.c_str(), e.num,
                          long(e.dataLen), long(NextPos(e)));
        line += StrFormat(" InnerOff=%ld", long(e.innerOff));
        if (e.innerOff >= 0) line += StrFormat("(NextInnerPos=%ld)", long(NextInnerPos(e)));
        lines.push_back(std::move(line));
    }
    return lines;
}
