// CTempFolder: a fresh folder of one test's own under the system's temporary folder, removed
// with everything in it when the object goes. Names are relative to the folder; files are
// read and written as tests/support/files.h does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CTempFolder {
public:
    // Throws std::runtime_error when no folder can be made (the test then fails).
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    bool Exists(const std::string& name) const;

    // Each writes (replacing) a file, creating its subfolders, and returns its path.
    std::string Write(const std::string& name, std::string_view bytes) const;
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::string WriteWords(const std::string& name, const std::vector<uint16_t>& words) const;

    std::string Read(const std::string& name) const;
    std::vector<uint8_t> ReadBytes(const std::string& name) const;

private:
    std::string m_path;
};
