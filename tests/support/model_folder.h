// The demo model's files as the build writes them next to the programs, and temporary
// folders made of them for tests that run the start-up or the program itself.
#pragma once

#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

inline constexpr const char* kSmallPanelFile = "ZT_K318V_SP.CalPnl";
inline constexpr const char* kLargePanelFile = "ZT_K318V_LP.CalPnl";
inline constexpr const char* kSegLcdFile = "ZT_K318V.SegLcd";
inline constexpr const char* kContainerFile = "ZT_K318V.eepm";
// The four, as the simulator needs them.
inline const std::vector<std::string> kDemoModelFiles = {kSmallPanelFile, kLargePanelFile,
                                                         kSegLcdFile, kContainerFile};

// CModelFolder: a temporary folder with files of the bin folder (hard links to the built
// ones, or copies where a link is not possible): the four model files, or the ones named,
// which may include a program such as "orvane". Files can be left out, replaced (Write
// replaces the link, never the build's file) or added. The folder goes with the object, and
// a current directory that a test moved into it goes back to where it was.
class CModelFolder : public CTempFolder {
public:
    CModelFolder();
    explicit CModelFolder(const std::vector<std::string>& files);
    ~CModelFolder();

private:
    std::string m_previousDirectory;
};
