// LCD capture without a window: the framed picture, the capture folder set-up with its
// messages, and the saved files.
#include "ui/lcd_capture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/picture/colour.h"
#include "data/picture/image_file_io.h"
#include "tests/support/files.h"
#include "tests/support/recording_platform.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/local_time.h"
#include "ui/capture_folder.h"

namespace fs = std::filesystem;

namespace {

// Builds a white picture with one coloured row at height / 2 running from x = 0 to the last
// column, so the frame has non-white pixels to overwrite at both side edges; for a height of 5
// that is row 2.
CPixBuf LcdPicture(int width, int height) {
    CPixBuf p;
    p.Create(width, height, 0);
    p.FillAll(kWhite);
    for (int x = 0; x < width; ++x)
        p.SetColour(x, height / 2, Rgb(10, 20, 30));  // one row crosses the edges too
    return p;
}

// Gives each test its own temporary folder; root is read from temp, which is declared before it,
// so the member order must stay.
class TempDir : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return temp.Path(name); }
    void MakeFile(const std::string& path) const { WriteFile(path, "x"); }

    CTempFolder temp;
    const std::string root = temp.Path();
};

TEST(FramedLcdPicture, TheOutermostPixelsTurnBlackAndTheRestStays) {
    CPixBuf lcd = LcdPicture(7, 5);
    CPixBuf framed = FramedLcdPicture(lcd);
    ASSERT_EQ(framed.Width(), 7);
    ASSERT_EQ(framed.Height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            // The frame is one pixel wide: for 7 x 5 that is columns 0 and 6 and rows 0 and 4, so
            // row 2's coloured pixels at x = 0 and x = 6 turn black too.
            bool edge = x == 0 || y == 0 || x == 6 || y == 4;
            EXPECT_EQ(framed.GetColour(x, y), edge ? kBlack : lcd.GetColour(x, y)) << x << "," << y;
        }
    EXPECT_EQ(lcd.GetColour(0, 0), kWhite) << "the LCD window's own picture is left alone";
    // A 1 x 1 picture is all edge, so its only pixel turns black; an empty picture gives an empty
    // result.
    EXPECT_EQ(FramedLcdPicture(LcdPicture(1, 1)).GetColour(0, 0), kBlack);
    EXPECT_TRUE(FramedLcdPicture(CPixBuf()).IsEmpty());
}

using CaptureFolderSetUp = TempDir;

