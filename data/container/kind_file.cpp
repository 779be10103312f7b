/*
 * Writes and reads files of a kind: a kKindHeaderSize-byte header with a four-character kind and a
 * version text, followed by one section that holds a tag buffer list. SaveKindFile commits through
 * Close only when every step succeeds, and otherwise abandons the .part file. ReadKindFile checks
 * the kind, searches for the section after the header and reads the list.
 */
#include "data/container/kind_file.h"

#include <cstring>

#include "data/container/gen_file.h"
#include "data/container/tag_buf_list.h"

int WriteKindFile(CGenFile& file, const char* kind, const char* version, const char* sectionLabel,
                  const CTagBufLst& list) {
    uint8_t header[kKindHeaderSize] = {};
    // A kind shorter than four characters leaves the rest of those bytes zero.
    std::memcpy(header, kind, std::min<size_t>(std::strlen(kind), 4));
    // The version is cut so that at least the last byte of the header stays zero, which keeps the
    // text terminated.
    if (version) std::strncpy(reinterpret_cast<char*>(header + 4), version, kKindHeaderSize - 5);
    return file.Seek(0) && file.Write(header, kKindHeaderSize) == kKindHeaderSize &&
           file.BeginSection(sectionLabel, 0) && list.WriteList(file) &&
           file.EndSection(sectionLabel);
}

int SaveKindFile(const std::string& path, const char* kind, const char* version,
                 const char* sectionLabel, const CTagBufLst& list, int report) {
    CGenFile file;
    if (!file.OpenWrite(path, 0, report)) return 0;
    if (!WriteKindFile(file, kind, version, sectionLabel, list)) {
        file.Abandon();
        return 0;
    }
    return file.Close();
}

EKindRead ReadKindFile(CGenFile& file, const char* kind, const char* sectionLabel, CTagBufLst& list,
                       std::string* version, std::optional<int32_t> num) {
    uint8_t header[kKindHeaderSize] = {};
    if (!file.Seek(0) || file.Read(header, kKindHeaderSize) != kKindHeaderSize ||
        std::memcmp(header, kind, 4) != 0)
        return EKindRead::WrongKind;
    if (version) {
        const char* text = reinterpret_cast<const char*>(header + 4);
        // strnlen stops at the end of the header when the stored version has no terminating zero.
        version->assign(text, strnlen(text, kKindHeaderSize - 4));
    }
    // After the header is read, the position sits just past it, so the forward search starts
    // there.
    int found = num ? file.FindSection(sectionLabel, *num, nullptr)
                    : file.FindSection(sectionLabel, nullptr);
    if (!found) return EKindRead::NoSection;
    return list.ReadList(file) ? EKindRead::Ok : EKindRead::BadList;
}
