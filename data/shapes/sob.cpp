/*
 * Builds, reads and writes a shape object: its fixed settings record, followed by at most one
 * shape nested under a name made of kShapeHead and the shape's kind name. Loading reads the kind
 * back from that name to choose which shape to create.
 */
#include "data/shapes/sob.h"

#include <algorithm>
#include <cstring>

#include "data/container/dms.h"
#include "data/container/tag_buf_list.h"
#include "util/strfmt.h"

namespace {
constexpr const char* kShapeHead = "Shape:";
}  // namespace

std::unique_ptr<CSob> CSob::NewRectangle(int32_t id, double left, double top, double right,
                                         double bottom) {
    auto sob = std::make_unique<CSob>();
    sob->SetId(id);
    auto shape = std::make_unique<CRectangleShape>();
    shape->SetId(id);
    shape->SetOutline({left, top, right, bottom});
    sob->SetShape(std::move(shape));
    return sob;
}

std::string CSob::Comment() const {
    // strnlen bounds the read to the array, so a comment read from a file without a NUL still ends
    // at 32 characters.
    return std::string(m_dms.comment, strnlen(m_dms.comment, sizeof m_dms.comment));
}

void CSob::SetComment(const std::string& text) {
    // Zeroing first and copying at most size - 1 bytes keeps the last byte NUL, so a 40-character
    // text keeps only its first 31.
    std::memset(m_dms.comment, 0, sizeof m_dms.comment);
    std::memcpy(m_dms.comment, text.data(), std::min(text.size(), sizeof m_dms.comment - 1));
}

bool CSob::UpdateSpanMap(double scaleX, double scaleY, int64_t* budget) {
    return m_shape && m_shape->UpdateSpanMap(scaleX, scaleY, budget);
}

std::unique_ptr<CTagBufLst> CSob::BuildTagList() const {
    auto list = std::make_unique<CTagBufLst>();
    list->Add(NewDmsTag(m_dms));
    if (m_shape)
        list->Nest(StrFormat("%s%s", kShapeHead, m_shape->KindName()), m_shape->BuildTagList());
    return list;
}

int CSob::LoadFromTagList(CTagBufLst& list) {
    // The shape is dropped before reading, so an object whose stored kind gives no shape ends up
    // with none; the result is 1 in every case.
    m_shape.reset();
    ReadDms(list, m_dms);
    std::vector<std::string> kinds;
    auto shapeList = list.Extract(kShapeHead, false, &kinds, true);
    if (shapeList->Count() == 0 || kinds.empty()) return 1;
    std::unique_ptr<CPolygonShape> shape = NewShape(ShapeKindFromName(kinds.front()));
    if (!shape) return 1;
    shape->LoadFromTagList(*shapeList);
    m_shape = std::move(shape);
    return 1;
}
