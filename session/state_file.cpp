/*
 * Turns a machine's state into the bytes of a state file and back, and saves or loads that file
 * for a CIce. Encoding writes the kind header, opens the top section, writes the header list, then
 * one child section per state section, each holding a single FIELDS unit built by FieldsTag.
 * Decoding reads the kind header and header list, checks the format version, then walks the
 * section index and requires the children to lie back to back from the header list's end to the
 * top section's end, which must also be the end of the bytes. LoadStateFile calls LoadState only
 * after every file-level check has passed.
 */
#include "session/state_file.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/ice.h"
#include "data/container/gen_file.h"
#include "data/container/kind_file.h"
#include "data/container/section_header.h"
#include "data/container/tag_buf_list.h"
#include "util/file_bytes.h"
#include "util/strfmt.h"

namespace {

constexpr const char* kKind = "OSTA";
constexpr const char* kKindVersion = "1";
constexpr const char* kTopSection = "MachineState";
constexpr const char* kHeaderTag = "STATEDMS";
constexpr const char* kFieldsTag = "FIELDS";
// Bytes reserved for the model code; encoding copies at most 31 characters so the last byte stays
// zero.
constexpr int kModelCodeChars = 32;

// The in-memory bytes of the header unit; their order and sizes must match kHeaderFields, because
// the tag buffer copies this struct as one raw unit.
struct SHeaderUnit {
    uint32_t formatVersion;
    char modelCode[kModelCodeChars];
    uint32_t imageWords;
    uint32_t imageDigest[2];
};
const STagField kHeaderFields[] = {{"FormatVersion", kTagUInt32, 1},
                                   {"ModelCode", kTagString, kModelCodeChars},
                                   {"ImageWords", kTagUInt32, 1},
                                   {"ImageDigest", kTagUInt32, 2}};
// 4 + 32 + 4 + 8 = 48 bytes: no padding may sit between members, or the descriptor offsets would
// not match the struct.
static_assert(sizeof(SHeaderUnit) == 4 + kModelCodeChars + 4 + 8);

// A U64 field gets the uint32 tag; FieldsTag doubles its count, so one 64-bit value is stored as
// two uint32 elements.
int32_t TagTypeOf(EFieldType type) {
    switch (type) {
        case EFieldType::U8:
            return kTagUInt8;
        case EFieldType::U16:
            return kTagUInt16;
        case EFieldType::I32:
            return kTagInt32;
        case EFieldType::U32:
        case EFieldType::U64:
            return kTagUInt32;  // 64 bits as two halves
    }
    // Reached only for a value outside the listed enumerators.
    return kTagUInt8;
}

// Decoding never yields U64: a stored 64-bit field comes back as U32 with twice its count, for
// example count 1 becomes U32 with count 2.
bool FieldTypeOfTag(int32_t tag, EFieldType& type) {
    switch (tag) {
        case kTagUInt8:
            type = EFieldType::U8;
            return true;
        case kTagUInt16:
            type = EFieldType::U16;
            return true;
        case kTagInt32:
            type = EFieldType::I32;
            return true;
        case kTagUInt32:
            type = EFieldType::U32;
            return true;
        default:
            return false;
    }
}

// The fields of a section as one described unit.
std::unique_ptr<CTagBuf> FieldsTag(const SStateSection& section) {
    std::vector<STagField> fields;
    std::vector<uint8_t> unit;
    for (const SStateField& f : section.fields) {
        // Element count written to the descriptor; a U64 field with count 3 is described as 6
        // uint32 elements.
        uint32_t count = f.type == EFieldType::U64 ? 2 * f.count : f.count;
        fields.push_back({f.name.c_str(), TagTypeOf(f.type), int32_t(count)});
        // The unit is the fields' bytes concatenated in section order, so each descriptor's offset
        // follows from the sizes before it.
        unit.insert(unit.end(), f.bytes.begin(), f.bytes.end());
    }
    return std::make_unique<CTagBuf>(kFieldsTag, int(fields.size()), fields.data(), nullptr, 1,
                                     int(unit.size()), unit.data(), 1, 0);
}

// Always returns false, so callers can write return Fail(...); a null error pointer just drops the
// reason.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// The one described unit of a list, checked: its label, descriptors that fit its unit.
const CTagBuf* OneUnit(const CTagBufLst& list, const char* label) {
    // Exactly one tag buffer is accepted; an empty list or extra buffers both count as damage.
    if (list.Count() != 1) return nullptr;
    const CTagBuf* tag = list.Get(0);
    // Besides the label, the tag needs at least one field, exactly one stored element, and a
    // descriptor layout whose unit size equals the element size, so every field's bytes lie inside
    // the single stored element.
    if (!tag || tag->TagLabel() != label || tag->FieldCount() == 0 || !tag->IsConsistent() ||
        !tag->IsWellFormed() || tag->Count() != 1 || tag->LayoutUnitSize() != tag->ElementSize())
        return nullptr;
    return tag;
}

// Rebuilds a section from a checked FIELDS unit; on failure out may already hold the fields read
// before the bad one.
bool ReadSection(const CTagBuf& tag, const std::string& name, SStateSection& out,
                 std::string* error) {
    out.name = name;
    for (int i = 0; i < tag.FieldCount(); ++i) {
        SStateField f;
        f.name = std::string(tag.FieldName(i));
        if (!FieldTypeOfTag(tag.FieldType(i), f.type))
            return Fail(error, StrFormat("field '%s.%s' has a type no state field has",
                                         name.c_str(), f.name.c_str()));
        // Checked before the cast to uint32_t, which would turn a negative count into a huge one.
        if (tag.FieldElements(i) < 0)
            return Fail(error, StrFormat("field '%s.%s' has a negative count", name.c_str(),
                                         f.name.c_str()));
        f.count = uint32_t(tag.FieldElements(i));
        const uint8_t* at = tag.Data() + tag.FieldOffset(i);
        f.bytes.assign(at, at + tag.FieldSize(i));
        // A repeated field name is refused, so every name in a decoded section is unique.
        if (out.Find(f.name))
            return Fail(error,
                        StrFormat("field '%s.%s' is stored twice", name.c_str(), f.name.c_str()));
        out.fields.push_back(std::move(f));
    }
    return true;
}

}  // namespace

