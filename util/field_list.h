// Field lists: one list of a stateful object's fields serves saving, loading and dumping it.
//
// A stateful class lists its fields once, in a member template that takes a visitor:
//
//   template <class V> void Fields(V& v) {
//       v.Value("counter", m_counter, 0, 0xFFFF);      // name, member, allowed range
//       v.Array("cells", m_cells, 0, 0xFF);            // every element in the range
//   }
//
// and the visitors below walk it: CFieldSaver copies the fields into a SStateImage (named
// sections of named, typed fields), CFieldLoader takes them back from one, checking that
// every field is there with its type, its element count and values inside its range, and
// CFieldJson writes them as JSON. A visitor tells its direction by kLoads; a Fields function
// that keeps a value in another form than it saves it (the program counter in one place,
// say) converts around the list when kLoads says so.
//
// Supported member types: uint8_t, uint16_t, int32_t, uint32_t, uint64_t, bool, and
// fixed-size arrays of the integer ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

enum class EFieldType : uint8_t { U8 = 1, U16 = 2, I32 = 3, U32 = 4, U64 = 5 };

const char* FieldTypeName(EFieldType type);
size_t FieldTypeSize(EFieldType type);

template <class T>
constexpr EFieldType FieldTypeOf() {
    if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, bool>)
        return EFieldType::U8;
    else if constexpr (std::is_same_v<T, uint16_t>)
        return EFieldType::U16;
    else if constexpr (std::is_same_v<T, int32_t>)
        return EFieldType::I32;
    else if constexpr (std::is_same_v<T, uint32_t>)
        return EFieldType::U32;
    else {
        static_assert(std::is_same_v<T, uint64_t>, "unsupported field type");
        return EFieldType::U64;
    }
}

struct SStateField {
    std::string name;
    EFieldType type = EFieldType::U8;
    uint32_t count = 0;
    std::vector<uint8_t> bytes;  // count elements, little-endian
};

struct SStateSection {
    std::string name;
    std::vector<SStateField> fields;
    const SStateField* Find(const std::string& field) const;
};

struct SStateImage {
    std::vector<SStateSection> sections;
    const SStateSection* Find(const std::string& section) const;
    bool operator==(const SStateImage& other) const;
};

// Copies every visited field into an image, one section per Section() call.
class CFieldSaver {
public:
    static constexpr bool kLoads = false;
    explicit CFieldSaver(SStateImage& image) : m_image(image) {}

    void Section(const char* name) { m_image.sections.push_back({name, {}}); }
    template <class T>
    void Value(const char* name, T& value, T, T) {
        Put(name, FieldTypeOf<T>(), 1, &value, sizeof(T));
    }
    template <class T, size_t N>
    void Array(const char* name, T (&values)[N], T, T) {
        Put(name, FieldTypeOf<T>(), uint32_t(N), values, sizeof(T));
    }
    // A value whose range depends on other fields: checked by the loader only.
    template <class T>
    void Check(bool, const char*, T) {}

private:
    void Put(const char* name, EFieldType type, uint32_t count, const void* data, size_t size);
    SStateImage& m_image;
};

// Takes the fields back from an image. The first problem stops the load and is kept as a
// message that names the section and the field; the caller then restores what it had. A
// 64-bit field may come as two 32-bit halves per value (low first), as files store it.
class CFieldLoader {
public:
    static constexpr bool kLoads = true;
    explicit CFieldLoader(const SStateImage& image) : m_image(image) {}

    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }

    void Section(const char* name);
    template <class T>
    void Value(const char* name, T& value, T min, T max) {
        Take(name, FieldTypeOf<T>(), 1, &value, sizeof(T), int64(min), int64(max));
    }
    template <class T, size_t N>
    void Array(const char* name, T (&values)[N], T min, T max) {
        Take(name, FieldTypeOf<T>(), uint32_t(N), values, sizeof(T), int64(min), int64(max));
    }
    // Fails the load with "<section>.<name> ..." when the condition does not hold.
    template <class T>
    void Check(bool holds, const char* name, T value) {
        if (!holds && Ok())
            Fail(name,
                 "holds " + std::to_string(value) + ", which does not fit the rest of the state");
    }

private:
    template <class T>
    static long double int64(T v) {
        return static_cast<long double>(v);
    }
    void Take(const char* name, EFieldType type, uint32_t count, void* data, size_t size,
              long double min, long double max);
    void Fail(const char* field, const std::string& why);

    const SStateImage& m_image;
    const SStateSection* m_section = nullptr;
    std::string m_sectionName;
    std::string m_error;
};

// Writes the fields as one JSON object per section ("section": {"field": value, ...}),
// arrays on one line. Open() and Close() bracket the whole object; Raw adds a key of the
// caller's own.
class CFieldJson {
public:
    static constexpr bool kLoads = false;
    explicit CFieldJson(std::string& out) : m_out(out) {}

    void Open();
    void Close();
    void Section(const char* name);
    template <class T>
    void Value(const char* name, T& value, T, T) {
        Key(name);
        Number(uint64_t(value), std::is_signed_v<T> && value < 0);
    }
    template <class T, size_t N>
    void Array(const char* name, T (&values)[N], T, T) {
        Key(name);
        m_out += '[';
        for (size_t i = 0; i < N; ++i) {
            if (i) m_out += ", ";
            Number(uint64_t(values[i]), std::is_signed_v<T> && values[i] < 0);
        }
        m_out += ']';
    }
    template <class T>
    void Check(bool, const char*, T) {}
    // A top-level key with raw JSON text as its value.
    void Raw(const char* key, const std::string& json);

private:
    void Key(const char* name);
    void Number(uint64_t bits, bool negative);
    void EndSection();

    std::string& m_out;
    bool m_inSection = false;
    bool m_firstTop = true;
    bool m_firstField = true;
};
