/*
 * Makes a uniquely named folder with mkdtemp, which replaces the XXXXXX in the buffer it is given.
 * Every read and write by name then goes through Path(name) to the free functions of files.h.
 */
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "tests/support/files.h"

namespace fs = std::filesystem;

CTempFolder::CTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "orvane-test-XXXXXX").string();
    // The string's own buffer is passed, and mkdtemp rewrites it in place; a null result means no
    // folder was made.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

CTempFolder::~CTempFolder() {
    std::error_code error;
    // The error_code form keeps remove_all from throwing out of a destructor.
    fs::remove_all(m_path, error);
}

bool CTempFolder::Exists(const std::string& name) const {
    std::error_code error;
    return fs::exists(Path(name), error);
}

std::string CTempFolder::Write(const std::string& name, std::string_view bytes) const {
    // The result of WriteFile is dropped, so the path is returned even when the write failed.
    WriteFile(Path(name), bytes);
    return Path(name);
}

std::string CTempFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    WriteFile(Path(name), bytes);
    return Path(name);
}

std::string CTempFolder::WriteWords(const std::string& name,
                                    const std::vector<uint16_t>& words) const {
    ::WriteWords(Path(name), words);
    return Path(name);
}

std::string CTempFolder::Read(const std::string& name) const {
    return Slurp(Path(name));
}

std::vector<uint8_t> CTempFolder::ReadBytes(const std::string& name) const {
    return ::ReadBytes(Path(name));
}