TEST_F(CaptureFolderSetUp, DocumentsFolderOrProgramFolderWithTheirMessages) {
    MakeFile(Path("file"));
    struct Case {
        const char* what;
        std::string documents, program;
        std::string folder;  // expected result, before the separator
        std::vector<std::string> messages;
    };
    // The expected folder ends in the platform's preferred separator, built here so the comparison
    // holds on each platform.
    const std::string sep(1, char(fs::path::preferred_separator));
    // The cases run in order on one shared tree: the fifth finds prog2 because the fourth created
    // it, and "file" is a plain file, so nothing can be created under it. A failing documents
    // folder still returns its path with a message, while a failing program folder returns an
    // empty string.
    const Case cases[] = {
        {"documents folder", Path("docs"), Path("prog"), Path("docs/CalcDispImage"), {}},
        {"documents folder and its parents missing",
         Path("home/me/Documents"),
         Path("prog"),
         Path("home/me/Documents/CalcDispImage"),
         {}},
        {"documents folder that cannot hold a folder",
         Path("file"),
         Path("prog"),
         Path("file/CalcDispImage"),
         {"path '" + Path("file/CalcDispImage") + "' create failed"}},
        {"no documents folder, program folder's missing",
         "",
         Path("prog2"),
         Path("prog2/CalcDispImage"),
         {"Image files will be saved to '" + Path("prog2/CalcDispImage") + "'"}},
        {"no documents folder, program folder's there",
         "",
         Path("prog2"),
         Path("prog2/CalcDispImage"),
         {}},
        {"no documents folder, program folder unusable",
         "",
         Path("file"),
         "",
         {"Image files will be saved to '" + Path("file/CalcDispImage") + "'",
          "Failed to create directory '" + Path("file/CalcDispImage") + "'"}},
    };
    // Only docs exists beforehand; home/me/Documents and prog2 are left for the set-up to create
    // along with their parents.
    fs::create_directories(Path("docs"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages are cleared for each case, so each expected list holds only that case's texts.
        TestPlatform().ClearMessages();
        std::string folder = SetUpCaptureFolder(c.documents, c.program);
        // An empty expected folder means the set-up gave up and returned an empty string, with no
        // separator added.
        EXPECT_EQ(folder, c.folder.empty() ? "" : c.folder + sep);
        EXPECT_EQ(TestPlatform().Texts(), c.messages);
        for (const RecordedMessage& m : TestPlatform().Messages())
            EXPECT_EQ(m.icon, MsgIcon::None) << m.text;
        // Only a set-up that shows no message has to leave the folder on disk; the failing cases
        // are not checked there.
        if (c.messages.empty()) {
            EXPECT_TRUE(FolderExists(folder));
        }
    }
}

using LcdCapture = TempDir;

// Files are named LCD_ plus the local time as YYYYMMDD_HHMMSS; a name already taken gets _2.
TEST_F(LcdCapture, SavesTheFramedPictureUnderTheTimeAndNeverOverwrites) {
    std::string folder = WithTrailingSeparator(root);
    const std::tm t = LocalTimeAt(2026, 12, 6, 15, 17, 20);
    const CPixBuf lcd = LcdPicture(20, 8);
    std::vector<bool> busy;
    // The folder already exists, so capture must not call the set-up; if it does, the test fails.
    auto noSetUp = []() -> std::string {
        ADD_FAILURE() << "the folder is there";
        return "";
    };

    SCaptureResult first =
        CaptureLcdPicture(folder, noSetUp, lcd, t, [&](bool b) { busy.push_back(b); });
    ASSERT_EQ(first.outcome, CaptureOutcome::Saved);
    EXPECT_EQ(first.path, folder + "LCD_20261206_151720.bmp");
    // The busy callback hears true before the save and false after it.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    // Same folder and same time: the plain name is taken, so _2 is appended instead of
    // overwriting.
    SCaptureResult second = CaptureLcdPicture(folder, noSetUp, lcd, t);
    ASSERT_EQ(second.outcome, CaptureOutcome::Saved);
    EXPECT_EQ(second.path, folder + "LCD_20261206_151720_2.bmp");

    // The saved files hold the framed picture, not the raw LCD picture, pixel for pixel.
    const CPixBuf framed = FramedLcdPicture(lcd);
    for (const std::string& path : {first.path, second.path}) {
        CPixBuf saved;
        ASSERT_TRUE(CImageFileIO::ReadBmp(path, saved)) << path;
        ASSERT_EQ(saved.Width(), 20);
        ASSERT_EQ(saved.Height(), 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(saved.GetColour(x, y), framed.GetColour(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(TestPlatform().Texts().empty());
}

// The folder passed in does not exist yet, so capture calls the set-up, which with root as
// documents folder creates root/CalcDispImage.
TEST_F(LcdCapture, AFolderThatWentIsSetUpAgain) {
    std::string folder = WithTrailingSeparator(Path("CalcDispImage"));
    int setUps = 0;
    auto setUp = [&] {
        ++setUps;
        return SetUpCaptureFolder(root, "");
    };
    EXPECT_EQ(CaptureLcdPicture(folder, setUp, LcdPicture(4, 4), LocalTimeAt(2026, 1, 2, 3, 4, 5))
                  .outcome,
              CaptureOutcome::Saved);
    EXPECT_EQ(setUps, 1);
    EXPECT_TRUE(fs::exists(Path("CalcDispImage/LCD_20260102_030405.bmp")));

    fs::remove_all(Path("CalcDispImage"));
    folder = WithTrailingSeparator(Path("CalcDispImage"));
    // After the folder is removed, a set-up that returns a path that is not there leaves capture
    // with no folder, and capture does not create that path.
    auto failingSetUp = [&] { return WithTrailingSeparator(Path("never/there")); };
    EXPECT_EQ(
        CaptureLcdPicture(folder, failingSetUp, LcdPicture(4, 4), LocalTimeAt(2026, 1, 2, 3, 4, 5))
            .outcome,
        CaptureOutcome::NoFolder);
    EXPECT_FALSE(fs::exists(Path("never")));
}

TEST_F(LcdCapture, NothingHappensWithoutFolderOrPictureAndAFailedWriteSaysSo) {
    // An empty folder with a set-up that also returns empty gives NoFolder before anything is
    // written.
    std::string none;
    auto setUp = []() -> std::string { return ""; };
    EXPECT_EQ(
        CaptureLcdPicture(none, setUp, LcdPicture(4, 4), LocalTimeAt(2026, 1, 1, 0, 0, 0)).outcome,
        CaptureOutcome::NoFolder);
    std::string folder = WithTrailingSeparator(root);
    // An empty picture is refused with NoPicture although the folder exists; no file is written
    // and no message shown.
    EXPECT_EQ(CaptureLcdPicture(folder, setUp, CPixBuf(), LocalTimeAt(2026, 1, 1, 0, 0, 0)).outcome,
              CaptureOutcome::NoPicture);
    EXPECT_TRUE(fs::is_empty(root));
    EXPECT_TRUE(TestPlatform().Texts().empty());

    // A folder that is there but takes no files (even for root).
    std::string proc = "/proc/self/";
    // /proc/self/ exists but takes no new files, so the write fails, and a single message without
    // icon names the file path that could not be created.
    SCaptureResult r =
        CaptureLcdPicture(proc, setUp, LcdPicture(4, 4), LocalTimeAt(2026, 1, 1, 0, 0, 0));
    EXPECT_EQ(r.outcome, CaptureOutcome::WriteFailed);
    ASSERT_EQ(TestPlatform().Messages().size(), 1u);
    EXPECT_EQ(TestPlatform().Messages()[0].text,
              "Failed to create file '/proc/self/LCD_20260101_000000.bmp'");
    EXPECT_EQ(TestPlatform().Messages()[0].icon, MsgIcon::None);
}

}  // namespace
