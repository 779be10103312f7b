/*
 * Implements the non-template parts of the field-list visitors: type names and sizes, lookup by
 * name, image comparison, and the per-field work of the saver, loader and JSON writer. Saver and
 * loader share one form, count little-endian elements of the field type's width, independent of
 * the member's native size. The loader checks presence, type, count, byte length and the range of
 * every value before it writes anything into the member. The JSON writer emits text in call order,
 * tracking only whether a section is open and whether a comma is due.
 */
#include "util/field_list.h"

#include <charconv>

// Used in loader messages; a value outside the enum names itself unknown.
const char* FieldTypeName(EFieldType type) {
    switch (type) {
        case EFieldType::U8:
            return "uint8";
        case EFieldType::U16:
            return "uint16";
        case EFieldType::I32:
            return "int32";
        case EFieldType::U32:
            return "uint32";
        case EFieldType::U64:
            return "uint64";
    }
    return "unknown";
}

// Width of one element in the image; 0 for a value outside the enum, which gives such a field no
// bytes.
size_t FieldTypeSize(EFieldType type) {
    switch (type) {
        case EFieldType::U8:
            return 1;
        case EFieldType::U16:
            return 2;
        case EFieldType::I32:
        case EFieldType::U32:
            return 4;
        case EFieldType::U64:
            return 8;
    }
    return 0;
}

// Linear search returning the first match, so a duplicate name hides the later fields of that
// name.
const SStateField* SStateSection::Find(const std::string& field) const {
    for (const SStateField& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const SStateSection* SStateImage::Find(const std::string& section) const {
    for (const SStateSection& s : sections)
        if (s.name == section) return &s;
    return nullptr;
}

// Order matters: sections and fields are compared position by position, so an image with the same
// fields in another order is unequal.
bool SStateImage::operator==(const SStateImage& other) const {
    if (sections.size() != other.sections.size()) return false;
    for (size_t i = 0; i < sections.size(); ++i) {
        const SStateSection &a = sections[i], &b = other.sections[i];
        if (a.name != b.name || a.fields.size() != b.fields.size()) return false;
        for (size_t j = 0; j < a.fields.size(); ++j) {
            const SStateField &x = a.fields[j], &y = b.fields[j];
            if (x.name != y.name || x.type != y.type || x.count != y.count || x.bytes != y.bytes)
                return false;
        }
    }
    return true;
}

namespace {

// Element i of a little-endian array of the type, as a wide signed value (uint64 fields
// above 2^63 keep their order, which is all the range checks need).
long double ElementAt(const uint8_t* bytes, EFieldType type, size_t i) {
    // Example: I32 bytes FF FF FF FF give raw 0xFFFFFFFF, which passes through int32_t as -1; read
    // as U32 the same bytes give 4294967295.
    size_t size = FieldTypeSize(type);
    uint64_t raw = 0;
    for (size_t b = 0; b < size; ++b)
        raw |= uint64_t(bytes[i * size + b]) << (8 * b);
    if (type == EFieldType::I32) return static_cast<long double>(int32_t(uint32_t(raw)));
    return static_cast<long double>(raw);
}

}  // namespace

void CFieldSaver::Put(const char* name, EFieldType type, uint32_t count, const void* data,
                      size_t size) {
    SStateField f;
    f.name = name;
    f.type = type;
    f.count = count;
    size_t elementSize = FieldTypeSize(type);
    // Each element is stored at the field type's width whatever the member's size, so a bool of
    // size 1 becomes one U8 byte.
    f.bytes.resize(size_t(count) * elementSize);
    const uint8_t* src = static_cast<const uint8_t*>(data);
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t v = 0;
        // Members are native integers of `size` bytes; bool is one byte.
        std::memcpy(&v, src + size_t(i) * size, size);
        // The shifts write v low byte first, so the image is little-endian at every width.
        for (size_t b = 0; b < elementSize; ++b)
            f.bytes[size_t(i) * elementSize + b] = uint8_t(v >> (8 * b));
    }
    // Fields go into the last section, so Section must be called before the first Value or Array.
    m_image.sections.back().fields.push_back(std::move(f));
}

void CFieldLoader::Section(const char* name) {
    // After a failure every later call does nothing, so the first error message is the one kept.
    if (!Ok()) return;
    m_sectionName = name;
    m_section = m_image.Find(name);
    // A missing section leaves m_section null, and Take returns at once for each of its fields.
    if (!m_section) m_error = "the state has no section '" + m_sectionName + "'";
}

void CFieldLoader::Fail(const char* field, const std::string& why) {
    m_error = "field '" + m_sectionName + "." + field + "' " + why;
}

void CFieldLoader::Take(const char* name, EFieldType type, uint32_t count, void* data, size_t size,
                        long double min, long double max) {
    // The member is written only after every check passes, so a failed field leaves it as it was.
    if (!Ok() || !m_section) return;
    const SStateField* f = m_section->Find(name);
    if (!f) return Fail(name, "is missing");
    SStateField widened;
    // Example: a uint64_t[2] member saved as U32 with count 4 is read as U64 with count 2; the 16
    // bytes are the same.
    if (type == EFieldType::U64 && f->type == EFieldType::U32 && f->count == 2 * count) {
        // A 64-bit value stored as two 32-bit halves, low first: the same bytes.
        widened = *f;
        widened.type = EFieldType::U64;
        widened.count = count;
        f = &widened;
    }
    if (f->type != type)
        return Fail(name, std::string("is stored as ") + FieldTypeName(f->type) + ", not " +
                              FieldTypeName(type));
    if (f->count != count)
        return Fail(name,
                    "holds " + std::to_string(f->count) + " values, not " + std::to_string(count));
    // Byte length must equal count times the element width, so the element reads below stay inside
    // the vector.
    if (f->bytes.size() != size_t(count) * FieldTypeSize(type))
        return Fail(name, "does not hold the bytes its count needs");
    for (uint32_t i = 0; i < count; ++i) {
        long double v = ElementAt(f->bytes.data(), type, i);
        // Example: 0xFF in a uint8_t field with range 0 to 0xF0 fails as "holds 255, outside
        // 0-240"; in an array " at <index>" follows the value.
        if (v < min || v > max) {
            std::string where = count > 1 ? " at " + std::to_string(i) : "";
            return Fail(name, "holds " + std::to_string(static_cast<long long>(v)) + where +
                                  ", outside " + std::to_string(static_cast<long long>(min)) + "-" +
                                  std::to_string(static_cast<unsigned long long>(max)));
        }
    }
    uint8_t* dst = static_cast<uint8_t*>(data);
    size_t elementSize = FieldTypeSize(type);
    // Each element is rebuilt from its little-endian bytes, then size bytes of v go into the
    // member, the reverse of Put.
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t v = 0;
        for (size_t b = 0; b < elementSize; ++b)
            v |= uint64_t(f->bytes[size_t(i) * elementSize + b]) << (8 * b);
        std::memcpy(dst + size_t(i) * size, &v, size);
    }
}

