// LCD windows: one layout per window, the extra LCD windows of the main dialog, and the
// LCD overlay of the calculator panel.
#include <gtest/gtest.h>

#include <QTest>
#include <cstring>

#include "data/container/tag_buf_list.h"
#include "data/lcd/lit_segments.h"
#include "data/lcd/seg_lcd.h"
#include "tests/support/data_fixtures.h"
#include "tests/support/recording_platform.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/ui_fixtures.h"
#include "ui/calc_panel.h"
#include "ui/extra_lcd_manager.h"

namespace {

// Segment k of the fixture's layouts covers x = 2k, 2k + 1 of rows 0..3 (k < 4); the table
// has 4 columns x 2 rows of records.
CBuf LitList(std::initializer_list<std::pair<int, int>> columnsAndRows) {
    // Builds a fresh lit-segment list holding the (column, row) pairs in the order given.
    CBuf list = NewLitSegmentList();
    for (auto [c, r] : columnsAndRows)
        AddLitSegment(list, c, r);
    return list;
}

// A list with a segment that has no record.
const CBuf kUndrawable = LitList({{1, 0}, {0, 5}});

// Compares raw pixel bytes, so a picture left byte-identical by a failed draw counts as unchanged;
// the sizes are checked only through the total byte count.
bool SameBytes(const CPixBuf& a, const CPixBuf& b) {
    return a.Pixels().TotalBytes() == b.Pixels().TotalBytes() &&
           std::memcmp(a.Data(), b.Data(), size_t(a.Pixels().TotalBytes())) == 0;
}

// The set built here has layouts 0 and 1 (8 x 4 and 9 x 4 pixels, as the tests check), and each
// test gets a Qt application.
class LcdWindows : public testing::Test {
protected:
    void SetUp() override { MakeSegLcdSet(set, 2, 4, 2); }
    SQtApplicationInUse app;
    CSegLcdDatSet set;
};

TEST_F(LcdWindows, ALayoutShowsAtItsNaturalSizeAndKeepsItsPictureWhenADrawFails) {
    CSegLcdWnd window;
    window.AttachLayout(set.Layout(1));
    // The window's natural size is its layout picture's size, 9 x 4 for layout 1.
    EXPECT_EQ(window.sizeHint(), QSize(9, 4));
    EXPECT_EQ(window.Picture().Type(), 0);
    EXPECT_EQ(window.Picture().GetColour(8, 3), kWhite);

    // Segment (1, 0) covers x = 2 and 3 of rows 0 to 3, so (2, 0) turns black while x = 0 keeps
    // the white background; success returns 1.
    EXPECT_EQ(window.DrawLitSegments(LitList({{1, 0}})), 1);
    EXPECT_EQ(window.Picture().GetColour(2, 0), kBlack);
    EXPECT_EQ(window.Picture().GetColour(0, 0), kWhite);
    CPixBuf before = window.Picture();
    // kUndrawable holds (0, 5), beyond the table's 2 rows, so the whole draw fails with 0 and no
    // pixel changes, not even for the drawable (1, 0).
    EXPECT_EQ(window.DrawLitSegments(kUndrawable), 0);
    EXPECT_TRUE(SameBytes(window.Picture(), before));
    // One 4-byte element is not a lit-segment list, whose elements are 8 bytes, so it is refused
    // the same way.
    EXPECT_EQ(window.DrawLitSegments(CBuf(1, 4, nullptr, 1, 0)), 0);  // not a lit-segment list
    EXPECT_TRUE(SameBytes(window.Picture(), before));

    // Detaching the layout empties the picture, and even an empty list then fails to draw.
    window.AttachLayout(nullptr);
    EXPECT_TRUE(window.Picture().IsEmpty());
    EXPECT_EQ(window.DrawLitSegments(LitList({})), 0);
}

TEST_F(LcdWindows, TwoExtraWindowsAreDrawnFromOneList) {
    QWidget dialog;
    // Windows are kept in opening order, so Window(0) shows layout 1 and Window(1) shows layout 0;
    // each window's size equals its layout picture.
    CExtraLcdManager extra(&dialog, &set, SFrameMetrics{4, 18});
    ASSERT_EQ(extra.Open(1), 1);
    ASSERT_EQ(extra.Open(0), 1);
    ASSERT_EQ(extra.Count(), 2);
    const int layouts[] = {1, 0};
    for (int i = 0; i < 2; ++i) {
        CSegLcdWnd* window = extra.Window(i);
        EXPECT_TRUE(window->isWindow());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->parentWidget(), &dialog);
        EXPECT_EQ(window->objectName(), "SegLcdWnd");
        EXPECT_EQ(window->windowTitle().toStdString(),
                  "Extra LCD [" + std::to_string(layouts[i]) + "]");
        EXPECT_EQ(window->Layout(), set.Layout(layouts[i]));
        EXPECT_EQ(window->size(), QSize(8 + layouts[i], 4));
    }

