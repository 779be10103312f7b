/*
 * Checks that ReadStartupConfig turns a loaded INI file into a StartupConfig, a possibly replaced
 * program image and a series of panel-picture loads. The fixture writes the INI text into a
 * temporary folder and loads it with CIniFile::Load. It then passes the folder, a small CBuf image
 * and a callback that records each load request and succeeds only when the named file exists. Each
 * test checks the recorded loads, the returned fields, the image buffer and the texts collected by
 * TestPlatform.
 */
#include "app/startup_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ini_file.h"
#include "tests/support/recording_platform.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class StartupConfigTest : public testing::Test {
protected:
    // Only the file's size matters to the tests; the byte pattern i * 7 just fills it.
    void WriteFile(const std::string& name, size_t bytes) {
        std::ofstream f(dir.Path(name), std::ios::binary);
        for (size_t i = 0; i < bytes; ++i)
            f.put(char(i * 7));
    }
    StartupConfig Read(const std::string& text) {
        EXPECT_EQ(CIniFile::Load(dir.Write("Novaro.ini", text), ini), 1);
        // The callback returns whether the file exists, so a name like missing.bmp gives a failed
        // load, and the report of that failure comes from ReadStartupConfig.
        return ReadStartupConfig(ini, dir.Path(), image,
                                 [&](PanelSize p, PanelPicture w, const std::string& path) {
                                     loads.push_back({p, w, path});
                                     return fs::exists(path);
                                 });
    }
    struct Load {
        PanelSize panel;
        PanelPicture which;
        std::string path;
    };
    CTempFolder dir;
    CIni ini;
    // The buffer starts with four bytes from "keep", so a test that finds TotalBytes still 4 knows
    // the image was not replaced.
    CBuf image{4, 1, "keep", 1, 10};
    std::vector<Load> loads;
};

TEST_F(StartupConfigTest, ReadsEverySectionInOrder) {
    WriteFile("small.bmp", 10);
    WriteFile("large_press.bmp", 10);
    WriteFile("firmware.bin", 65536);
    StartupConfig c = Read(
        "#define SMALLN small.bmp\n"
        "[panelbmp]\n"
        "SmallNormalPanelBmp = SMALLN\n"
        "LargePressPanelBmp = large_press.bmp\n"
        "LargeHighlightPanelBmp = missing.bmp\n"
        "[TitleBar]\nTitleStr = My calculator\n"
        "[ICEBin]\nBinPathName = firmware.bin\n"
        "[Test]\nExtraLcd = 0, 2\n");
    // Three picture keys give three loads in key order; missing.bmp is still requested, and its
    // failure shows only as a message.
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0].panel, PanelSize::Small);
    EXPECT_EQ(loads[0].which, PanelPicture::Normal);
    // SMALLN was replaced by its #define value, and the name was resolved against the folder.
    EXPECT_EQ(loads[0].path, dir.Path("small.bmp"));
    EXPECT_EQ(loads[1].which, PanelPicture::Pressed);
    EXPECT_EQ(loads[2].panel, PanelSize::Large);
    EXPECT_TRUE(c.panelSection);
    EXPECT_EQ(c.title, "My calculator");
    EXPECT_TRUE(c.imageReplaced);
    EXPECT_EQ(c.imagePath, "firmware.bin");
    EXPECT_EQ(image.TotalBytes(), 65536);  // 32,768 words for the program memory
    EXPECT_EQ(image.ElementSize(), 1);
    EXPECT_EQ(c.extraLcds, (std::vector<int>{0, 2}));
    // The message names the file as it is written in the INI, not as a full path.
    EXPECT_EQ(TestPlatform().Texts(), std::vector<std::string>{"Failed to open 'missing.bmp'"});
}

TEST_F(StartupConfigTest, MissingImageKeepsTheContainerImage) {
    StartupConfig c = Read("[ICEBin]\nBinPathName = nowhere.bin\n");
    EXPECT_FALSE(c.imageReplaced);
    EXPECT_EQ(image.TotalBytes(), 4);
    EXPECT_EQ(TestPlatform().Texts(), std::vector<std::string>{"Failed to open 'nowhere.bin'"});
    EXPECT_FALSE(c.title.has_value());
    EXPECT_FALSE(c.panelSection);
}

// The file lists [Test] before [TitleBar], yet the title's message comes first, and values that
// fail their checks are still stored.
TEST_F(StartupConfigTest, CheckMessagesComeInSectionOrderAndValuesAreStillUsed) {
    StartupConfig c = Read("[Test]\nExtraLcd = -1, 1\n[TitleBar]\nTitleStr = A, B\n");
    auto texts = TestPlatform().Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find(">Key value count should be 1 while it is 2"), std::string::npos);
    EXPECT_NE(texts[1].find("->1st value error : value should be >= 0 while it is -1"),
              std::string::npos);
    EXPECT_EQ(c.title, "A");
    EXPECT_EQ(c.extraLcds, (std::vector<int>{-1, 1}));
}

TEST_F(StartupConfigTest, NoFileNoConfiguration) {
    CIni none;
    EXPECT_EQ(CIniFile::Load(dir.Path("absent.ini"), none), 0);
    EXPECT_FALSE(none.IsLoaded());
    EXPECT_TRUE(TestPlatform().Messages().empty());
}

}  // namespace
