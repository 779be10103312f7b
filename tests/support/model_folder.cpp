/*
 * Links each named bin file into the temporary folder, or copies it where the link fails. On
 * destruction it restores the directory that was current at construction, before the base
 * destructor removes the folder.
 */
#include "tests/support/model_folder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

CModelFolder::CModelFolder() : CModelFolder(kDemoModelFiles) {}

CModelFolder::CModelFolder(const std::vector<std::string>& files)
    : m_previousDirectory(fs::current_path().string()) {
    for (const std::string& name : files) {
        std::error_code error;
        fs::create_hard_link(BinFile(name), Path(name), error);
        // Errors from the copy are ignored too, so a file that cannot be copied is simply absent.
        if (error) fs::copy_file(BinFile(name), Path(name), error);
    }
}

CModelFolder::~CModelFolder() {
    std::error_code error;
    fs::current_path(m_previousDirectory, error);  // start-up makes the folder current
}