    // Segments (1, 0) and (3, 0) cover x = 2, 3 and x = 6, 7, so x = 3 and 7 turn black while x =
    // 4 between them stays white, in both windows.
    extra.Refresh(LitList({{1, 0}, {3, 0}}));
    for (int i = 0; i < 2; ++i) {
        const CPixBuf& picture = extra.Window(i)->Picture();
        EXPECT_EQ(picture.GetColour(3, 2), kBlack) << i;
        EXPECT_EQ(picture.GetColour(7, 2), kBlack) << i;
        EXPECT_EQ(picture.GetColour(4, 2), kWhite) << i;
    }
    // grab renders what the widget shows: x = 2 is lit, and x = 8, past segment 3 in layout 1, is
    // white.
    QImage shown = extra.Window(0)->grab().toImage();
    EXPECT_EQ(shown.pixel(2, 1), QColor(Qt::black).rgb());
    EXPECT_EQ(shown.pixel(8, 1), QColor(Qt::white).rgb());

    // A list that cannot be drawn leaves every window as it was.
    CPixBuf before = extra.Window(1)->Picture();
    // A list that cannot be drawn leaves the pictures alone and shows no message.
    extra.Refresh(kUndrawable);
    EXPECT_TRUE(SameBytes(extra.Window(1)->Picture(), before));
    EXPECT_TRUE(TestPlatform().Texts().empty());

    // Clear removes the windows, so none is left as a child of the dialog.
    extra.Clear();
    EXPECT_EQ(extra.Count(), 0);
    EXPECT_TRUE(dialog.findChildren<CSegLcdWnd*>().isEmpty());
}

TEST_F(LcdWindows, OpeningFailsWithoutAMessageForAnUnknownLayout) {
    QWidget dialog;
    CExtraLcdManager extra(&dialog, &set);
    // Layout 2 is past the end and -1 is negative; a manager with no parent or no set refuses too,
    // and none of these shows a message.
    EXPECT_EQ(extra.Open(2), 0);
    EXPECT_EQ(extra.Open(-1), 0);
    CExtraLcdManager noParent(nullptr, &set);
    EXPECT_EQ(noParent.Open(0), 0);
    CExtraLcdManager noSet(&dialog, nullptr);
    EXPECT_EQ(noSet.Open(0), 0);
    EXPECT_EQ(extra.Count(), 0);
    EXPECT_EQ(extra.Window(0), nullptr);
    EXPECT_TRUE(TestPlatform().Texts().empty());
}

TEST_F(LcdWindows, AWindowLargerThanTheScreenOpensWithAMessage) {
    // A layout 20000 pixels wide becomes layout 2; opening it still succeeds but shows one message
    // about the desktop size.
    auto huge = std::make_unique<CSegLcdDat>();
    huge->Picture().Create(20000, 10, 0);
    set.AddLayout(std::move(huge));
    QWidget dialog;
    CExtraLcdManager extra(&dialog, &set);
    ASSERT_EQ(extra.Open(2), 1);
    EXPECT_EQ(extra.Window(0)->windowTitle(), "Extra LCD [2]");
    ASSERT_EQ(TestPlatform().Messages().size(), 1u);
    EXPECT_EQ(TestPlatform().Messages()[0].text,
              "the window (Extra LCD [2]) size is limited in desktop size. This LCD view "
              "content will be partially visible");
    // The warning belongs to each window: opening layout 1, which fits, adds no message.
    EXPECT_EQ(extra.Open(1), 1);
    EXPECT_EQ(TestPlatform().Messages().size(), 1u);
}

TEST_F(LcdWindows, WindowsTheParentDestroyedFirstAreForgotten) {
    auto dialog = std::make_unique<QWidget>();
    CExtraLcdManager extra(dialog.get(), &set);
    ASSERT_EQ(extra.Open(0), 1);
    // Deleting the dialog deletes its child window, so the manager counts none, and Refresh and
    // Clear then run on the empty manager.
    dialog.reset();
    EXPECT_EQ(extra.Count(), 0);
    extra.Refresh(LitList({{1, 0}}));
    extra.Clear();
}