// Each 16-bit word is fed low byte first: the word 0x1234 hashes 0x34, then 0x12. An empty image
// gives the starting value unchanged.
uint64_t ImageDigest(const uint16_t* words, size_t count) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < count; ++i)
        for (int b = 0; b < 2; ++b) {
            h ^= (words[i] >> (8 * b)) & 0xFF;
            h *= 0x100000001B3ull;
        }
    return h;
}

std::vector<uint8_t> EncodeStateFile(const SStateImage& image, const SStateFileInfo& info) {
    CGenFile file;
    file.CreateMemory();
    // The kind header is zero-filled, then gets the four kind characters and the version text
    // after them.
    uint8_t kind[kKindHeaderSize] = {};
    std::memcpy(kind, kKind, 4);
    std::memcpy(kind + 4, kKindVersion, std::strlen(kKindVersion));
    file.Write(kind, kKindHeaderSize);

    SHeaderUnit unit{};
    unit.formatVersion = info.formatVersion;
    // unit was value-initialised to zero, so copying at most kModelCodeChars - 1 characters keeps
    // the code terminated; a longer code is cut short.
    std::strncpy(unit.modelCode, info.modelCode.c_str(), kModelCodeChars - 1);
    unit.imageWords = info.imageWords;
    // Low half first, matching the join in DecodeStateFile.
    unit.imageDigest[0] = uint32_t(info.imageDigest);
    unit.imageDigest[1] = uint32_t(info.imageDigest >> 32);
    CTagBufLst header;
    header.Add(std::make_unique<CTagBuf>(kHeaderTag, int(std::size(kHeaderFields)), kHeaderFields,
                                         nullptr, 1, int(sizeof unit), &unit, 1, 0));
    // The header list is written first inside the top section; DecodeStateFile expects the first
    // child section to start right where that list ends.
    file.BeginSection(kTopSection, 0);
    header.WriteList(file);
    for (const SStateSection& section : image.sections) {
        CTagBufLst list;
        list.Add(FieldsTag(section));
        file.BeginSection(section.name.c_str(), 0);
        list.WriteList(file);
        file.EndSection(section.name.c_str());
    }
    file.EndSection(kTopSection);
    file.Close();
    const CBuf& bytes = file.Memory();
    return std::vector<uint8_t>(bytes.Data(), bytes.Data() + bytes.TotalBytes());
}

