/*
 * Reads whole files through stream iterators and writes them after removing any file already at
 * the path. The vector writer hands its bytes to the string writer as chars. The word writer turns
 * each 16-bit word into its low byte, then its high byte, and passes the result to the same string
 * writer.
 */
#include "tests/support/files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

std::string BinFile(const std::string& name) {
    // ORVANE_BIN_DIR is a string given by the build; the name is joined to it after a slash and is
    // not checked.
    return std::string(ORVANE_BIN_DIR) + "/" + name;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open reaches its end at once, so a missing file gives an empty
    // string rather than an error.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool WriteFile(const std::string& path, std::string_view bytes) {
    std::error_code error;
    fs::path file(path);
    // Errors from making the folders and from removing the file are collected in error and not
    // acted on; any real failure shows up later as the stream failing.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    fs::remove(file, error);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // flush returns the stream itself, and its bool value is false if the open or any write
    // failed.
    return bool(out.flush());
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteFile(path,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool WriteWords(const std::string& path, const std::vector<uint16_t>& words) {
    std::string bytes;
    for (uint16_t w : words) {
        // Example: 0x1234 is written as 0x34, then 0x12.
        bytes += char(w & 0xFF);
        bytes += char(w >> 8);
    }
    return WriteFile(path, bytes);
}
