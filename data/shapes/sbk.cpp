/*
 * Implements the shape book, which owns pages and mask images, an id allocator, a key store, and
 * settings that hold the comment and the active page index. Hit tests go only to the active page.
 * The span maps of all pages are rebuilt together against one shared crossing budget. Saving
 * writes the settings, the numbered page and mask children and two fixed children; loading resets
 * the book, reads them back by the same numbering and ends by rebuilding the span maps at scale 1.
 */
#include "data/shapes/sbk.h"

#include <algorithm>
#include <cstring>

#include "data/container/child_cutter.h"
#include "data/container/dms.h"
#include "data/container/tag_buf_list.h"
#include "util/strfmt.h"

namespace {
constexpr const char* kPageChild = "Spg";
constexpr const char* kMaskChild = "MaskImg";
constexpr const char* kIdChild = "IdCenter";
constexpr const char* kKeysChild = "Ini";
}  // namespace

void CSbk::Reset() {
    m_dms = SSbkDms{};
    m_pages.clear();
    m_masks.clear();
    m_ids.Reset();
    m_keys.Clear();
}

std::string CSbk::Comment() const {
    // strnlen stops at the array's end, so a comment filling all 1024 bytes without a NUL is read
    // only up to that end.
    return std::string(m_dms.comment, strnlen(m_dms.comment, sizeof m_dms.comment));
}

void CSbk::SetComment(const std::string& text) {
    // Clearing first and then copying at most 1023 bytes keeps the last byte zero, so a
    // 2000-character text keeps its first 1023.
    std::memset(m_dms.comment, 0, sizeof m_dms.comment);
    std::memcpy(m_dms.comment, text.data(), std::min(text.size(), sizeof m_dms.comment - 1));
}

CSpg* CSbk::Page(int i) {
    return i >= 0 && i < PageCount() ? m_pages[size_t(i)].get() : nullptr;
}

const CSpg* CSbk::Page(int i) const {
    return i >= 0 && i < PageCount() ? m_pages[size_t(i)].get() : nullptr;
}

CSpg* CSbk::AddPage(std::unique_ptr<CSpg> page) {
    if (!page) return nullptr;
    m_pages.push_back(std::move(page));
    return m_pages.back().get();
}

CSpg* CSbk::AddPage(int32_t id, const std::string& name) {
    auto page = std::make_unique<CSpg>();
    page->SetId(id);
    page->SetName(name);
    // Goes through the owning overload, so the page is appended at the end.
    return AddPage(std::move(page));
}

int CSbk::RemovePage(int i) {
    // An invalid index returns 0 and changes nothing.
    if (i < 0 || i >= PageCount()) return 0;
    m_pages.erase(m_pages.begin() + i);
    int& active = m_dms.spgActive;
    // With four pages and page 2 active, removing page 0 makes the index 1. Removing page 2 itself
    // keeps index 2, now the page that followed. Removing the last page of a one-page book moves
    // index 0 to -1, and an index of -1 stays -1.
    if (i < active) --active;
    if (active > PageCount() - 1) active = PageCount() - 1;
    return 1;
}

int CSbk::HitTest(int x, int y) const {
    const CSpg* page = ActivePage();
    // With no active page, or an active index out of range, the result is -1.
    return page ? page->HitTest(x, y) : -1;
}

void CSbk::UpdateSpanMaps(double scaleX, double scaleY) {
    // The budget is set afresh on each call and passed by pointer, so the pages draw on it in
    // order.
    int64_t budget = kSpanMapBudget;
    for (auto& page : m_pages)
        page->UpdateSpanMaps(scaleX, scaleY, &budget);
}

CMaskImg* CSbk::Mask(int i) {
    return i >= 0 && i < MaskCount() ? m_masks[size_t(i)].get() : nullptr;
}

const CMaskImg* CSbk::Mask(int i) const {
    return i >= 0 && i < MaskCount() ? m_masks[size_t(i)].get() : nullptr;
}

CMaskImg* CSbk::AddMask(std::unique_ptr<CMaskImg> mask) {
    if (!mask) return nullptr;
    m_masks.push_back(std::move(mask));
    return m_masks.back().get();
}

std::unique_ptr<CTagBufLst> CSbk::BuildTagList() const {
    auto list = std::make_unique<CTagBufLst>();
    list->Add(NewDmsTag(m_dms));
    // Pages and masks are numbered from 0 without gaps, because the loader stops at the first
    // missing number.
    for (int n = 0; n < PageCount(); ++n)
        list->Nest(StrFormat("%s%d", kPageChild, n), m_pages[size_t(n)]->BuildTagList());
    for (int n = 0; n < MaskCount(); ++n)
        list->Nest(StrFormat("%s%d", kMaskChild, n), m_masks[size_t(n)]->BuildTagList());
    list->Nest(kIdChild, m_ids.BuildTagList());
    list->Nest(kKeysChild, m_keys.BuildTagList());
    return list;
}

int CSbk::LoadFromTagList(CTagBufLst& list) {
    // Runs first so nothing of the previous book survives, even when the list lacks a child.
    Reset();
    ReadDms(list, m_dms);
    CChildCutter children(list);
    for (int n = 0; n < kMaxPages; ++n) {
        auto pageList = children.Take(StrFormat("%s%d", kPageChild, n));
        // An empty child list ends the loop, so pages numbered after a gap are not read.
        if (pageList->Count() == 0) break;
        auto page = std::make_unique<CSpg>();
        page->LoadFromTagList(*pageList);
        m_pages.push_back(std::move(page));
    }
    for (int n = 0; n < kMaxMasks; ++n) {
        auto maskList = children.Take(StrFormat("%s%d", kMaskChild, n));
        if (maskList->Count() == 0) break;
        auto mask = std::make_unique<CMaskImg>();
        mask->LoadFromTagList(*maskList);
        m_masks.push_back(std::move(mask));
    }
    // A missing child is taken as an empty list and handed to these loaders like any other.
    m_ids.LoadFromTagList(*children.Take(kIdChild));
    m_keys.LoadFromTagList(*children.Take(kKeysChild));
    // Each shape's load leaves its map cleared, so the maps are rebuilt here. A caller that needs
    // another scale calls UpdateSpanMaps again.
    UpdateSpanMaps(1, 1);
    // Returns 1 whatever the list held.
    return 1;
}