bool DecodeStateFile(const uint8_t* bytes, size_t size, SStateImage& image, SStateFileInfo& info,
                     std::string* error) {
    // Cleared first; on failure image and info may still hold what was read before the fault.
    image = {};
    CGenFile file;
    // Sizes above INT32_MAX are refused before the file is opened.
    if (!bytes || size > size_t(INT32_MAX) || !file.OpenMemory(bytes, int64_t(size)))
        return Fail(error, "is no machine state file");
    CTagBufLst header;
    switch (ReadKindFile(file, kKind, kTopSection, header)) {
        case EKindRead::Ok:
            break;
        case EKindRead::WrongKind:
            return Fail(error, "is no machine state file");
        case EKindRead::NoSection:
        case EKindRead::BadList:
            return Fail(error, "is damaged: its header cannot be read");
    }
    // The position just after the header list, where the first child section must begin.
    const int64_t headerEnd = file.Position();
    const CTagBuf* unitTag = OneUnit(header, kHeaderTag);
    if (!unitTag) return Fail(error, "is damaged: its header cannot be read");
    SHeaderUnit unit{};
    CTagBuf wanted(kHeaderTag, int(std::size(kHeaderFields)), kHeaderFields, nullptr, 1,
                   int(sizeof unit), &unit, 1, 0);
    // The stored header is loaded into a buffer with the expected descriptors, so each field is
    // matched by name whatever its stored order.
    wanted.LoadFromStored(*unitTag, 1);
    // A field whose status has how == 0 is reported as missing from the header.
    for (int i = 0; i < wanted.FieldCount(); ++i)
        if (wanted.FieldStatus(i).how == 0)
            return Fail(error, StrFormat("is damaged: its header has no %s",
                                         std::string(wanted.FieldName(i)).c_str()));
    // Copied out of the buffer rather than used in place, since LoadFromStored filled wanted's
    // data, not unit.
    std::memcpy(&unit, wanted.Data(), sizeof unit);
    info.formatVersion = unit.formatVersion;
    // strnlen bounds the read at 32 bytes, so a stored code without a terminating zero is still
    // read safely.
    info.modelCode.assign(unit.modelCode, strnlen(unit.modelCode, kModelCodeChars));
    info.imageWords = unit.imageWords;
    info.imageDigest = uint64_t(unit.imageDigest[1]) << 32 | unit.imageDigest[0];
    // info is already filled at this point, so a caller sees which version the file holds even
    // when it is refused.
    if (info.formatVersion != kStateFormatVersion)
        return Fail(error, StrFormat("has state format %u; this orvane reads format %u",
                                     info.formatVersion, kStateFormatVersion));

    // The top-level section must end the file, and its children must follow the header
    // list one after the other up to its end.
    const std::vector<SSectionEntry>& index = file.SectionIndex();
    // The first index entry must be the top section; its children follow as the remaining entries.
    if (index.empty() || index[0].label != kTopSection)
        return Fail(error, "is damaged: its sections cannot be read");
    const SSectionEntry& top = index[0];
    const int64_t topEnd = top.position + kSectionHeaderSize + top.dataLen;
    // No bytes may follow the top section: with the top section at 16 and a dataLen of 100, size
    // must be 116 plus kSectionHeaderSize.
    if (topEnd != int64_t(size))
        return Fail(error, "is damaged: its length does not match its sections");
    int64_t expected = headerEnd;
    for (size_t i = 1; i < index.size(); ++i) {
        const SSectionEntry& e = index[i];
        // Each child must be a direct child of the top section and start exactly where the
        // previous one ended.
        if (!e.connected || !e.levelKnown || e.level != 1 || e.position != expected ||
            e.dataLen < 0)
            return Fail(error, "is damaged: its sections cannot be read");
        // The end of this child becomes the start required of the next: a child at 200 with a
        // dataLen of 40 ends at 240 plus kSectionHeaderSize.
        expected = e.position + kSectionHeaderSize + e.dataLen;
        if (expected > topEnd) return Fail(error, "is damaged: a section reaches past its end");
        // A label seen twice is refused, so each section name in image is unique.
        if (image.Find(e.label))
            return Fail(error,
                        StrFormat("is damaged: section '%s' is stored twice", e.label.c_str()));
        CTagBufLst list;
        // The list must fill its section exactly: reading has to stop at the section's end, with
        // no leftover bytes.
        if (!file.Seek(e.position + kSectionHeaderSize) || !list.ReadList(file) ||
            file.Position() != expected)
            return Fail(error,
                        StrFormat("is damaged: section '%s' cannot be read", e.label.c_str()));
        const CTagBuf* fields = OneUnit(list, kFieldsTag);
        if (!fields)
            return Fail(error,
                        StrFormat("is damaged: section '%s' holds no fields", e.label.c_str()));
        SStateSection section;
        if (!ReadSection(*fields, e.label, section, error)) return false;
        image.sections.push_back(std::move(section));
    }
    // The last child must reach the top section's end; with no children, the header list alone
    // must fill it.
    if (expected != topEnd)
        return Fail(error, "is damaged: its length does not match its sections");
    return true;
}

