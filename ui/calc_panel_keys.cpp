/*
 * Turns key shapes of the virtual keyboard into key-matrix positions and label text. A shape's
 * page and object ids give a key value through CVkbData, and FindKeyMapEntry scans the key map for
 * that value. PressLookup and UpdateShapeLabels both follow that chain, and LcdAreaOrigin reads
 * the LCD position from the shape book.
 */
#include "ui/calc_panel_keys.h"

#include <cstring>

#include "data/panel/vkb_data.h"
#include "ui/shape_bounds.h"
#include "util/strfmt.h"

namespace {
constexpr int kLcdAreaPage = 1;
}  // namespace

bool IsUsableKeyMap(const CBuf& keyMap) {
    // GetElement copies one element into an SKeyMapEntry, so only a map with exactly that element
    // size is read.
    return keyMap.ElementSize() == int(sizeof(SKeyMapEntry));
}

std::optional<SKeyMapEntry> FindKeyMapEntry(const CBuf& keyMap, int32_t keyValue) {
    if (!IsUsableKeyMap(keyMap)) return std::nullopt;
    // A linear scan where the first match wins; later entries with the same key value are never
    // found.
    for (int i = 0; i < keyMap.Count(); ++i) {
        SKeyMapEntry e;
        keyMap.GetElement(i, &e);
        if (e.keyValue == keyValue) return e;
    }
    return std::nullopt;
}

std::string KeyMapEntryName(const SKeyMapEntry& entry) {
    // strnlen is bounded by the array, so a name that fills every byte without a NUL still gives
    // at most that many characters.
    return std::string(entry.name, strnlen(entry.name, sizeof entry.name));
}

std::optional<SKeyPosition> PressLookup(const CVkbData& vkb, const CBuf& keyMap, int page,
                                        int object) {
    const CSpg* spg = vkb.Sbk().Page(page);
    // A page or object index out of range gives a null pointer and so no position.
    const CSob* sob = spg ? spg->Sob(object) : nullptr;
    if (!sob) return std::nullopt;
    int32_t keyValue = vkb.FindKeyValue(spg->Id(), sob->Id());
    if (keyValue == -1) return std::nullopt;
    std::optional<SKeyMapEntry> e = FindKeyMapEntry(keyMap, keyValue);
    if (!e) return std::nullopt;
    return SKeyPosition{e->row, e->column};
}

std::string ShapeLabelText(const SLabelSwitches& on, int objectIndex, int32_t objectId,
                           int32_t keyValue, const std::optional<SKeyMapEntry>& entry) {
    std::string text;
    auto line = [&text](const std::string& s) {
        if (!text.empty()) text += "\n";
        text += s;
    };
    if (on.objectNumber) line(StrFormat("Ob#=%d", objectIndex));
    if (on.objectId) line(StrFormat("ObId=%d", objectId));
    if (!on.keyValue && !on.keyPosition && !on.keyName) return text;
    bool known = keyValue != -1;
    // An entry passed in with keyValue -1 is ignored, so such a shape shows neither position nor
    // name.
    std::optional<SKeyMapEntry> e = known ? entry : std::nullopt;
    if (on.keyValue) line(StrFormat("Vk=%d", keyValue));
    if (on.keyPosition && known)
        line(StrFormat("KeyPos=%d,%d", e ? e->row : -1, e ? e->column : -1));
    if (on.keyName) line(e ? KeyMapEntryName(*e) : std::string());
    return text;
}

void UpdateShapeLabels(CVkbData& vkb, const CBuf& keyMap, const SLabelSwitches& on) {
    CSbk& sbk = vkb.Sbk();
    for (int p = 0; p < sbk.PageCount(); ++p) {
        CSpg& page = *sbk.Page(p);
        for (int o = 0; o < page.SobCount(); ++o) {
            CSob& sob = *page.Sob(o);
            // FindKeyMapEntry is called even for -1; ShapeLabelText then discards the result.
            int32_t keyValue = vkb.FindKeyValue(page.Id(), sob.Id());
            sob.SetLabelText(
                ShapeLabelText(on, o, sob.Id(), keyValue, FindKeyMapEntry(keyMap, keyValue)));
        }
    }
}

std::optional<SPointI> LcdAreaOrigin(const CSbk& sbk) {
    // kLcdAreaPage is index 1, the second page; its object 0 marks the LCD area.
    const CSpg* page = sbk.Page(kLcdAreaPage);
    const CSob* sob = page ? page->Sob(0) : nullptr;
    std::optional<SRectI> bounds = sob ? ShapeBounds(*sob) : std::nullopt;
    if (!bounds) return std::nullopt;
    return SPointI{bounds->left, bounds->top};
}
