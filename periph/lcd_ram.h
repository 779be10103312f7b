// CLCDRam: the display memory of the LCD driver, 4 pages x 98 cells (one cell per driver
// column, holding its 8 segment bits), page-major. Nothing clears it: the cells keep their
// values across the emulator reset.
//
// The CPU reaches it through the LCD data port (operand 0x0E): PortRead and PortWrite use
// page SFR 0x23 & 3 and address SFR 0x22, and step the address afterwards when SFR 0x21 says
// so. The display reads a page through ReadRow, which applies the display control of SFR
// 0x2E / 0x2F (ApplyDisplayControl) to the copy it hands out.
#pragma once

#include <cstdint>

#include "periph/sfr_ram.h"

class CLCDRam {
public:
    static constexpr int kPages = 4;
    static constexpr int kColumns = 98;
    static constexpr int kCells = kPages * kColumns;

    // The cell of (page & 3, address); 0 for an address outside 0-97.
    uint32_t ReadCell(int page, int address) const {
        if (unsigned(address) >= unsigned(kColumns)) return 0;
        return m_cells[(page & 3) * kColumns + address];
    }
    // Stores the low 8 bits into (page & 3, address); an address outside 0-97 is ignored.
    void WriteCell(int page, int address, uint32_t value) {
        if (unsigned(address) >= unsigned(kColumns)) return;
        m_cells[(page & 3) * kColumns + address] = uint16_t(value & 0xFF);
    }

    // The LCD data port. A read returns the addressed cell (0 past column 97); a write also
    // stores the value into SFR 0x0E. Either steps the address when SFR 0x21 bit 2 is set.
    uint32_t PortPeek(const CSFRRam& sfr) const {
        return ReadCell(int(sfr.Bank0(sfr::kLcdPage) & 3), int(sfr.Bank0(sfr::kLcdAddress)));
    }
    uint32_t PortRead(CSFRRam& sfr) {
        uint32_t v = PortPeek(sfr);
        StepAddress(sfr);
        return v;
    }
    void PortWrite(CSFRRam& sfr, uint32_t value) {
        sfr.Store(sfr::kLcdData, value);
        WriteCell(int(sfr.Bank0(sfr::kLcdPage) & 3), int(sfr.Bank0(sfr::kLcdAddress)), value);
        StepAddress(sfr);
    }

    // The display read of a page: for page 0-3 copies its 98 cells into dest (otherwise dest
    // keeps its contents), then applies the display control to dest[0..97]. dest must hold 98
    // values.
    void ReadRow(int page, uint32_t displayControl, uint32_t displayMode, uint32_t* dest) const;
    const uint16_t* Cells() const { return m_cells; }

    template <class V>
    void Fields(V& v) {
        v.Array("cells", m_cells, uint16_t(0), uint16_t(0xFF));
    }

private:
    static void StepAddress(CSFRRam& sfr) {
        uint32_t control = sfr.Bank0(sfr::kStepCon);
        if (!(control & sfr::kStepLcd)) return;
        int delta = (control & sfr::kUpLcd) ? 1 : -1;
        sfr.StoreBank0(sfr::kLcdAddress, (sfr.Bank0(sfr::kLcdAddress) + delta) & 0xFF);
    }

    uint16_t m_cells[kCells] = {};
};

// The display control of SFR 0x2E (control) and 0x2F (mode) on the 98 values of a page:
// blank unless 0x2E bit 5 = 1, bit 6 = 0 and bits 0-1 not both 0; the column window of 0x2F
// bits 7-6; then the row-group masks of 0x2F bits 5 to 0, each on its own page.
void ApplyDisplayControl(int page, uint32_t displayControl, uint32_t displayMode, uint32_t* values);
