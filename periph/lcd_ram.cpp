/*
 * Implements the display read of LCD memory. ReadRow copies one page's 98 cells into the caller's
 * buffer, then ApplyDisplayControl blanks or masks that copy according to SFR 0x2E and 0x2F; the
 * stored cells themselves never change here.
 */
#include "periph/lcd_ram.h"

void CLCDRam::ReadRow(int page, uint32_t displayControl, uint32_t displayMode,
                      uint32_t* dest) const {
    // A page outside 0-3 copies nothing, yet the display control is still applied to whatever dest
    // already held.
    if (page >= 0 && page < kPages)
        for (int i = 0; i < kColumns; ++i)
            dest[i] = m_cells[page * kColumns + i];
    ApplyDisplayControl(page, displayControl, displayMode, dest);
}

void ApplyDisplayControl(int page, uint32_t displayControl, uint32_t displayMode,
                         uint32_t* values) {
    constexpr int n = CLCDRam::kColumns;
    // Example: control 0x21 is on (bit 5 set, bit 6 clear, drive bits 01); 0x20 is blank because
    // both drive bits are 0.
    bool on = (displayControl & sfr::kDispOn) && !(displayControl & sfr::kDispBlank) &&
              (displayControl & sfr::kDispDrive);
    if (!on) {
        for (int i = 0; i < n; ++i)
            values[i] = 0;
        return;
    }
    // Mode bits 7-6 pick the column window, and 0 keeps all 98 columns; mode 0xC0 gives case 3.
    switch ((displayMode & sfr::kModeWindow) >> 6) {
        case 1:  // column 0 only
            for (int i = 1; i < n; ++i)
                values[i] = 0;
            break;
        case 2:  // column 97 only
            for (int i = 0; i < n - 1; ++i)
                values[i] = 0;
            break;
        case 3:  // columns 0 and 97
            for (int i = 1; i < n - 1; ++i)
                values[i] = 0;
            break;
        default:
            break;
    }
    auto maskAll = [&](uint32_t mask) {
        for (int i = 0; i < n; ++i)
            values[i] &= mask;
    };
    // The masks AND one after another, so mode 0x18 on page 3 applies 0x7F and then 0x80, clearing
    // every bit.
    if ((displayMode & sfr::kModePage0Low) && page == 0) maskAll(0xFE);
    if ((displayMode & sfr::kModePage3High) && page == 3) maskAll(0x7F);
    if ((displayMode & sfr::kModePage3Top) && page == 3) maskAll(0x80);
    if ((displayMode & sfr::kModePage2Off) && page == 2) maskAll(0);
    if ((displayMode & sfr::kModePage1Off) && page == 1) maskAll(0);
    if ((displayMode & sfr::kModePage0Bit0) && page == 0) maskAll(0x01);
}
