// Palette access and the tag form of CPixBuf.
#include <cstring>

#include "data/container/dms.h"
#include "data/container/tag_buf_list.h"
#include "data/picture/pix_buf.h"

namespace {
constexpr const char* kPixelTag = "PIXELBUF";
constexpr const char* kPaletteTag = "PALETTE";
}  // namespace

int CPixBuf::GetPalette(CBuf& out) const {
    // A borrowed buffer is refused with 0. Otherwise the buffer becomes one 4-byte element per
    // entry and the count is returned, so an empty palette also gives 0.
    if (out.IsBorrowed()) return 0;
    out.Assign(m_palette.Count(), 4, nullptr, 0, 0);
    for (int i = 0; i < m_palette.Count() && i < out.Count(); ++i)
        out.SetElement(i, m_palette.Entry(i));
    return out.Count();
}

int CPixBuf::SetPalette(const CBuf& entries) {
    // Entries must be 4 bytes each; the palette takes their count and each entry's bytes as they
    // are.
    if (entries.ElementSize() != 4) return 0;
    m_palette.Resize(entries.Count());
    for (int i = 0; i < m_palette.Count(); ++i) {
        SPaletteEntry e;
        std::memcpy(&e, entries.ElementPointer(i), 4);
        m_palette.SetEntry(i, e);
    }
    return 1;
}

std::unique_ptr<CTagBufLst> CPixBuf::BuildTagList() const {
    auto list = std::make_unique<CTagBufLst>();
    // Tags go in the order settings, pixels, palette.
    list->Add(NewDmsTag(m_dms));
    list->Add(std::make_unique<CTagBuf>(kPixelTag, m_pixels));
    CBuf palette;
    GetPalette(palette);
    list->Add(std::make_unique<CTagBuf>(kPaletteTag, palette));
    return list;
}

int CPixBuf::LoadFromTagList(const CTagBufLst& list) {
    ReadDms(list, m_dms);
    // A missing tag leaves the current pixels or palette in place.
    if (const CTagBuf* pixels = list.FindTag(kPixelTag)) pixels->CopyUnitsTo(m_pixels);
    if (const CTagBuf* palette = list.FindTag(kPaletteTag)) SetPalette(*palette);
    if (IsConsistent()) return 1;
    // Settings that do not describe the pixels would read past them: refuse the picture.
    Reset();
    return 0;
}
