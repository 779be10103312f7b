/*
 * Reads back the demo model files for tests. LoadPanel opens a panel file through the container
 * library, copies its key map entries and loads the virtual keyboard child. LoadSegLcd loads the
 * segment LCD set. FindKey joins the panel's two tables to locate a named key on the active page.
 * Each loader reports a read failure as a test failure and returns nullptr, so callers must check
 * the pointer before use.
 */
#include "tests/mkmodel/demo_model.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/container/gen_file.h"
#include "data/container/kind_file.h"
#include "data/container/tag_buf_list.h"

std::string ModelFolder() {
    return ORVANE_BIN_DIR;
}

std::unique_ptr<SPanelUnderTest> LoadPanel(const std::string& path) {
    CGenFile file;
    CTagBufLst list;
    // The file must open and its panel section must read with EKindRead::Ok; either failure ends
    // the load.
    if (!file.OpenRead(path, 0, 0) ||
        ReadKindFile(file, kPanelFileKind, kPanelSection, list) != EKindRead::Ok) {
        ADD_FAILURE() << "cannot read " << path;
        return nullptr;
    }
    auto panel = std::make_unique<SPanelUnderTest>();
    // A panel file without the key map tag still loads, with an empty keyMap.
    if (const CTagBuf* map = list.FindTag(kPanelKeyMapTag)) {
        EXPECT_EQ(map->ElementSize(), int(sizeof(SKeyMapEntry)));
        for (int i = 0; i < map->Count(); ++i) {
            SKeyMapEntry e;
            std::memcpy(&e, map->ElementPointer(i), sizeof e);
            panel->keyMap.push_back(e);
        }
    }
    panel->vkb.LoadFromTagList(*list.Extract(kPanelVkbChild, true, nullptr, true));
    return panel;
}

std::unique_ptr<CSegLcdDatSet> LoadSegLcd(const std::string& path) {
    auto set = std::make_unique<CSegLcdDatSet>();
    if (!set->Load(path)) {
        ADD_FAILURE() << "cannot read " << path;
        return nullptr;
    }
    return set;
}

SSegRecord ObjectBox(const CSob& sob) {
    const SRectD& o = sob.Shape()->Outline();
    // The double outline is truncated to int; the last field, the colour, is left 0.
    return {int32_t(o.left), int32_t(o.top), int32_t(o.right), int32_t(o.bottom), 0};
}

SKeyOnPanel FindKey(const SPanelUnderTest& panel, const std::string& name) {
    SKeyOnPanel found;
    const CSpg* page = panel.vkb.Sbk().ActivePage();
    if (!page) return found;
    // FindKey takes the first key-map entry with the name whose key value belongs to an object on
    // the active page. If none matches, or there is no active page, objectIndex stays -1.
    for (const SKeyMapEntry& e : panel.keyMap) {
        if (name != e.name) continue;
        for (int i = 0; i < page->SobCount(); ++i)
            if (panel.vkb.FindKeyValue(page->Id(), page->Sob(i)->Id()) == e.keyValue) {
                found.objectIndex = i;
                found.box = ObjectBox(*page->Sob(i));
                return found;
            }
    }
    return found;
}
