// Drawing into pictures: lines with step, dash pattern and pen sizes; outlines; blending.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "data/picture/colour.h"
#include "data/picture/pix_buf.h"
#include "data/picture/pix_buf_draw.h"

namespace {

using Points = std::set<std::pair<int, int>>;

Points Black(const CPixBuf& pic) {
    Points out;
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x)
            if (pic.GetColour(x, y) == kBlack) out.insert({x, y});
    return out;
}

CPixBuf WhitePicture(int w, int h) {
    CPixBuf pic;
    pic.Create(w, h, 0);
    pic.FillAll(kWhite);
    return pic;
}

// Each case draws one pixel-wide solid line and compares the exact set of black points. For (0, 0)
// to (2, 5) the y span is longer, so six points are drawn, one per row, and x moves to 1 at row 3
// and to 2 at row 5. A step of 2 draws every second point. A step of 0 draws every point, as a
// step of 1 does. A line whose two ends are the same point draws just that point.
TEST(PixBufDraw, LinesStepAlongTheLongerAxis) {
    struct {
        int x1, y1, x2, y2, step;
        Points expected;
    } cases[] = {
        {0, 0, 2, 5, 1, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 5}}},
        {5, 1, 0, 0, 1, {{5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 0}}},
        {0, 0, 3, 3, 1, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {0, 2, 6, 2, 2, {{0, 2}, {2, 2}, {4, 2}, {6, 2}}},
        {0, 2, 6, 2, 0, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}},
        {4, 4, 4, 4, 1, {{4, 4}}},
    };
    for (const auto& c : cases) {
        CPixBuf pic = WhitePicture(8, 8);
        // The arguments after the two end points are the step, the dash pattern, the pen kind, the
        // pen size and the colour.
        CPixBufDraw(pic).Line(c.x1, c.y1, c.x2, c.y2, c.step, CPixBufDraw::kSolid, 0, 1, kBlack);
        EXPECT_EQ(Black(pic), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(PixBufDraw, TheDashPatternPicksPointsAndIsCarriedOn) {
    CPixBuf pic = WhitePicture(10, 3);
    CPixBufDraw draw(pic);
    // The line has seven points. Only the low bits 1, 0, 1 of the pattern are set, so only points
    // 0 and 2 are drawn.
    uint32_t after = draw.Line(0, 0, 6, 0, 1, 0x5, 0, 1, kBlack);  // bits 101: on, off, on
    EXPECT_EQ(Black(pic), (Points{{0, 0}, {2, 0}}));
    // Seven points rotate the word right seven times.
    EXPECT_EQ(after, (0x5u >> 7) | (0x5u << 25));
    // A polyline continues the pattern from one line to the next.
    CPixBuf pic2 = WhitePicture(10, 3);
    // The low bit of 0xAAAAAAAA is clear, so the first point is off. The shared point (2, 1) is
    // visited by both lines: it is off at the end of the first line and on at the start of the
    // second, so it ends up black.
    CPixBufDraw(pic2).Polyline({{0, 1}, {2, 1}, {4, 1}}, 1, 0xAAAAAAAAu, 0, 1, kBlack);
    // Points 0,1,2 then 2,3,4: off, on, off, on, off, on.
    EXPECT_EQ(Black(pic2), (Points{{1, 1}, {2, 1}, {4, 1}}));
}

// A pen of size 1 stamps one pixel. Size 2 stamps a 2 x 2 square from x 5 to 6. Size 3 stamps a 3
// x 3 square centred on x 5. Size 4 stamps 12 pixels, a 4 x 4 square without its corners. Size 5
// stamps 21 pixels, a 5 x 5 square without its four corners. Sizes 0, 6 and -1 draw nothing.
TEST(PixBufDraw, PenSizesStampSquaresAndDiscs) {
    struct {
        int size;
        size_t pixels;
        int minX, maxX;
    } cases[] = {{1, 1, 5, 5},  {2, 4, 5, 6}, {3, 9, 4, 6}, {4, 12, 4, 7},
                 {5, 21, 3, 7}, {0, 0, 0, 0}, {6, 0, 0, 0}, {-1, 0, 0, 0}};
    for (const auto& c : cases) {
        CPixBuf pic = WhitePicture(12, 12);
        CPixBufDraw(pic).Line(5, 5, 5, 5, 1, CPixBufDraw::kSolid, 0, c.size, kBlack);
        Points p = Black(pic);
        ASSERT_EQ(p.size(), c.pixels) << c.size;
        if (p.empty()) continue;
        EXPECT_EQ(p.begin()->first, c.minX) << c.size;
        EXPECT_EQ(p.rbegin()->first, c.maxX) << c.size;
        if (c.size >= 4) {
            // The stamp is centred on (5, 5), so its top-left corner lies at (minX, minX). That
            // corner must be left out for pens of size 4 and up.
            EXPECT_FALSE(p.count({c.minX, c.minX})) << "corner of " << c.size;
        }
    }
    CPixBuf pic = WhitePicture(4, 4);
    CPixBufDraw(pic).Line(0, 0, 3, 0, 1, CPixBufDraw::kSolid, 1, 1, kBlack);  // pen kind 1
    EXPECT_TRUE(Black(pic).empty());
}

// The corners are inclusive: a 5 x 4 frame has two rows of 5 pixels and two columns of 2 more, 14
// in all. The inside stays white and (4, 3) is drawn.
TEST(PixBufDraw, ARectangleOutlineFramesThePicture) {
    CPixBuf pic = WhitePicture(5, 4);
    CPixBufDraw(pic).RectOutline(0, 0, 4, 3, 1, CPixBufDraw::kSolid, 0, 1, kBlack);
    Points p = Black(pic);
    EXPECT_EQ(p.size(), size_t(2 * 5 + 2 * 2));
    EXPECT_FALSE(p.count({2, 1}));
    EXPECT_TRUE(p.count({4, 3}));
}

TEST(PixBufDraw, OpacityBlendsWithWhatIsThere) {
    CPixBuf pic = WhitePicture(3, 1);
    CPixBufDraw draw(pic);
    // Black at opacity 0.25 over white keeps 0.75 of 255 in each channel, which is 191.25 and is
    // stored as 191.
    draw.Pixel(0, 0, kBlack, 0.25);
    draw.Pixel(1, 0, kBlack, -3);  // clamped to 0: nothing changes
    draw.HorizontalRun(2, 2, 0, Rgb(0, 0, 255), 1.0);
    EXPECT_EQ(pic.GetColour(0, 0), Rgb(191, 191, 191));
    EXPECT_EQ(pic.GetColour(1, 0), kWhite);
    EXPECT_EQ(pic.GetColour(2, 0), Rgb(0, 0, 255));
    // A rectangle far larger than the picture is clipped to the picture, so all three pixels turn
    // black.
    draw.FilledRect(-100, -100, 100, 100, kBlack);
    EXPECT_EQ(Black(pic).size(), 3u);
}

}  // namespace
