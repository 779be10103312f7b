// The one-way dependencies of docs/architecture.md, read from the include lines of the
// sources: a library includes only itself and the libraries below it, each data format only
// the formats it builds on, and no library includes Qt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Collected per folder by ReadSources. Each entry reads "path from the source root: header", so a
// failing expectation names both the including file and what it includes. files lets a test tell
// an empty or missing folder from one whose includes all pass.
struct SSources {
    int files = 0;
    std::vector<std::string> quoted;  // "file: included path" of every #include "..."
    std::vector<std::string> qt;      // "file: header" of every #include <Q...>
};

// Walks the folder and all its subfolders under ORVANE_SOURCE_DIR. A folder that does not exist
// returns an empty SSources with files 0, which the first test reports as "no sources found"
// instead of passing with nothing checked.
SSources ReadSources(const std::string& folder) {
    SSources s;
    const fs::path root = fs::path(ORVANE_SOURCE_DIR) / folder;
    if (!fs::is_directory(root)) return s;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& path = entry.path();
        // Only .h and .cpp files are counted and read; files with any other extension are neither
        // counted nor checked.
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp"))
            continue;
        ++s.files;
        std::string name = fs::relative(path, ORVANE_SOURCE_DIR).string();
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            size_t at = line.find_first_not_of(" \t");
            // Leading spaces and tabs are skipped, so indented includes inside conditional blocks
            // are read too, but the directive must be spelt "#include" with no space after '#'.
            if (at == std::string::npos || line.compare(at, 8, "#include") != 0) continue;
            size_t open = line.find_first_of("\"<", at + 8);
            if (open == std::string::npos) continue;
            // The closing mark matches the opening one. For `#include "util/x.h"`, open is 9 and
            // close is 18, so substr(10, 8) gives "util/x.h".
            size_t close = line.find(line[open] == '"' ? '"' : '>', open + 1);
            std::string header = line.substr(open + 1, close - open - 1);
            // Every quoted include is recorded. Of the angle-bracket includes, only headers
            // starting with "Q" or "qt" are kept, which covers class headers such as <QString> and
            // module paths such as <QtCore/...>; other system headers are ignored.
            if (line[open] == '"')
                s.quoted.push_back(name + ": " + header);
            else if (header.rfind("Q", 0) == 0 || header.rfind("qt", 0) == 0)
                s.qt.push_back(name + ": " + header);
        }
    }
    return s;
}

// The includes of the folder whose path starts with none of the allowed prefixes.
std::vector<std::string> Strays(const SSources& s, const std::vector<std::string>& allowed) {
    std::vector<std::string> out;
    for (const std::string& include : s.quoted) {
        std::string header = include.substr(include.find(": ") + 2);
        bool ok = false;
        // Prefixes are matched from the start of the path, so "data/" admits every data subfolder
        // while "data/picture/" admits only that one. An include written without its folder, such
        // as "x.h", matches no prefix and counts as a stray.
        for (const std::string& prefix : allowed)
            ok = ok || header.rfind(prefix, 0) == 0;
        if (!ok) out.push_back(include);
    }
    return out;
}

struct SRule {
    const char* folder;
    std::vector<std::string> mayInclude;
};

const std::vector<std::string> kNone;

TEST(IncludeRules, EachFolderIncludesOnlyWhatItBuildsOn) {
    // ReadSources walks subfolders, so a file under data/lcd is checked against both the "data"
    // rule and its own tighter rule. Both must hold.
    const SRule rules[] = {
        {"util", {"util/"}},
        {"periph", {"periph/", "util/"}},
        {"core", {"core/", "periph/", "util/"}},
        {"isa", {"isa/", "core/", "util/"}},
        {"data", {"data/", "util/"}},
        {"data/container", {"data/container/", "util/"}},
        {"data/picture", {"data/picture/", "data/container/", "util/"}},
        {"data/lcd", {"data/lcd/", "data/picture/", "data/container/", "util/"}},
        {"data/shapes", {"data/shapes/", "data/picture/", "data/container/", "util/"}},
        {"data/panel",
         {"data/panel/", "data/shapes/", "data/picture/", "data/container/", "util/"}},
        {"app", {"app/", "util/"}},
        {"session", {"session/", "core/", "data/container/", "util/"}},
        {"ui", {"ui/", "app/", "session/", "data/", "isa/", "core/", "util/"}},
    };
    for (const SRule& rule : rules) {
        SCOPED_TRACE(rule.folder);
        SSources sources = ReadSources(rule.folder);
        EXPECT_GT(sources.files, 0) << "no sources found";
        // Comparing against the empty kNone makes a failure print the whole list of stray
        // includes.
        EXPECT_EQ(Strays(sources, rule.mayInclude), kNone);
    }
}

TEST(IncludeRules, OnlyTheFrontEndAndTheToolsUseQt) {
    // ui and tools are left out of this list, so only they may include Qt headers.
    for (const char* folder : {"util", "periph", "core", "isa", "data", "app", "session"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(ReadSources(folder).qt, kNone);
    }
}

TEST(IncludeRules, NoProgramCodeIncludesTheTests) {
    for (const char* folder :
         {"util", "periph", "core", "isa", "data", "app", "session", "ui", "tools"}) {
        SCOPED_TRACE(folder);
        SSources sources = ReadSources(folder);
        std::vector<std::string> tests;
        for (const std::string& include : sources.quoted)
            if (include.find(": tests/") != std::string::npos) tests.push_back(include);
        EXPECT_EQ(tests, kNone);
    }
}

}  // namespace
