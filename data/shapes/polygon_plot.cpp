/*
 * Keeps a shape's outline as a buffer of 16-byte double points, with a separate buffer of
 * per-point tag bytes and the editing settings, and converts all three to and from a tag list.
 * CArcPlot turns a centre, two radii and two angles into points by stepping around the ellipse,
 * and writes the result over the plot's points. SetArc must therefore come before GeneratePoints.
 * Loading reads the settings first and then reads each buffer only if its tag is present.
 */
#include "data/shapes/polygon_plot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/container/dms.h"
#include "data/container/tag_buf_list.h"

namespace {

constexpr const char* kCoordTag = "POLYGONPLOTCOORD";
constexpr const char* kCoordTagsTag = "POLYGONPLTCRDTAG";

// Angles at or below 360 come back unchanged, and so do NaN and negatives, because the comparison
// fails for them. Larger angles take the remainder, with an exact multiple giving 360 rather than
// 0 so that a full turn stays a full turn: 720 gives 360 and 450 gives 90.
double ReduceAngle(double a) {
    if (!(a > 360)) return a;
    double r = std::fmod(a, 360.0);
    return r == 0 ? 360.0 : r;
}

}  // namespace

// Both buffers start empty: the point buffer counts in units of one SPointD, the tag buffer in
// single bytes.
CPolygonPlot::CPolygonPlot()
    : m_points(0, sizeof(SPointD), nullptr, 0, 10), m_pointTags(0, 1, nullptr, 0, 10) {}

SPointD CPolygonPlot::Point(int i) const {
    // The point starts as (0, 0), which is what comes back whenever GetElement does not fill it.
    SPointD p{0, 0};
    m_points.GetElement(i, &p);
    return p;
}

void CPolygonPlot::AddPoint(double x, double y) {
    SPointD p{x, y};
    m_points.Append(&p, 1);
}

void CPolygonPlot::SetPoints(const std::vector<SPointD>& points) {
    // Replaces the whole point buffer, so an empty vector leaves the plot with no points.
    m_points.Assign(int(points.size()), sizeof(SPointD), points.data(), 1, 10);
}

std::vector<SPointD> CPolygonPlot::Points() const {
    std::vector<SPointD> out(static_cast<size_t>(PointCount()));
    for (int i = 0; i < PointCount(); ++i)
        out[size_t(i)] = Point(i);
    return out;
}

// Writes three tags: the settings, the points and the per-point tags. LoadFromTagList finds them
// by label.
std::unique_ptr<CTagBufLst> CPolygonPlot::BuildTagList() const {
    auto list = std::make_unique<CTagBufLst>();
    list->Add(NewDmsTag(m_dms));
    list->Add(std::make_unique<CTagBuf>(kCoordTag, m_points));
    list->Add(std::make_unique<CTagBuf>(kCoordTagsTag, m_pointTags));
    return list;
}

int CPolygonPlot::LoadFromTagList(const CTagBufLst& list) {
    ReadDms(list, m_dms);
    // Points are read 16 bytes at a time: coordinates of another unit size are not taken.
    const CTagBuf* coords = list.FindTag(kCoordTag);
    if (coords && coords->ElementSize() == int(sizeof(SPointD))) coords->CopyUnitsTo(m_points);
    // When either tag is absent, that buffer keeps its current contents.
    if (const CTagBuf* tags = list.FindTag(kCoordTagsTag)) tags->CopyUnitsTo(m_pointTags);
    // Reports 1 whether or not the buffers were found.
    return 1;
}

void CArcPlot::SetArc(SPointD centre, double hRadius, double vRadius, double startAngle,
                      double endAngle) {
    m_centre = centre;
    m_hRadius = hRadius;
    m_vRadius = vRadius;
    // Angles are reduced here, so StartAngle returns 40 after a start of 400.
    m_startAngle = ReduceAngle(startAngle);
    m_endAngle = ReduceAngle(endAngle);
}

void CArcPlot::GeneratePoints() {
    std::vector<SPointD> points;
    bool finite = std::isfinite(m_centre.x) && std::isfinite(m_centre.y) &&
                  std::isfinite(m_hRadius) && std::isfinite(m_vRadius) &&
                  std::isfinite(m_startAngle) && std::isfinite(m_endAngle);
    // A non-finite input or a radius not above zero leaves the list empty, and SetPoints then
    // clears any earlier points.
    if (finite && m_hRadius > 0 && m_vRadius > 0) {
        // Larger ellipses get finer steps. A larger radius of 100 gives 3.6 degrees, so 0 to 360
        // yields 101 points. At 720 or more the 0.5 floor applies and a full turn yields 721
        // points.
        double step = std::max(360.0 / std::max(m_hRadius, m_vRadius), 0.5);
        // The cap bounds the loop when the start lies far below the end. When the end is not above
        // the start, the first point is already the last and lands on the end angle.
        for (int i = 0; i < kMaxArcPoints; ++i) {
            double angle = m_startAngle + i * step;
            // A tolerance keeps rounding from adding a point just short of the end.
            bool last = angle >= m_endAngle - 1e-9;
            if (last) angle = m_endAngle;
            double rad = angle * std::numbers::pi / 180.0;
            points.push_back(
                {m_centre.x + m_hRadius * std::cos(rad), m_centre.y - m_vRadius * std::sin(rad)});
            if (last) break;
        }
        // A pie outline runs back to the centre and then to the first arc point, closing the
        // wedge.
        if (m_pie) {
            points.push_back(m_centre);
            points.push_back(points.front());
        }
    }
    SetPoints(points);
}
