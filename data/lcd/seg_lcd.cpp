// Layouts and the tag form of the segment LCD data.
#include "data/lcd/seg_lcd.h"

#include "data/container/dms.h"
#include "data/container/tag_buf_list.h"
#include "util/strfmt.h"

namespace {
constexpr const char* kTableTag = "SCPMI";
constexpr const char* kPictureChild = "PIXBUF";
constexpr const char* kLayoutHead = "SEGLCDDAT";
}  // namespace

CSegLcdDat::CSegLcdDat() : m_table(0, sizeof(SSegRecord), nullptr, 0, 10) {}

void CSegLcdDat::SetName(const std::string& name) {
    m_name.clear();
    for (char c : name)
        if (c != '\\') m_name.push_back(c);
}

// Reads only from a table of 20-byte elements; any other element size gives 0 and leaves out
// untouched.
int CSegLcdDat::Record(int k, SSegRecord* out) const {
    return m_table.ElementSize() == int(sizeof(SSegRecord)) && m_table.GetElement(k, out);
}

// A negative index or a table of another element size gives 0; otherwise k = 5 on a 3-record table
// first grows it to 6 records.
int CSegLcdDat::SetRecord(int k, const SSegRecord& r) {
    if (k < 0 || m_table.ElementSize() != int(sizeof(SSegRecord))) return 0;
    if (k >= m_table.Count()) m_table.Resize(k + 1);
    return m_table.SetElement(k, &r);
}

std::unique_ptr<CTagBuf> CSegLcdDat::BuildDmsTag() const {
    return NewDmsTag(m_dms);
}

std::unique_ptr<CTagBufLst> CSegLcdDat::BuildTagList() const {
    auto list = std::make_unique<CTagBufLst>();
    list->Add(BuildDmsTag());
    list->Add(std::make_unique<CTagBuf>(kTableTag, m_table));
    list->Nest(kPictureChild, m_picture.BuildTagList());
    return list;
}

int CSegLcdDat::LoadFromTagList(CTagBufLst& list) {
    ReadDms(list, m_dms);
    // Records are read 20 bytes at a time: a table of another record size is not taken.
    const CTagBuf* table = list.FindTag(kTableTag);
    if (table && table->ElementSize() == int(sizeof(SSegRecord))) table->CopyUnitsTo(m_table);
    // The picture gets the tags under "PIXBUF" with that head taken off their labels, as the
    // layout does with its own head.
    auto picture = list.Extract(kPictureChild, true, nullptr, true);
    m_picture.LoadFromTagList(*picture);
    return 1;
}

CSegLcdDat* CSegLcdDatSet::Layout(int n) {
    return n >= 0 && n < LayoutCount() ? m_layouts[size_t(n)].get() : nullptr;
}

const CSegLcdDat* CSegLcdDatSet::Layout(int n) const {
    return n >= 0 && n < LayoutCount() ? m_layouts[size_t(n)].get() : nullptr;
}

// A null layout is refused; otherwise the set owns it, and the pointer returned stays valid when
// later layouts are added, since the vector moves only the unique_ptrs.
CSegLcdDat* CSegLcdDatSet::AddLayout(std::unique_ptr<CSegLcdDat> layout) {
    if (!layout) return nullptr;
    m_layouts.push_back(std::move(layout));
    return m_layouts.back().get();
}

std::unique_ptr<CTagBufLst> CSegLcdDatSet::BuildTagList() const {
    auto list = std::make_unique<CTagBufLst>();
    list->Add(NewDmsTag(m_dms));
    for (int n = 0; n < LayoutCount(); ++n) {
        const CSegLcdDat& layout = *m_layouts[size_t(n)];
        list->Nest(StrFormat("%s%d:%s", kLayoutHead, n, layout.Name().c_str()),
                   layout.BuildTagList());
    }
    return list;
}

int CSegLcdDatSet::LoadFromTagList(CTagBufLst& list) {
    // The set is emptied and Dummy reset before anything is read, so nothing of the previous
    // contents mixes with the loaded ones.
    RemoveAll();
    m_dms = SSldsDms{};
    ReadDms(list, m_dms);
    for (int n = 0; n < kMaxLayouts; ++n) {
        std::vector<std::string> suffixes;
        // The head ends in the colon so that "SEGLCDDAT1:" does not also match "SEGLCDDAT10:"; the
        // text after the colon comes back in suffixes.
        auto extracted = list.Extract(StrFormat("%s%d:", kLayoutHead, n), false, &suffixes, true);
        if (extracted->Count() == 0) break;
        auto layout = std::make_unique<CSegLcdDat>();
        if (!suffixes.empty()) layout->SetName(suffixes.front());
        layout->LoadFromTagList(*extracted);
        AddLayout(std::move(layout));
    }
    // Tags no layout took, such as those past a gap in the numbering, are dropped.
    list.RemoveAll();
    return 1;
}
