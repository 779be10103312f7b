// A program folder of the tests' own: the built orvane with the demo model's files that a test
// chooses (tests/support/model_folder.h). orvane reads its model from the folder it runs
// from, so each test can leave files out, damage them or add a Novaro.ini.
#pragma once

#include <string>
#include <vector>

#include "tests/support/model_folder.h"

class CProgramFolder : public CModelFolder {
public:
    // Every model file, or the ones named.
    CProgramFolder() : CProgramFolder(kDemoModelFiles) {}
    explicit CProgramFolder(std::vector<std::string> modelFiles)
        : CModelFolder(WithProgram(std::move(modelFiles))) {}

    std::string Program() const { return Path(kProgram); }

private:
    static constexpr const char* kProgram = "orvane";
    static std::vector<std::string> WithProgram(std::vector<std::string> files) {
        files.push_back(kProgram);
        return files;
    }
};
