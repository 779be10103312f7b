// orvane-mkmodel as a model author and the build use it: the files it writes, the pictures
// on request, and messages that point at the mistake.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/mkmodel/demo_model.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_folder.h"

namespace {

using nlohmann::json;

// The three model files the tool writes into --out-dir; the first test compares each with the
// build's own copy, whose path BinFile gives.
const char* const kModelFiles[] = {kSegLcdFile, kSmallPanelFile, kLargePanelFile};

// Runs the tool with both output folders and checks four things: exit 0, an empty stderr, two
// summary lines on stdout, and the three model files. It also checks that each of the thirteen
// pictures begins with the 8-byte PNG signature; picture contents are not compared.
TEST(MkModelCli, WritesTheBuildsFilesAndPicturesOnRequest) {
    CTempFolder dir;
    ToolResult r = RunTool("orvane-mkmodel", {ORVANE_DEMO_DESCRIPTION, "--out-dir", dir.Path("out"),
                                              "--png-dir", dir.Path("png")});
    // ASSERT stops the test here, so a failed run reports its stderr once instead of failing every
    // file check after it.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(Has(r.out, "ZT_K318V.SegLcd: 3 LCD layouts")) << r.out;
    EXPECT_TRUE(Has(r.out, "ZT_K318V_SP.CalPnl: 280 x 512 pixels, 26 keys")) << r.out;
    // The same description gives the same bytes: the build's files are made the same way.
    for (const char* file : kModelFiles)
        EXPECT_TRUE(Slurp(dir.Path("out/") + file) == Slurp(BinFile(file))) << file;

    // Each panel has plain, pressed, highlight and lit pictures. The LCD pictures are listed per
    // layout, and layout 1 has only a lit picture in this list.
    for (const char* picture :
         {"ZT_K318V_SP.png", "ZT_K318V_SP_pressed.png", "ZT_K318V_SP_highlight.png",
          "ZT_K318V_SP_lit.png", "ZT_K318V_LP.png", "ZT_K318V_LP_pressed.png",
          "ZT_K318V_LP_highlight.png", "ZT_K318V_LP_lit.png", "ZT_K318V_lcd0_segments.png",
          "ZT_K318V_lcd0_lit.png", "ZT_K318V_lcd1_lit.png", "ZT_K318V_lcd2_segments.png",
          "ZT_K318V_lcd2_lit.png"})
        EXPECT_EQ(dir.Read("png/" + std::string(picture)).substr(0, 8), "\x89PNG\r\n\x1a\n")
            << picture;
}

// The platform is set to xcb and DISPLAY names a display that is unlikely to exist. The tool must
// still exit 0 and write the same small panel file as the build.
TEST(MkModelCli, NeverOpensTheDisplayTheEnvironmentNames) {
    CTempFolder dir;
    // An unset variable and an empty one both become "" here, so either one is restored as unset.
    std::string platform = getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", ":4711", 1);
    ToolResult r =
        RunTool("orvane-mkmodel", {ORVANE_DEMO_DESCRIPTION, "--out-dir", dir.Path("out")});
    // Both variables are put back before any ASSERT can return from the test, so later tests in
    // this process see them as before. DISPLAY is unset whatever it held.
    unsetenv("DISPLAY");
    platform.empty() ? unsetenv("QT_QPA_PLATFORM") : setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Slurp(dir.Path("out/") + kSmallPanelFile) == Slurp(BinFile(kSmallPanelFile)));
}

// The demo description with one change, written to the folder.
std::string WriteChanged(const CTempFolder& dir, void (*change)(json&)) {
    // The demo description is read fresh on each call, so every change starts from the unmodified
    // demo.
    std::ifstream in(ORVANE_DEMO_DESCRIPTION);
    json d = json::parse(in);
    change(d);
    // The changed document is written as calc.json with 2-space indentation. The returned path is
    // what the tool must print before each message.
    return dir.Write("calc.json", d.dump(2));
}

