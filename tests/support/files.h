// Whole files for tests: read into a string or into bytes, written from either or from raw
// firmware words (little-endian, word 0 first; core/image_words.h reads them back).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A file of the build's bin folder, where the programs and the demo model's files are.
std::string BinFile(const std::string& name);

// The file's bytes; empty when it cannot be read.
std::string Slurp(const std::string& path);
std::vector<uint8_t> ReadBytes(const std::string& path);

// Writes the file, creating its folders. An existing file is removed first, so a hard link
// to another file (a model file of the build) is replaced, never written through. False when
// the file could not be written.
bool WriteFile(const std::string& path, std::string_view bytes);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteWords(const std::string& path, const std::vector<uint16_t>& words);