std::vector<uint8_t> EncodeMachineState(CIce& ice, const std::string& modelCode) {
    SStateImage image;
    ice.SaveState(image);
    SStateFileInfo info;
    info.modelCode = modelCode;
    // Length and digest are taken from the image in use now, which LoadStateFile compares against
    // on loading.
    info.imageWords = uint32_t(ice.Image().size());
    info.imageDigest = ImageDigest(ice.Image().data(), ice.Image().size());
    return EncodeStateFile(image, info);
}

bool SaveStateFile(CIce& ice, const std::string& path, const std::string& modelCode,
                   std::string* error) {
    std::vector<uint8_t> bytes = EncodeMachineState(ice, modelCode);
    // Written to a temporary name and renamed: a failed save keeps the file that was there.
    CGenFile file;
    if (!file.OpenWrite(path, 0, 0))
        return Fail(error, StrFormat("cannot create '%s'", path.c_str()));
    // A short write counts as failure, and the file is abandoned instead of closed.
    if (file.Write(bytes.data(), int64_t(bytes.size())) != int64_t(bytes.size())) {
        file.Abandon();
        return Fail(error, StrFormat("cannot write '%s'", path.c_str()));
    }
    // Close can fail too, for example when buffered bytes cannot be written, and that is reported
    // as a write error.
    if (!file.Close()) return Fail(error, StrFormat("cannot write '%s'", path.c_str()));
    return true;
}

bool LoadStateFile(CIce& ice, const std::string& path, const std::string& modelCode,
                   std::string* error) {
    CBuf bytes;
    switch (ReadFileBytes(path, bytes)) {
        case FileRead::Ok:
            break;
        case FileRead::OpenFailed:
            return Fail(error, StrFormat("cannot open '%s'", path.c_str()));
        case FileRead::ReadFailed:
            return Fail(error, StrFormat("cannot read '%s'", path.c_str()));
        case FileRead::TooLarge:
            return Fail(error, StrFormat("'%s' is too large", path.c_str()));
    }
    SStateImage image;
    SStateFileInfo info;
    std::string why;
    // The reason from DecodeStateFile has no file name, so it is joined after the path: "'x.sta'
    // is damaged: ...".
    if (!DecodeStateFile(bytes.Data(), size_t(bytes.TotalBytes()), image, info, &why))
        return Fail(error, StrFormat("'%s' %s", path.c_str(), why.c_str()));
    if (info.modelCode != modelCode)
        return Fail(error, StrFormat("'%s' holds the state of model '%s', not '%s'", path.c_str(),
                                     info.modelCode.c_str(), modelCode.c_str()));
    const std::vector<uint16_t>& program = ice.Image();
    // The length is compared first, so the digest is only computed when the lengths agree.
    if (info.imageWords != program.size() ||
        info.imageDigest != ImageDigest(program.data(), program.size()))
        return Fail(error,
                    StrFormat("'%s' holds the state of another firmware image", path.c_str()));
    // Only here is the machine given the decoded state; every earlier refusal returns before it.
    if (!ice.LoadState(image, &why))
        return Fail(error, StrFormat("'%s': %s", path.c_str(), why.c_str()));
    return true;
}