// Each case breaks one thing in the demo. The tool must exit 1 and print exactly one line naming
// the file and the place. It must also leave a file already in out/ unchanged and write no new
// one.
TEST(MkModelCli, AMistakeNamesTheFileAndThePlaceAndLeavesTheFilesThatWereThere) {
    struct Case {
        const char* what;
        void (*change)(json&);
        const char* message;  // after "orvane-mkmodel: <path>: "
    };
    const Case kCases[] = {
        {"matrix",
         [](json& d) {
             // Row 9 lies outside the rows 0 to 6 that the message gives; the message quotes key
             // 13's label "8" next to its index.
             d["keys"][13]["matrix"] = {9, 0};
         },
         "keys[13] (\"8\").matrix: row 9 is outside the key matrix (0 to 6, or -1, -1 for the "
         "key outside it)"},
        {"label the font lacks", [](json& d) { d["keys"][0]["label"] = "\u6f22"; },
         "keys[0] (\"ON\").label: the label font has no glyph for U+6F22"},
        {"font file", [](json& d) { d["fonts"]["label"] = "NoSuchFont.ttf"; },
         "font 'NoSuchFont.ttf' not found in '/usr/share/fonts/truetype/dejavu' (install "
         "fonts-dejavu-core, or give the folder with --font-dir)"},
    };
    // Each case gets its own folder, so files left by one case cannot satisfy another case's
    // checks.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        CTempFolder dir;
        std::string path = WriteChanged(dir, c.change);
        // Seeds out/ with a placeholder SegLcd file whose text "earlier" must survive the failed
        // run.
        dir.Write(std::string("out/") + kSegLcdFile, "earlier");
        ToolResult r = RunTool("orvane-mkmodel", {path, "--out-dir", dir.Path("out")});
        EXPECT_EQ(r.exitCode, 1);
        // The whole of stderr is compared, so the message must be the only line and carry no usage
        // text.
        EXPECT_EQ(r.err, "orvane-mkmodel: " + path + ": " + c.message + "\n");
        EXPECT_EQ(dir.Read(std::string("out/") + kSegLcdFile), "earlier");
        // The small panel file must not appear, so no model file is written when the description
        // fails.
        EXPECT_FALSE(dir.Exists(std::string("out/") + kSmallPanelFile));
    }
}

