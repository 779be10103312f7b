/*
 * Implements the polygon shape and its rectangle and ellipse kinds, each holding settings, a
 * polygon plot, owned mask images and a span map. Saving nests the base settings, the plot and
 * each mask as labelled children. Loading takes them back by the same labels, calls the virtual
 * AfterLoad hook and clears the span map, so UpdateSpanMap must run again before hit tests.
 * Rectangles and ellipses derive their points from the outline rectangle and write them into the
 * plot whenever the outline is set.
 */
#include "data/shapes/polygon_shape.h"

#include "data/container/child_cutter.h"
#include "data/container/dms.h"
#include "data/container/tag_buf_list.h"
#include "util/strfmt.h"

namespace {

constexpr const char* kBaseChild = "ShapeBase";
constexpr const char* kPlotChild = "PolygonPlot";
constexpr const char* kMaskChild = "MaskImg";

// Left 0, right 100, top 0 and bottom 50 give centre (50, 25) and radii 50 and 25. The step is
// then 7.2 degrees, giving 51 points with no pie closure. A rectangle whose right edge is not past
// its left gives no points.
std::vector<SPointD> EllipsePoints(const SRectD& r) {
    CEllipsePlot plot;
    plot.SetArc({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, (r.right - r.left) / 2,
                (r.bottom - r.top) / 2);
    plot.GeneratePoints();
    return plot.Points();
}

}  // namespace

CMaskImg* CPolygonShape::Mask(int i) {
    // Any index out of range, negative included, gives nullptr.
    return i >= 0 && i < MaskCount() ? m_masks[size_t(i)].get() : nullptr;
}

const CMaskImg* CPolygonShape::Mask(int i) const {
    return i >= 0 && i < MaskCount() ? m_masks[size_t(i)].get() : nullptr;
}

CMaskImg* CPolygonShape::AddMask(std::unique_ptr<CMaskImg> mask) {
    // A null mask is refused with nullptr. Otherwise the shape takes ownership and returns the
    // stored pointer.
    if (!mask) return nullptr;
    m_masks.push_back(std::move(mask));
    return m_masks.back().get();
}

bool CPolygonShape::UpdateSpanMap(double scaleX, double scaleY, int64_t* budget) {
    // The budget pointer is passed through so that several shapes can draw on one limit.
    return m_map.Build(TransformedPoints(scaleX, scaleY), budget);
}

std::unique_ptr<CTagBufLst> CPolygonShape::BuildTagList() const {
    auto list = std::make_unique<CTagBufLst>();
    auto base = std::make_unique<CTagBufLst>();
    base->Add(NewDmsTag(m_base));
    // The base settings sit in their own child list, while this shape's settings go at the top
    // level.
    list->Nest(kBaseChild, *base);
    list->Add(NewDmsTag(m_dms));
    list->Nest(kPlotChild, m_plot.BuildTagList());
    // Masks are numbered from 0 without gaps, because the loader stops at the first missing
    // number.
    for (int k = 0; k < MaskCount(); ++k)
        list->Nest(StrFormat("%s%d", kMaskChild, k), m_masks[size_t(k)]->BuildTagList());
    return list;
}

int CPolygonShape::LoadFromTagList(CTagBufLst& list) {
    ReadDms(*list.Extract(kBaseChild, true, nullptr, true), m_base);
    ReadDms(list, m_dms);
    m_plot.LoadFromTagList(*list.Extract(kPlotChild, true, nullptr, true));
    // Old masks are dropped first so that a reload does not append to them.
    m_masks.clear();
    CChildCutter children(list);
    for (int k = 0; k < kMaxMasks; ++k) {
        auto maskList = children.Take(StrFormat("%s%d", kMaskChild, k));
        // An empty child list marks the first missing number, and masks numbered after a gap are
        // not read.
        if (maskList->Count() == 0) break;
        auto mask = std::make_unique<CMaskImg>();
        mask->LoadFromTagList(*maskList);
        m_masks.push_back(std::move(mask));
    }
    // Runs after the plot is loaded, so an ellipse's regenerated points replace the stored ones.
    AfterLoad();
    // The map was built from points that may no longer match, so it is emptied.
    m_map.Clear();
    return 1;
}

std::vector<SPointD> CRectangleShape::ShapePoints() const {
    const SRectD& r = Outline();
    return {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
}

void CRectangleShape::SetOutline(const SRectD& outline) {
    CShapeBase::SetOutline(outline);
    // Runs after the base call because ShapePoints reads the outline just set.
    Plot().SetPoints(ShapePoints());
}

std::vector<SPointD> CEllipseShape::ShapePoints() const {
    return EllipsePoints(Outline());
}

void CEllipseShape::SetOutline(const SRectD& outline) {
    CShapeBase::SetOutline(outline);
    Plot().SetPoints(ShapePoints());
}

void CEllipseShape::AfterLoad() {
    Plot().SetPoints(ShapePoints());
}

std::unique_ptr<CPolygonShape> NewShape(int kind) {
    switch (kind) {
        case kShapePolygon:
            return std::make_unique<CPolygonShape>();
        case kShapeRectangle:
            return std::make_unique<CRectangleShape>();
        case kShapeEllipse:
            return std::make_unique<CEllipseShape>();
    }
    // Any kind other than the three listed gives nullptr.
    return nullptr;
}
