// Span maps: scanline filling with the vertex rules, Contains, Contains shape, hit tests.
#include <gtest/gtest.h>

#include "data/shapes/polygon_map.h"

namespace {

using Spans = std::vector<std::pair<int, int>>;

// Turns one row's spans into (xStart, xEnd) pairs for direct comparison.
Spans RowOf(const CPolygonMap& map, int y) {
    Spans out;
    for (const auto& s : map.RowSpans(y))
        out.push_back({s.xStart, s.xEnd});
    return out;
}

CPolygonMap Map(std::vector<SPointI> points) {
    CPolygonMap map;
    map.Build(points);
    return map;
}

// Builds a map from the four corners, going along the top, down the right side and back along the
// bottom.
CPolygonMap Rect(int l, int t, int r, int b) {
    return Map({{l, t}, {r, t}, {r, b}, {l, b}});
}

// MaxX and MaxY report 10 and 5. Contains still excludes column 10 and row 5, while (0, 0) is
// inside.
TEST(PolygonMap, ARectangleLeavesItsLastRowAndColumnOutside) {
    CPolygonMap map = Rect(0, 0, 10, 5);
    EXPECT_EQ(map.MinX(), 0);
    EXPECT_EQ(map.MaxX(), 10);
    EXPECT_EQ(map.MaxY(), 5);
    struct {
        int x, y;
        bool inside;
    } cases[] = {{1, 1, true},  {9, 4, true},   {0, 0, true},  {10, 2, false},
                 {3, 5, false}, {-1, 2, false}, {5, -1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(map.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(PolygonMap, TopAndBottomPointsCountTwiceAndPassingPointsOnce) {
    CPolygonMap diamond = Map({{2, 0}, {4, 2}, {2, 4}, {0, 2}});
    // A top or bottom vertex gives a one-point span such as (2, 2). The side vertices at row 2
    // give one span from 0 to 4.
    Spans rows[] = {{{2, 2}}, {{1, 3}}, {{0, 4}}, {{1, 3}}, {{2, 2}}};
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(RowOf(diamond, y), rows[y]) << y;
    EXPECT_EQ(diamond.FirstRow(), 0);
    EXPECT_EQ(diamond.RowCount(), 5);

    // A step in the outline: the vertical edges on either side of the horizontal run are
    // compared as if they met; the outline passes through, so the row has one span.
    CPolygonMap step = Map({{0, 0}, {4, 0}, {4, 2}, {6, 2}, {6, 4}, {0, 4}});
    EXPECT_EQ(RowOf(step, 1), (Spans{{0, 4}}));
    // At row 2 the horizontal run from 4 to 6 shows up as a second span. At row 4 the bottom edge
    // gives (0, 6) twice.
    EXPECT_EQ(RowOf(step, 2), (Spans{{0, 6}, {4, 6}}));
    EXPECT_EQ(RowOf(step, 4), (Spans{{0, 6}, {0, 6}}));
    EXPECT_TRUE(step.Contains(5, 2));
    EXPECT_FALSE(step.Contains(5, 1));
}

TEST(PolygonMap, ShallowEdgesCrossARowWhereTheyFirstReachIt) {
    // From (0, 0) to (6, 2) and back along the x axis: x steps 3 per row.
    CPolygonMap wedge = Map({{0, 0}, {6, 2}, {0, 2}});
    // The edge moves 3 in x for each row, so row 1 is crossed at x 3 and row 2 at x 6.
    EXPECT_EQ(RowOf(wedge, 1), (Spans{{0, 3}}));
    EXPECT_EQ(RowOf(wedge, 2), (Spans{{0, 6}, {0, 6}}));
    // Steep: (0, 0) to (2, 6): x moves once the error reaches the row count.
    CPolygonMap steep = Map({{0, 0}, {2, 6}, {0, 6}});
    // The steep edge moves one column every three rows: row 2 is still at x 0, and row 3 is at x
    // 1.
    EXPECT_EQ(RowOf(steep, 2), (Spans{{0, 0}}));
    EXPECT_EQ(RowOf(steep, 3), (Spans{{0, 1}}));
}

TEST(PolygonMap, DegenerateOutlinesGiveEmptyMaps) {
    // Two points make no area, so the map is empty. Repeated and closing points do not stop a real
    // outline from being filled.
    EXPECT_TRUE(Map({{0, 0}, {5, 5}}).IsEmpty());
    EXPECT_FALSE(Map({{0, 0}, {5, 0}, {5, 5}, {5, 5}, {0, 0}}).IsEmpty());
    // An outline as tall as kMaxRows is refused: the map is empty and contains nothing.
    CPolygonMap tall = Map({{0, 0}, {1, 0}, {1, CPolygonMap::kMaxRows}});
    EXPECT_TRUE(tall.IsEmpty());
    EXPECT_FALSE(tall.Contains(0, 0));
}

TEST(PolygonMap, ABudgetIsSharedAndNotOverdrawn) {
    CPolygonMap map;
    int64_t budget = 5;
    // A budget of 5 is too small for this square. Build fails and leaves the budget untouched.
    EXPECT_FALSE(map.Build({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, &budget));
    EXPECT_EQ(budget, 5);
    budget = 100;
    // With 100 to spend, Build succeeds and takes its share from the budget.
    EXPECT_TRUE(map.Build({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, &budget));
    EXPECT_LT(budget, 100);
}

// Containment needs the inner box strictly inside the outer one. An identical box, a shared left
// edge or a box reaching past the frame each give false.
TEST(PolygonMap, ContainsShapeNeedsAStrictlyEnclosingBox) {
    CPolygonMap frame = Rect(0, 0, 100, 100), key = Rect(10, 10, 30, 30);
    CPolygonMap same = Rect(0, 0, 100, 100), edge = Rect(0, 10, 30, 30);
    CPolygonMap across = Rect(50, 50, 150, 60);
    EXPECT_TRUE(frame.ContainsShape(key));
    EXPECT_FALSE(key.ContainsShape(frame));
    EXPECT_FALSE(frame.ContainsShape(same));
    EXPECT_FALSE(frame.ContainsShape(edge));
    EXPECT_FALSE(frame.ContainsShape(across));
    // A box inside the box but spans outside the shape: a notch cut into the frame.
    CPolygonMap notched = Map({{0, 0}, {100, 0}, {100, 100}, {20, 100}, {20, 20}, {0, 20}});
    // This box lies inside the frame's box but covers the notch at x 0 to 20, below y 20, where
    // the frame has no spans, so it is not contained.
    EXPECT_FALSE(notched.ContainsShape(Rect(5, 30, 40, 40)));
}

// A map inside another map beats the outer one whatever the list order. When neither overlapping
// map contains the other, the later index wins. Null entries never match, and a miss or an empty
// list gives -1.
TEST(PolygonMap, HitTestPrefersTheInnermostThenTheLater) {
    CPolygonMap frame = Rect(0, 0, 100, 100), key = Rect(10, 10, 30, 30);
    CPolygonMap left = Rect(40, 40, 70, 70), right = Rect(60, 40, 90, 70);
    struct {
        std::vector<const CPolygonMap*> maps;
        int x, y, expected;
        const char* what;
    } cases[] = {
        {{&frame, &key}, 15, 15, 1, "key inside frame"},
        {{&key, &frame}, 15, 15, 0, "key listed first still wins"},
        {{&frame, &key}, 50, 5, 0, "only the frame"},
        {{&left, &right}, 65, 50, 1, "overlap: the later wins"},
        {{&right, &left}, 65, 50, 1, "overlap: the later wins either way"},
        {{&frame, &left, &right}, 65, 50, 2, "equal counts: the later"},
        {{&frame, nullptr}, 15, 15, 0, "no shape never matches"},
        {{&frame, &key}, 150, 15, -1, "nothing there"},
        {{}, 0, 0, -1, "empty page"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPolygonMap::HitTest(c.maps, c.x, c.y), c.expected) << c.what;
}

}  // namespace
