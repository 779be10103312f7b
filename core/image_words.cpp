/*
 * Packs each byte pair low byte first into a word; a null buffer gives none.
 */
#include "core/image_words.h"

std::vector<uint16_t> ImageWords(const uint8_t* bytes, size_t count) {
    std::vector<uint16_t> words(bytes ? count / 2 : 0);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return words;
}
