/*
 * Builds a segment-LCD set, a shape book and a BMP picture with the data library, and saves them
 * into the test's folder. It then runs orvane-dump on each file and looks for fixed lines in its
 * stdout. The last test checks that unreadable input exits with 1 and a bad command line exits
 * with 2, each with its stderr text.
 */
#include <gtest/gtest.h>

#include "data/lcd/seg_lcd.h"
#include "data/picture/image_file_io.h"
#include "data/picture/pix_buf.h"
#include "data/shapes/sbk.h"
#include "data/shapes/sbk_file.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_folder.h"

namespace {

// Each test gets a folder of its own.
class DumpCli : public testing::Test {
protected:
    CTempFolder dir;
};

TEST_F(DumpCli, ShowsTheSectionsAndTagBuffersOfAContainerFile) {
    CSegLcdDatSet set;
    auto layout = std::make_unique<CSegLcdDat>();
    layout->SetName("Main");
    layout->SetSegDevCnt(97);
    // Forty records is more than the 16 shown by default, so both the cut-off and --all can be
    // seen.
    for (int k = 0; k < 40; ++k)
        layout->SetRecord(k, {k, 0, k + 1, 1, uint32_t(k)});
    layout->Picture().Create(4, 2, 0);
    set.AddLayout(std::move(layout));
    set.SetDummy(7);
    // Save must succeed before anything can be dumped.
    ASSERT_TRUE(set.Save(dir.Path("demo.SegLcd")));

    ToolResult r = RunTool("orvane-dump", {dir.Path("demo.SegLcd")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "Kind: 'SLCD', version 'V00'\n")) << r.out;
    // The section is listed at offset 16, the same offset the section line below reports.
    EXPECT_TRUE(Has(r.out, "[  0]      16:<0>'SegLcdDatSet', Num=0, DataLen=")) << r.out;
    EXPECT_TRUE(Has(r.out, "Section 'SegLcdDatSet' at 16: 6 tag buffers\n")) << r.out;
    // The Dummy value 7 set on the set shows up as the one unit of the SLDSDMS buffer.
    EXPECT_TRUE(Has(r.out,
                    "  {CTagBuf lable = 'SLDSDMS', UnitCnt = 1}\n  {Unit 0/1}\n"
                    "  [Dummy           ] = 7\n"))
        << r.out;
    EXPECT_TRUE(Has(r.out, "[SegDevCnt       ] = 97\n")) << r.out;
    // The table shows 16 of its 40 records unless asked for more.
    EXPECT_TRUE(Has(r.out, "{Unit 15/40}")) << r.out;
    EXPECT_FALSE(Has(r.out, "{Unit 16/40}")) << r.out;
    // 40 records minus the 16 shown leaves 24.
    EXPECT_TRUE(Has(r.out, "(24 more units not shown)")) << r.out;
    ToolResult all = RunTool("orvane-dump", {"--all", dir.Path("demo.SegLcd")});
    EXPECT_TRUE(Has(all.out, "{Unit 39/40}"));
    ToolResult none = RunTool("orvane-dump", {"--units", "0", dir.Path("demo.SegLcd")});
    // With --units 0 not even a single-unit buffer shows its unit.
    EXPECT_FALSE(Has(none.out, "{Unit 0/1}"));
}

TEST_F(DumpCli, ShowsAShapeBookAndTheHeadersOfABmpFile) {
    CSbk sbk;
    sbk.AddPage(1, "Keys")->AddSob(CSob::NewRectangle(3, 0, 0, 10, 10));
    ASSERT_TRUE(CSbkFile().Save(dir.Path("keys.Sbk"), sbk, "KeyBook"));
    ToolResult r = RunTool("orvane-dump", {dir.Path("keys.Sbk")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "Kind: 'SBK ', version 'V00'")) << r.out;
    // Page, object, shape and base tag names are joined with backslashes into one path.
    EXPECT_TRUE(Has(r.out, "'Spg0\\Sob0\\Shape:Rectangle\\ShapeBase\\SHAPEBASEDMS'")) << r.out;

    CPixBuf pic;
    pic.Create(3, 2, 0);
    ASSERT_TRUE(CImageFileIO::WriteBmp(dir.Path("p.bmp"), pic));
    ToolResult b = RunTool("orvane-dump", {dir.Path("p.bmp")});
    ASSERT_EQ(b.exitCode, 0) << b.err;
    // 19778 is the BMP "BM" signature read as a little-endian word. The size is 54 header bytes
    // plus 2 rows of 3 pixels: each row is 9 bytes padded to 12, so 54 + 24 = 78.
    EXPECT_TRUE(Has(b.out, "bfType 19778, bfSize 78, bfOffBits 54\n")) << b.out;
    EXPECT_TRUE(Has(b.out, "biWidth 3, biHeight 2, biPlanes 1, biBitCount 24")) << b.out;
}

TEST_F(DumpCli, RefusesWhatItCannotShow) {
    dir.Write("text.txt", "no sections here");
    // A missing file or plain text fails with 1. No arguments, a non-numeric --units value, two
    // files or an unknown option fail with 2.
    struct {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{dir.Path("missing.SegLcd")}, 1, "cannot read"},
        {{dir.Path("text.txt")}, 1, "neither a BMP file nor a container file"},
        {{}, 2, "usage"},
        {{"--units", "x", dir.Path("text.txt")}, 2, "usage"},
        {{dir.Path("a"), dir.Path("b")}, 2, "usage"},
        {{"--frobnicate", dir.Path("a")}, 2, "usage"},
    };
    for (const auto& c : cases) {
        ToolResult r = RunTool("orvane-dump", c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.says;
        EXPECT_TRUE(Has(r.err, c.says)) << r.err;
    }
}

}  // namespace
