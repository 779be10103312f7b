/*
 * Maps a panel position to its strobe and input lines and codes each as its pin register times 256
 * plus the line.
 */
#include "core/key_tap.h"

int KeyCodesForPosition(int row, int col, KeyTapCodes* out) {
    int strobeLine, inputLine;
    if (row == -1 && col == -1) {
        strobeLine = 7;
        inputLine = 0;
    } else if (row >= -1 && row <= 6 && col >= 0 && col <= 7) {
        strobeLine = 6 - row;
        inputLine = col;
    } else {
        return 0;
    }
    if (out)
        *out = {sfr::kPortAPins * 256 + strobeLine, sfr::kPortBPins * 256 + inputLine, strobeLine,
                inputLine};
    return 1;
}
