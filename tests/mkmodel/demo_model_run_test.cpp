// orvane-run with the demo model: keys tapped by the names of the panel file, and the LCD
// pictured through each layout of the segment LCD file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/picture/image_file_io.h"
#include "data/picture/pix_buf.h"
#include "tests/mkmodel/demo_model.h"
#include "tests/support/demo_panel.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_folder.h"

namespace {

// Listed in the same order as the names in the unknown-name message checked below.
const char* const kKeyNames[] = {"ON",  "AC", "C", "SQRT", "MC", "MR", "M-", "M+", "%",
                                 "+/-", "/",  "x", "7",    "8",  "9",  "-",  "4",  "5",
                                 "6",   "+",  "1", "2",    "3",  "=",  "0",  "."};

// The state dump after a run with the arguments.
std::string StateAfter(const CTempFolder& dir, std::vector<std::string> args) {
    // The model, quiet and dump options are put before the caller's arguments. Every run writes
    // the same state.json, so what is read back is the dump of this run.
    args.insert(args.begin(),
                {"--model", ModelFolder(), "--quiet", "--dump-state", dir.Path("state.json")});
    ToolResult r = RunTool("orvane-run", args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return dir.Read("state.json");
}

TEST(DemoModelRun, EveryKeyNameTapsItsDocumentedPosition) {
    CTempFolder dir;
    for (const char* name : kKeyNames) {
        SCOPED_TRACE(name);
        std::optional<KeyPosition> pos = KeyByName(name);
        ASSERT_TRUE(pos);
        // A few keys first, so that each key has something to act on.
        std::string named = StateAfter(dir, {"--keys", "5 M+ 2 x 3", "--keys", name});
        std::string tapped =
            StateAfter(dir, {"--keys", "5 M+ 2 x 3", "--tap",
                             std::to_string(pos->row) + "," + std::to_string(pos->col)});
        // This guards against both runs failing to write a dump, in which case two empty strings
        // would compare equal.
        EXPECT_FALSE(named.empty());
        EXPECT_TRUE(named == tapped);
    }
}

TEST(DemoModelRun, AnUnknownNameStopsBeforeTheRunAndListsTheNames) {
    CTempFolder dir;
    ToolResult r = RunTool("orvane-run", {"--model", ModelFolder(), "--keys",
                                          "1 + one =", "--dump-state", dir.Path("state.json")});
    // Exit code 2 and no state file show that the name is checked before anything runs.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "orvane-run: no key is named 'one'; the keys of '" + BinFile(kSmallPanelFile) +
                         "' are: ON AC C SQRT MC MR M- M+ % +/- / x 7 8 9 - 4 5 6 + 1 2 3 = 0 .\n");
    EXPECT_FALSE(dir.Exists("state.json"));
}

TEST(DemoModelRun, TheLcdPictureOfEachLayoutHasItsSize) {
    CTempFolder dir;
    auto lcd = LoadSegLcd(BinFile(kSegLcdFile));
    ASSERT_TRUE(lcd);
    // Each layout of the segment LCD file is pictured in turn, and the bitmap must have exactly
    // that layout's picture size.
    for (int layout = 0; layout < lcd->LayoutCount(); ++layout) {
        SCOPED_TRACE(layout);
        ToolResult r = RunTool("orvane-run", {"--model", ModelFolder(), "--quiet", "--keys",
                                              "5 M+ 1 - 8 =", "--lcd-bmp", dir.Path("lcd.bmp"),
                                              "--layout", std::to_string(layout)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        CPixBuf picture;
        ASSERT_TRUE(CImageFileIO::ReadBmp(dir.Path("lcd.bmp"), picture));
        EXPECT_EQ(picture.Width(), lcd->Layout(layout)->Picture().Width());
        EXPECT_EQ(picture.Height(), lcd->Layout(layout)->Picture().Height());
        // Pixels of colour 0 count as black. After "5 M+ 1 - 8 =", the display shows 1 - 8 = -7,
        // and M is lit because 5 was added to memory.
        int black = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                black += picture.GetColour(x, y) == 0;
        EXPECT_GT(black, 0);  // -7. and M
    }
    // The DemoSegLcd tests show the demo file has three layouts, 0 to 2, so layout 3 lies beyond
    // them and the tool must refuse it with exit code 2.
    ToolResult beyond = RunTool("orvane-run", {"--model", ModelFolder(), "--lcd-bmp",
                                               dir.Path("lcd.bmp"), "--layout", "3"});
    EXPECT_EQ(beyond.exitCode, 2);
}

}  // namespace
