// Panel files as the model builder writes them and the panel reads them.
#include <gtest/gtest.h>

#include <cstring>

#include "data/container/gen_file.h"
#include "data/container/kind_file.h"
#include "data/container/tag_buf_list.h"
#include "data/panel/panel_file.h"
#include "data/panel/vkb_data.h"
#include "tests/support/data_fixtures.h"

namespace {

// The file is saved to a temporary folder and read back through ReadKindFile. The tags are checked
// by label, the key-map entries by raw bytes, and the keyboard by reloading its extracted subtree.
TEST(PanelFile, TheWrittenFileHoldsTheKeyboardAndTheKeyMap) {
    CVkbData vkb;
    MakeVkb(vkb);
    CBuf keyMap = NewKeyMap();
    AddKeyMapEntry(keyMap, 65, 2, 3, "SIN");
    // This name is 40 characters long. The stored entry is only 44 bytes, so the test below
    // expects the name cut to 31 characters.
    AddKeyMapEntry(keyMap, 66, -1, -1, std::string(40, 'N'));
    CTempFolder dir;
    ASSERT_TRUE(SavePanelFile(dir.Path("p.CalPnl"), vkb, keyMap));

    CGenFile file;
    ASSERT_TRUE(file.OpenRead(dir.Path("p.CalPnl")));
    CTagBufLst list;
    ASSERT_EQ(ReadKindFile(file, kPanelFileKind, kPanelSection, list), EKindRead::Ok);
    for (const char* label : {"VbkWnd\\VKBDMS", "VbkWnd\\Sbk\\SBKDMS", "VbkWnd\\Sbk\\Spg0\\SPGDMS",
                              "VbkWnd\\VKBMAPUI", "VbkWnd\\PixBuf2\\PIXELBUF", "CPKEYMAPUI"})
        EXPECT_GE(list.Find(label), 0) << label;

    const CTagBuf* map = list.FindTag(kPanelKeyMapTag);
    ASSERT_EQ(map->ElementSize(), 44);
    ASSERT_EQ(map->Count(), 2);
    SKeyMapEntry e;
    // The second entry is copied into SKeyMapEntry byte for byte. This only works because the
    // element size was asserted to be 44 just above.
    std::memcpy(&e, map->ElementPointer(1), 44);
    EXPECT_EQ(e.row, -1);
    EXPECT_EQ(std::string(e.name), std::string(31, 'N'));

    CVkbData back;
    // Extract cuts out the keyboard's child tags, and the keyboard is rebuilt from that subtree
    // alone.
    back.LoadFromTagList(*list.Extract(kPanelVkbChild, true, nullptr, true));
    EXPECT_EQ(back.Settings().clrTransparent, vkb.Settings().clrTransparent);
    EXPECT_EQ(back.Sbk().PageCount(), 2);
    EXPECT_EQ(back.Sbk().HitTest(3, 3), 0);
    EXPECT_EQ(back.FindKeyValue(1, 11), 66);
    EXPECT_EQ(back.FindKeyValue(2, 11), -1);
    // Each stored picture must come back 16 pixels wide, with the same colour at (5, 5) as the one
    // written.
    for (int i = 0; i < CVkbData::kPictureCount; ++i) {
        ASSERT_EQ(back.Picture(i)->Width(), 16) << i;
        EXPECT_EQ(back.Picture(i)->GetColour(5, 5), vkb.Picture(i)->GetColour(5, 5)) << i;
    }
    EXPECT_EQ(back.Picture(3), nullptr);
}

// Loading from an empty list must not fail. It leaves clrTransparent at 0xFFFF, no pages, no key
// shapes and an empty first picture, and hit tests find nothing.
TEST(PanelFile, MissingTagsLeaveTheKeyboardDefaults) {
    CTagBufLst empty;
    CVkbData vkb;
    vkb.LoadFromTagList(empty);
    EXPECT_EQ(vkb.Settings().clrTransparent, 0xFFFFu);
    EXPECT_EQ(vkb.Sbk().PageCount(), 0);
    EXPECT_EQ(vkb.KeyShapeMap().Count(), 0);
    EXPECT_TRUE(vkb.Picture(0)->IsEmpty());
    EXPECT_EQ(vkb.Sbk().HitTest(0, 0), -1);
}

}  // namespace