void CFieldJson::Open() {
    m_out += "{\n";
}

void CFieldJson::Close() {
    EndSection();
    m_out += "\n}\n";
}

void CFieldJson::EndSection() {
    // Called before any new top-level key and from Close, so a section with no fields still ends
    // as {}.
    if (m_inSection) m_out += '}';
    m_inSection = false;
}

void CFieldJson::Section(const char* name) {
    EndSection();
    // Only the first top-level key lacks a leading comma.
    m_out += m_firstTop ? "  \"" : ",\n  \"";
    m_firstTop = false;
    m_out += name;
    m_out += "\": {";
    m_inSection = true;
    m_firstField = true;
}

void CFieldJson::Raw(const char* key, const std::string& json) {
    // Any open section is closed first, so the key lands at the top level.
    EndSection();
    m_out += m_firstTop ? "  \"" : ",\n  \"";
    m_firstTop = false;
    m_out += key;
    m_out += "\": ";
    m_out += json;
}

void CFieldJson::Key(const char* name) {
    // Section resets m_firstField, so the first field of each section has no comma.
    m_out += m_firstField ? "\"" : ", \"";
    m_firstField = false;
    m_out += name;
    m_out += "\": ";
}

void CFieldJson::Number(uint64_t bits, bool negative) {
    char digits[24];
    // A negative value reached here as its two's-complement uint64_t; casting back to int64_t
    // prints -1 as -1 instead of 18446744073709551615, and 24 characters hold any 64-bit decimal
    // with its sign.
    char* end = negative ? std::to_chars(digits, digits + sizeof digits, int64_t(bits)).ptr
                         : std::to_chars(digits, digits + sizeof digits, bits).ptr;
    m_out.append(digits, size_t(end - digits));
}
