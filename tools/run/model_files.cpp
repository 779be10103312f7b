/*
 * Reads model files for the runner. CLcdPicture loads one LCD layout from a .SegLcd file and
 * renders lit segments into BMP bytes, so Load must succeed before RenderBmp gives a picture.
 * ReadPanelKeyMap reads key names and positions from a panel file's key map tag.
 * BmpPictureReadable tells whether a BMP file can be read.
 */
#include "tools/run/model_files.h"

#include <algorithm>
#include <cstring>

#include "data/container/gen_file.h"
#include "data/container/kind_file.h"
#include "data/container/tag_buf_list.h"
#include "data/lcd/lit_segments.h"
#include "data/lcd/seg_lcd.h"
#include "data/picture/image_file_io.h"
#include "data/picture/pix_buf.h"
#include "tools/run/message_capture.h"
#include "util/strfmt.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr const char* kPanelKind = "CPNL";
constexpr const char* kPanelSection = "CalPnlDatSet";
constexpr const char* kKeyMapTag = "CPKEYMAPUI";
constexpr int kKeyMapEntryBytes = 44;
// In a key map entry, the row is at offset 4, the column at 8 and the name at 12. The name takes
// up to 32 bytes, so 12 + 32 fills the 44-byte entry.
constexpr int kKeyNameBytes = 32;

// Reads four bytes as a little-endian number; for example, bytes 01 02 00 00 give 513.
int32_t Int32At(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts)
        all += (all.empty() ? "" : "; ") + t;
    return all;
}

}  // namespace

CLcdPicture::CLcdPicture() = default;
CLcdPicture::~CLcdPicture() = default;

// The set's own messages are captured and become the error text, so they are not shown on the
// installed platform.
int CLcdPicture::Load(const std::string& path, int layout, std::string& error) {
    auto set = std::make_unique<CSegLcdDatSet>();
    CMessageCapture messages;
    int loaded;
    {
        CScopedPlatform capture(messages);
        loaded = set->Load(path);
    }
    if (!loaded) {
        // If the set gave no message, the fallback text is "cannot open it".
        error = messages.Texts().empty() ? "cannot open it" : Joined(messages.Texts());
        return 0;
    }
    const CSegLcdDat* dat = set->Layout(layout);
    if (!dat) {
        // For example, with 3 layouts and layout 5, the message reads "it has 3 LCD layouts (0 to
        // 2); there is no layout 5".
        error = StrFormat("it has %d LCD layouts (0 to %d); there is no layout %d",
                          set->LayoutCount(), set->LayoutCount() - 1, layout);
        return 0;
    }
    const CPixBuf& picture = dat->Picture();
    if (picture.IsEmpty() || !picture.IsConsistent()) {
        error = StrFormat("LCD layout %d has no usable segment picture", layout);
        return 0;
    }
    // The loaded set replaces the held one only after every check passes, so a failed Load keeps
    // whatever layout was loaded before.
    m_set = std::move(set);
    m_layout = layout;
    return 1;
}

int CLcdPicture::RenderBmp(const CBuf& lit, std::string& bmp, std::string& error) const {
    const CSegLcdDat* dat = m_set ? m_set->Layout(m_layout) : nullptr;
    if (!dat) {
        error = "no LCD layout is loaded";
        return 0;
    }
    CPixBuf picture;
    // The canvas has the size of the layout's segment picture and is then filled white.
    if (!picture.Create(dat->Picture().Width(), dat->Picture().Height(), 0)) {
        error = "the LCD picture cannot be made";
        return 0;
    }
    picture.FillAll(kWhite);
    SLcdViewParams view;
    view.bkColor = kWhite;
    view.layout = dat;
    if (!CSegLcdDatSet::Draw(picture, view, lit)) {
        // Name the first segment the layout cannot draw.
        for (int i = 0; i < lit.Count(); ++i) {
            SLitSegment s = LitSegmentAt(lit, i);
            // The record index is column + row * SegDevCnt; for example, SegDevCnt 8 with column 3
            // and row 2 gives 19. 64-bit math keeps large values from wrapping.
            int64_t k = int64_t(s.column) + int64_t(s.row) * dat->SegDevCnt();
            if (k < 0 || k >= dat->RecordCount()) {
                error = StrFormat(
                    "LCD layout %d has no segment record for the lit segment at column %d, "
                    "row %d",
                    m_layout, s.column, s.row);
                return 0;
            }
        }
        // When every lit segment has a record, the failure has some other cause, and only this
        // general message is given.
        error = StrFormat("LCD layout %d cannot be drawn", m_layout);
        return 0;
    }
    CGenFile file;
    // The BMP is written to a memory file, and Close must succeed before its bytes are taken.
    if (!file.CreateMemory() || !CImageFileIO::WriteBmp(file, picture) || !file.Close()) {
        error = "the BMP picture cannot be made";
        return 0;
    }
    const CBuf& bytes = file.Memory();
    bmp.assign(reinterpret_cast<const char*>(bytes.Data()), size_t(bytes.TotalBytes()));
    return 1;
}

int ReadPanelKeyMap(const std::string& path, std::vector<PanelKey>& keys, std::string& error) {
    CGenFile file;
    if (!file.OpenRead(path, 0, 0) || !file.LoadWholeFile()) {
        error = "cannot open it";
        return 0;
    }
    CTagBufLst list;
    switch (ReadKindFile(file, kPanelKind, kPanelSection, list)) {
        case EKindRead::Ok:
            break;
        case EKindRead::WrongKind:
            error = "not a panel file (it does not start with CPNL)";
            return 0;
        case EKindRead::NoSection:
            error = StrFormat("section '%s' not found", kPanelSection);
            return 0;
        case EKindRead::BadList:
            error = "its data cannot be read";
            return 0;
    }
    const CTagBuf* map = list.FindTag(kKeyMapTag);
    if (!map) {
        error = StrFormat("it has no key map (tag %s)", kKeyMapTag);
        return 0;
    }
    // Entries are looked up with a stride of 44 bytes, whatever element size is stored.
    keys.clear();
    const uint8_t* bytes = map->Data();
    // Only whole entries are read, and any leftover bytes are ignored. For example, 100 bytes give
    // two entries.
    for (int at = 0; at + kKeyMapEntryBytes <= map->TotalBytes(); at += kKeyMapEntryBytes) {
        const uint8_t* e = bytes + at;
        const char* name = reinterpret_cast<const char*>(e + 12);
        // strnlen stops at a zero byte or after 32 bytes, so a name that fills its field without a
        // terminator is still read.
        keys.push_back(
            {Int32At(e + 4), Int32At(e + 8), std::string(name, strnlen(name, kKeyNameBytes))});
    }
    return 1;
}

bool BmpPictureReadable(const std::string& path) {
    CPixBuf picture;
    // The picture is read only to test the file; it is thrown away afterwards.
    return CImageFileIO::ReadBmp(path, picture) != 0;
}
