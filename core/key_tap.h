// Key positions of the calculator panel and the key codes of the matrix.
//
// KeyCodesForPosition(row, col): row r -> strobe line 6 - r, column c -> input line c, for
// rows -1..6 and columns 0..7; (-1, -1) is the special key on strobe line 7, input line 0.
#pragma once

#include <cstdint>

#include "periph/sfr_map.h"

struct KeyTapCodes {
    int32_t strobeCode;  // SFR 0x31 * 256 + strobe line
    int32_t inputCode;   // SFR 0x37 * 256 + input line
    int strobeBit;       // the bits a release takes
    int inputBit;

    bool operator==(const KeyTapCodes&) const = default;
};

// Returns 0 for a position outside the key matrix (out untouched), else 1.
int KeyCodesForPosition(int row, int col, KeyTapCodes* out);
