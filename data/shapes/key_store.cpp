/*
 * Keeps (section, key, value) triples in insertion order with linear lookups, and packs them into
 * NUL-separated bytes for the tag list. Loading clears the store and rebuilds it from those bytes.
 */
#include "data/shapes/key_store.h"

#include <cstring>

#include "data/container/dms.h"
#include "data/container/tag_buf_list.h"

namespace {

constexpr const char* kKeysTag = "INIKEYS";

std::string UpToNul(const std::string& text) {
    return text.substr(0, text.find('\0'));
}

}  // namespace

void CKeyStore::Set(const std::string& section, const std::string& key, const std::string& value) {
    // Texts are cut before comparing, so a name containing a NUL replaces the entry named by its
    // part before the NUL.
    SEntry entry{UpToNul(section), UpToNul(key), UpToNul(value)};
    for (SEntry& e : m_entries) {
        if (e.section == entry.section && e.key == entry.key) {
            e.value = entry.value;
            return;
        }
    }
    m_entries.push_back(std::move(entry));
}

// Arguments are not cut at a NUL, so one containing a NUL never matches a stored name.
bool CKeyStore::Get(const std::string& section, const std::string& key, std::string* value) const {
    for (const SEntry& e : m_entries) {
        if (e.section == section && e.key == key) {
            if (value) *value = e.value;
            return true;
        }
    }
    return false;
}

std::unique_ptr<CTagBufLst> CKeyStore::BuildTagList() const {
    auto list = std::make_unique<CTagBufLst>();
    SIniDms dms;
    dms.keyCount = Count();
    list->Add(NewDmsTag(dms));
    std::string bytes;
    for (const SEntry& e : m_entries) {
        for (const std::string* text : {&e.section, &e.key, &e.value}) {
            bytes += *text;
            bytes.push_back('\0');
        }
    }
    list->Add(std::make_unique<CTagBuf>(kKeysTag, bytes.data(), int(bytes.size())));
    return list;
}

int CKeyStore::LoadFromTagList(const CTagBufLst& list) {
    m_entries.clear();
    const CTagBuf* keys = list.FindTag(kKeysTag);
    // A missing tag, or one not made of single bytes, leaves the store empty but still succeeds.
    if (!keys || keys->ElementSize() != 1) return 1;
    const char* at = reinterpret_cast<const char*>(keys->Data());
    const char* end = at + keys->TotalBytes();
    std::string texts[3];
    int filled = 0;
    // Example: s, k and v, each followed by a NUL, then t without one, yield one entry. t is
    // dropped, as is any partial triple at the end.
    while (at && at < end) {
        size_t length = strnlen(at, size_t(end - at));
        if (at + length == end) break;  // a text without its NUL: the triple is incomplete
        texts[filled++].assign(at, length);
        at += length + 1;
        if (filled == 3) {
            m_entries.push_back({texts[0], texts[1], texts[2]});
            filled = 0;
        }
    }
    return 1;
}
