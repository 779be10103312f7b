/*
 * Builds the LCD layouts in two steps. PaintSegmentPictures paints one segment picture and table
 * per layout of the description, at the size given by LcdLayoutSize. BuildSegLcdSet then stores
 * each picture and its table as a CSegLcdDat in the set.
 */
#include "tools/mkmodel/seg_lcd_builder.h"

#include <memory>

#include "data/lcd/seg_lcd.h"
#include "tools/mkmodel/machine_limits.h"
#include "tools/mkmodel/panel_geometry.h"
#include "tools/mkmodel/pix_buf_image.h"
#include "util/strfmt.h"

int PaintSegmentPictures(const SModelDescription& d, std::vector<SSegmentPicture>& out,
                         std::string& error) {
    // Every layout gets an entry first. The first failure stops the loop, with the reason prefixed
    // by the layout's index, as in "lcdLayouts[2]: ...".
    out.assign(d.lcdLayouts.size(), SSegmentPicture{});
    for (size_t n = 0; n < d.lcdLayouts.size(); ++n) {
        SPixelSize size = LcdLayoutSize(d, int(n));
        std::string reason;
        if (!PaintSegmentPicture(d.lcd, size.width, size.height, out[n], reason)) {
            error = StrFormat("lcdLayouts[%zu]: %s", n, reason.c_str());
            return 0;
        }
    }
    return 1;
}

int BuildSegLcdSet(const SModelDescription& d, const std::vector<SSegmentPicture>& pictures,
                   CSegLcdDatSet& out) {
    out.RemoveAll();
    // pictures is read in step with d.lcdLayouts, so it must not be longer than the description's
    // layouts.
    for (size_t n = 0; n < pictures.size(); ++n) {
        CSegLcdDat* layout = out.AddLayout(std::make_unique<CSegLcdDat>());
        layout->SetName(d.lcdLayouts[n].name);
        // A SegDevCnt of kLcdColumns matches the table's indexing of column + row * kLcdColumns.
        layout->SetSegDevCnt(kLcdColumns);
        const std::vector<SSegRecord>& table = pictures[n].table;
        for (size_t k = 0; k < table.size(); ++k)
            layout->SetRecord(int(k), table[k]);
        // On failure, the layouts already added stay in out.
        if (!ToPixBuf(pictures[n].picture, layout->Picture())) return 0;
    }
    return 1;
}
