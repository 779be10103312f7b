// A firmware image's bytes as program-memory words: little-endian 16-bit words, an odd last
// byte dropped. The one conversion every reader of raw images and containers uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<uint16_t> ImageWords(const uint8_t* bytes, size_t count);
