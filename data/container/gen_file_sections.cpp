// Section writing and lookup of CGenFile.
#include <algorithm>
#include <cstring>

#include "data/container/gen_file.h"
#include "data/container/section_header.h"

int CGenFile::BeginSection(const char* label, int32_t num) {
    // A reading file, a null label or one longer than kMaxSectionLabel fails before anything is
    // reserved.
    if (!m_writing || !label || std::strlen(label) > size_t(kMaxSectionLabel)) return 0;
    if (!m_open.empty()) {
        OpenSection& inner = m_open.back();
        // The first section begun inside an open one records its offset from the end of the
        // parent's header, and later siblings leave it as it is. Example: a parent header at 16
        // with a child begun at 100 gives 100 - (16 + 68) = 16.
        if (inner.innerOff == -1)
            inner.innerOff = int32_t(m_position - (inner.headerPos + kSectionHeaderSize));
    }
    m_open.push_back({label, num, m_position, -1});
    // Only the position moves: the header bytes are written when the section ends, once its length
    // is known.
    m_position += kSectionHeaderSize;
    return 1;
}

int CGenFile::WriteHeader(const OpenSection& s, int64_t end) {
    SSectionHeader header;
    header.label = s.label;
    header.num = s.num;
    header.dataLen = int32_t(end - s.headerPos - kSectionHeaderSize);
    header.innerOff = s.innerOff;
    uint8_t stored[kSectionHeaderSize];
    PackSectionHeader(header, stored);
    // Writing the header moves the position to the header's end; EndSectionsFrom sets it back to
    // the end afterwards.
    m_position = s.headerPos;
    return Write(stored, kSectionHeaderSize) == kSectionHeaderSize;
}

int CGenFile::EndSection(const char* label) {
    if (!m_writing || m_open.empty()) return 0;
    size_t from = m_open.size() - 1;
    if (label) {
        auto it = std::find_if(m_open.rbegin(), m_open.rend(),
                               [&](const OpenSection& s) { return s.label == label; });
        if (it == m_open.rend()) return 0;
        // Turns the reverse iterator into a forward index, so the innermost section with this
        // label is ended together with every section opened inside it.
        from = size_t(m_open.rend() - it) - 1;
    }
    return EndSectionsFrom(from);
}

int CGenFile::EndSectionsFrom(size_t from) {
    if (from >= m_open.size()) return 0;
    int64_t end = m_position;
    // A section whose header sits at the end has no data yet: the file must still reach
    // the end of its header.
    end = std::max(end, m_open.back().headerPos + kSectionHeaderSize);
    int ok = 1;
    // Every ended section gets the same end, and each header is still written after an earlier one
    // fails.
    for (size_t i = from; i < m_open.size(); ++i)
        ok = WriteHeader(m_open[i], end) && ok;
    m_open.resize(from);
    m_position = end;
    return ok;
}

const std::vector<SSectionEntry>& CGenFile::SectionIndex() {
    if (!m_indexBuilt) {
        // A memory file is scanned in its buffer; a disk file is scanned through ReadAt, which
        // moves the disk stream.
        if (m_kind == Kind::Memory)
            m_index = BuildSectionIndex(m_memory.Data(), m_length);
        else if (m_kind == Kind::Disk)
            m_index = BuildSectionIndex(
                m_length, [this](int64_t p, void* d, int64_t n) { return ReadAt(p, d, n); });
        else
            m_index.clear();
        m_indexBuilt = true;
    }
    return m_index;
}

int CGenFile::NextSection(SSectionInfo* out) {
    const std::vector<SSectionEntry>& index = SectionIndex();
    // lower_bound relies on the index being ordered by position. Example: with sections at 16 and
    // 200 and the position at 20, the section at 200 is found.
    auto it = std::lower_bound(index.begin(), index.end(), m_position,
                               [](const SSectionEntry& e, int64_t p) { return e.position < p; });
    if (it == index.end()) return 0;
    if (out) {
        out->label = it->label;
        out->num = it->num;
        out->dataLen = it->dataLen;
        out->innerOff = it->innerOff;
    }
    // The position lands on the section's data, so the next call finds a section nested inside it
    // or the one after it.
    m_position = it->position + kSectionHeaderSize;
    return 1;
}

int CGenFile::FindSectionWhere(const char* label, const std::optional<int32_t>& num,
                               SSectionInfo* out) {
    if (!label) return 0;
    SSectionInfo info;
    // A failed search leaves the position at the data of the last section visited.
    while (NextSection(&info)) {
        if (info.label == label && (!num || info.num == *num)) {
            if (out) *out = std::move(info);
            return 1;
        }
    }
    return 0;
}

int CGenFile::FindSection(const char* label, SSectionInfo* out) {
    return FindSectionWhere(label, std::nullopt, out);
}

int CGenFile::FindSection(const char* label, int32_t num, SSectionInfo* out) {
    return FindSectionWhere(label, num, out);
}