// Argument mistakes exit 2 and print the usage text. A missing description or font is a run
// failure: exit 1 and no usage. --help exits 0.
TEST(MkModelCli, WrongUsageAndMissingFiles) {
    CTempFolder dir;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // No case may create this folder; the check after the loop covers every case, including the
    // one that gets as far as looking for fonts.
    const std::string out = dir.Path("out");
    // calc.json need not exist, because these argument mistakes are reported instead of a "cannot
    // open" message.
    const Case kCases[] = {
        {{}, 2, "no description file given"},
        {{"calc.json"}, 2, "--out-dir is missing"},
        {{"calc.json", "--out-dir"}, 2, "--out-dir needs a folder"},
        {{"calc.json", "--colour", "red"}, 2, "unknown option --colour"},
        {{"a.json", "b.json", "--out-dir", out}, 2, "give one description file"},
        {{dir.Path("none.json"), "--out-dir", out},
         1,
         "cannot open '" + dir.Path("none.json") + "'"},
        {{ORVANE_DEMO_DESCRIPTION, "--out-dir", out, "--font-dir", dir.Path("fonts")},
         1,
         std::string(ORVANE_DEMO_DESCRIPTION) + ": font 'DejaVuSans-Bold.ttf' not found in '" +
             dir.Path("fonts") + "' (install fonts-dejavu-core, or give the folder with " +
             "--font-dir)"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.message);
        ToolResult r = RunTool("orvane-mkmodel", c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // Has is used rather than equality, because usage text may follow the message.
        EXPECT_TRUE(Has(r.err, "orvane-mkmodel: " + c.message + "\n")) << r.err;
        // Usage text must appear exactly when the exit code is 2, which holds for the five
        // argument mistakes and neither exit-1 case.
        EXPECT_EQ(Has(r.err, "usage: orvane-mkmodel"), c.exitCode == 2) << r.err;
    }
    EXPECT_FALSE(dir.Exists("out"));
    ToolResult help = RunTool("orvane-mkmodel", {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(Has(help.out, "--png-dir DIR")) << help.out;
}

// orvane-dump reads the build's files. In its output, a tag path separates levels with a backslash
// and is quoted.
TEST(MkModelCli, DumpShowsTheSectionsAndTagsOfEachFile) {
    ToolResult lcd = RunTool("orvane-dump", {"--units", "1", BinFile(kSegLcdFile)});
    ASSERT_EQ(lcd.exitCode, 0) << lcd.err;
    EXPECT_TRUE(Has(lcd.out, "Kind: 'SLCD', version 'V00'")) << lcd.out;
    EXPECT_TRUE(Has(lcd.out, "Section 'SegLcdDatSet' at 16: 16 tag buffers")) << lcd.out;
    EXPECT_TRUE(Has(lcd.out, "{CTagBuf lable = 'SLDSDMS', UnitCnt = 1}")) << lcd.out;
    for (const char* head :
         {"SEGLCDDAT0:SmallPanel", "SEGLCDDAT1:LargePanel", "SEGLCDDAT2:Window"}) {
        SCOPED_TRACE(head);
        // h is a quote, the layout head and one backslash ("\\" in the source), which begins every
        // tag path under that layout.
        const std::string h = std::string("'") + head + "\\";
        EXPECT_TRUE(
            Has(lcd.out, h + "SLDDMS', UnitCnt = 1}\n  {Unit 0/1}\n  [SegDevCnt       ] = 97"))
            << lcd.out;
        EXPECT_TRUE(Has(lcd.out, h + "SCPMI', UnitCnt = 3104}")) << lcd.out;
        for (const char* tag : {"PIXBUF\\PIXBUFDMS'", "PIXBUF\\PIXELBUF'", "PIXBUF\\PALETTE'"})
            EXPECT_TRUE(Has(lcd.out, h + tag)) << tag;
    }

    // The summary line reported 26 keys, matching the 26 units of VKBMAPUI and CPKEYMAPUI checked
    // for each panel.
    for (const char* file : {kSmallPanelFile, kLargePanelFile}) {
        SCOPED_TRACE(file);
        ToolResult p = RunTool("orvane-dump", {BinFile(file)});
        ASSERT_EQ(p.exitCode, 0) << p.err;
        EXPECT_TRUE(Has(p.out, "Kind: 'CPNL', version 'V00'"));
        EXPECT_TRUE(Has(p.out, "Section 'CalPnlDatSet' at 16: "));
        for (const char* part :
             {"'VbkWnd\\VKBDMS', UnitCnt = 1}\n  {Unit 0/1}\n  [clrTransparent  ] = 16711935",
              "[SpgActive       ] = 0", "'VbkWnd\\Sbk\\Spg0\\SPGDMS'",
              "[Name            ] = 'Keys'",
              "'VbkWnd\\Sbk\\Spg0\\Sob25\\Shape:Rectangle\\ShapeBase\\SHAPEBASEDMS'",
              "'VbkWnd\\Sbk\\Spg1\\SPGDMS'", "[Name            ] = 'Lcd'",
              "'VbkWnd\\Sbk\\Spg1\\Sob0\\Shape:Rectangle\\PolygonPlot\\POLYGONPLOTCOORD', "
              "UnitCnt = 4}",
              "'VbkWnd\\Sbk\\IdCenter\\IDCDMS'", "'VbkWnd\\VKBMAPUI', UnitCnt = 26}",
              "'VbkWnd\\PixBuf0\\PIXELBUF'", "'VbkWnd\\PixBuf1\\PIXELBUF'",
              "'VbkWnd\\PixBuf2\\PIXELBUF'", "'CPKEYMAPUI', UnitCnt = 26}"})
            EXPECT_TRUE(Has(p.out, part)) << part;
        // With 26 keys the objects on page 0 run from Sob0 to Sob25, so a Sob26 would be an object
        // beyond one per key.
        EXPECT_FALSE(Has(p.out, "Spg0\\Sob26\\")) << "one object per key";
    }
}

}  // namespace
