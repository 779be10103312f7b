/*
 * Moves a virtual keyboard window's description to and from a tag list, using the same labels both
 * ways: the book and each picture as child lists, the map as one flat tag.
 */
#include "data/panel/vkb_data.h"

#include <cstring>

#include "data/container/dms.h"
#include "data/container/tag_buf_list.h"
#include "util/strfmt.h"

namespace {
constexpr const char* kSbkChild = "Sbk";
constexpr const char* kKeyShapeMapTag = "VKBMAPUI";
constexpr const char* kPictureChild = "PixBuf";
}  // namespace

CVkbData::CVkbData() : m_keyShapeMap(0, sizeof(SKeyShapeMapEntry), nullptr, 0, 10) {}

void CVkbData::AddKeyShape(int32_t pageKey, int32_t shapeKey, int32_t keyValue) {
    // The braces zero the unused bytes; a map of another element size is restarted before the
    // append.
    SKeyShapeMapEntry e{pageKey, shapeKey, keyValue, {}};
    if (m_keyShapeMap.ElementSize() != int(sizeof e))
        m_keyShapeMap.Assign(0, sizeof e, nullptr, 0, 10);
    m_keyShapeMap.Append(&e, 1);
}

int32_t CVkbData::FindKeyValue(int32_t pageKey, int32_t shapeKey) const {
    // Elements are read 44 bytes at a time, whatever size the stored map declares.
    int64_t bytes = m_keyShapeMap.TotalBytes();
    // The bound drops a trailing partial entry: 100 bytes give entries at 0 and 44, and the last
    // 12 bytes are never read.
    for (int64_t at = 0; at + int64_t(sizeof(SKeyShapeMapEntry)) <= bytes;
         at += int64_t(sizeof(SKeyShapeMapEntry))) {
        SKeyShapeMapEntry e;
        std::memcpy(&e, m_keyShapeMap.Data() + at, sizeof e);
        if (e.pageKey == pageKey && e.shapeKey == shapeKey) return e.keyValue;
    }
    return -1;
}

CPixBuf* CVkbData::Picture(int i) {
    return i >= 0 && i < kPictureCount ? &m_pictures[i] : nullptr;
}

const CPixBuf* CVkbData::Picture(int i) const {
    return i >= 0 && i < kPictureCount ? &m_pictures[i] : nullptr;
}

std::unique_ptr<CTagBufLst> CVkbData::BuildTagList() const {
    auto list = std::make_unique<CTagBufLst>();
    list->Add(NewDmsTag(m_dms));
    list->Nest(kSbkChild, m_sbk.BuildTagList());
    list->Add(std::make_unique<CTagBuf>(kKeyShapeMapTag, m_keyShapeMap));
    for (int i = 0; i < kPictureCount; ++i)
        list->Nest(StrFormat("%s%d", kPictureChild, i), m_pictures[i].BuildTagList());
    return list;
}

int CVkbData::LoadFromTagList(CTagBufLst& list) {
    ReadDms(list, m_dms);
    m_sbk.LoadFromTagList(*list.Extract(kSbkChild, true, nullptr, true));
    // CopyUnitsTo keeps the map at whatever element size it was stored with, which is why
    // FindKeyValue steps through the bytes itself.
    if (const CTagBuf* map = list.FindTag(kKeyShapeMapTag)) map->CopyUnitsTo(m_keyShapeMap);
    for (int i = 0; i < kPictureCount; ++i) {
        // Each picture is reset first, so a missing child leaves it empty rather than holding the
        // previous picture.
        m_pictures[i].Reset();
        m_pictures[i].LoadFromTagList(
            *list.Extract(StrFormat("%s%d", kPictureChild, i), true, nullptr, true));
    }
    list.RemoveAll();
    return 1;
}
