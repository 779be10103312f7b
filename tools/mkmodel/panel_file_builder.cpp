/*
 * Fills a CVkbData from the description and one panel's geometry. It builds a shape book whose
 * "Keys" page holds one rectangle per key and whose "Lcd" page holds the LCD glass rectangle. It
 * also adds a key shape and key map entry per key, then converts the three painted pictures. The
 * result is nonzero only when all three pictures convert.
 */
#include "tools/mkmodel/panel_file_builder.h"

#include "data/panel/panel_file.h"
#include "data/panel/vkb_data.h"
#include "tools/mkmodel/pix_buf_image.h"
#include "tools/mkmodel/segment_colours.h"

namespace {

void AddRectangle(CSpg& page, int32_t id, const SPixelRect& r, const std::string& comment) {
    CSob* sob = page.AddSob(CSob::NewRectangle(id, r.left, r.top, r.right, r.bottom));
    sob->SetComment(comment);
}

}  // namespace

int BuildPanelData(const SModelDescription& d, const SPanelGeometry& g,
                   const SPanelPictures& pictures, CVkbData& vkb, CBuf& keyMap) {
    vkb.Settings().clrTransparent = RedLowColour(d.transparent);

    CSbk& book = vkb.Sbk();
    book.Reset();
    book.SetComment(d.model + " key panel, made by orvane-mkmodel");
    // Page ids and shape ids come from the same allocator of the book, so no two of them are
    // equal.
    const int32_t keysPageId = book.Ids().NewId();
    const int32_t lcdPageId = book.Ids().NewId();
    CSpg* keysPage = book.AddPage(keysPageId, "Keys");
    // The Lcd page must be the second page: OverlayAt in png_export reads object 0 of page 1 to
    // find where the LCD goes.
    CSpg* lcdPage = book.AddPage(lcdPageId, "Lcd");
    book.SetActivePage(0);

    keyMap = NewKeyMap();
    // g.keys is indexed in step with d.keys, so the geometry must hold at least one rectangle per
    // key.
    for (size_t i = 0; i < d.keys.size(); ++i) {
        const SKeyDesc& k = d.keys[i];
        const int32_t id = book.Ids().NewId();
        AddRectangle(*keysPage, id, g.keys[i], k.name);
        vkb.AddKeyShape(keysPageId, id, k.value);
        AddKeyMapEntry(keyMap, k.value, k.row, k.column, k.name);
    }
    // The glass rectangle is the only object on the Lcd page, which makes it object 0 there.
    AddRectangle(*lcdPage, book.Ids().NewId(), g.lcdGlass, "LCD");

    // The && stops at the first picture that fails, and the later pictures are not converted.
    return ToPixBuf(pictures.normal, *vkb.Picture(CVkbData::kNormal)) &&
           ToPixBuf(pictures.pressed, *vkb.Picture(CVkbData::kPressed)) &&
           ToPixBuf(pictures.highlight, *vkb.Picture(CVkbData::kHighlight));
}