TEST(ExtraLcdSize, WindowSizeAndScreenCheck) {
    // For these metrics the window adds 5 to the layout width and 26 to its height.
    EXPECT_EQ(ExtraLcdWindowSize({200, 60}, SFrameMetrics{4, 18}).width, 205);  // 1.4 * 4 = 5.6
    EXPECT_EQ(ExtraLcdWindowSize({200, 60}, SFrameMetrics{4, 18}).height, 86);
    struct Case {
        LayoutSize window, screen;
        bool exceeds;
    };
    // A window equal to the screen does not exceed it, one pixel more either way does, and any
    // window exceeds a 0 x 0 screen.
    const Case cases[] = {
        {{800, 600}, {800, 600}, false},
        {{801, 600}, {800, 600}, true},
        {{800, 601}, {800, 600}, true},
        {{10, 10}, {0, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExceedsScreen(c.window, c.screen), c.exceeds);
}

class PanelLcd : public testing::Test {
protected:
    // The panel is loaded from the test panel's tag list, and the layout set is built as in the
    // fixture above.
    void SetUp() override {
        MakeSegLcdSet(set, 2, 4, 2);
        CVkbData vkb;
        CBuf keyMap;
        MakeTestPanel(vkb, keyMap);
        panel.LoadFromTagList(*vkb.BuildTagList());
    }
    // Reads one pixel of the panel's composed display picture.
    uint32_t Shown(int x, int y) const { return panel.PanelModel().Display().GetColour(x, y); }
    SQtApplicationInUse app;
    CSegLcdDatSet set;
    CCalcPanel panel;
};

TEST_F(PanelLcd, TheLitSegmentsAreDrawnOnTheLcdArea) {
    // Layout 0 goes to the panel's LCD area at offset (20, 8), so layout pixel (x, y) lands at (20
    // + x, 8 + y).
    ASSERT_EQ(panel.SetLcdLayout(set.Layout(0)), 1);
    EXPECT_EQ(panel.LcdView().xOffset, 20);
    EXPECT_EQ(panel.LcdView().yOffset, 8);
    panel.SetLitSegments(LitList({{1, 0}}));
    panel.Redraw(false);
    EXPECT_TRUE(panel.PanelModel().LcdDrawn());
    // Segment (1, 0) covers layout x = 2, 3 and rows 0 to 3, which is panel x = 22, 23 and y = 8
    // to 11.
    EXPECT_EQ(Shown(22, 8), kBlack);
    EXPECT_EQ(Shown(23, 11), kBlack);
    EXPECT_EQ(Shown(20, 8), kWhite);  // the layout's background
    EXPECT_EQ(Shown(27, 11), kWhite);
    // Layout 0 is 8 x 4, so x = 28 and y = 12 fall outside it and show the panel's grey.
    EXPECT_EQ(Shown(28, 8), kPanelGrey);  // beyond the layout
    EXPECT_EQ(Shown(22, 12), kPanelGrey);

    // Pressing a key redraws the keys and the LCD over them.
    QTest::mousePress(&panel, Qt::LeftButton, {}, kKey5);
    // The LCD stays drawn over the pressed picture, while the key itself shows the pressed colour.
    EXPECT_EQ(Shown(22, 8), kBlack);
    EXPECT_EQ(Shown(kKey5.x(), kKey5.y()), kPanelPressed);
}

TEST_F(PanelLcd, AListThatCannotBeDrawnShowsTheLastOneThatCould) {
    panel.SetLcdLayout(set.Layout(0));
    panel.SetLitSegments(LitList({{1, 0}}));
    panel.Redraw(false);
    CPixBuf before = panel.PanelModel().Display();
    panel.SetLitSegments(kUndrawable);
    panel.Redraw(false);
    // A list that cannot be drawn clears LcdDrawn but leaves the display bytes as they were.
    EXPECT_FALSE(panel.PanelModel().LcdDrawn());
    EXPECT_TRUE(SameBytes(panel.PanelModel().Display(), before));

    // A list of other elements is not taken at all.
    panel.SetLitSegments(LitList({{2, 0}}));
    // The 4-byte element buffer is refused, so the stored list keeps its one segment (2, 0); the
    // redraw shows it at x = 24 while x = 22 stays white.
    panel.SetLitSegments(CBuf(2, 4, nullptr, 1, 0));
    EXPECT_EQ(panel.PanelModel().LitSegments().Count(), 1);
    panel.Redraw(false);
    EXPECT_EQ(Shown(24, 8), kBlack);
    EXPECT_EQ(Shown(22, 8), kWhite);
}

TEST_F(PanelLcd, APanelWithoutLcdAreaShowsNoLcd) {
    CVkbData vkb;
    CBuf keyMap;
    MakeTestPanel(vkb, keyMap);
    // Removing page 1 leaves a panel with no LCD area, so loading it drops the layout attached
    // before.
    vkb.Sbk().RemovePage(1);
    panel.SetLcdLayout(set.Layout(0));
    panel.LoadFromTagList(*vkb.BuildTagList());
    EXPECT_EQ(panel.LcdView().layout, nullptr);  // the new panel has no place for it
    // Attaching a layout to such a panel fails with 0, while detaching with nullptr still returns
    // 1.
    EXPECT_EQ(panel.SetLcdLayout(set.Layout(0)), 0);
    EXPECT_EQ(panel.LcdView().layout, nullptr);
    panel.SetLitSegments(LitList({{1, 0}}));
    panel.Redraw(false);
    EXPECT_EQ(Shown(22, 8), kPanelGrey);
    EXPECT_EQ(panel.SetLcdLayout(nullptr), 1);
}

}  // namespace
