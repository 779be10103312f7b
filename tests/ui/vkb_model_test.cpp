// The virtual keyboard without its window: working pictures, pointer states, key drawing.
#include <gtest/gtest.h>

#include "data/container/tag_buf_list.h"
#include "tests/ui/ui_fixtures.h"
#include "ui/vkb_model.h"

namespace {

// This colour replaces transparent pixels in the displayed picture.
constexpr uint32_t kButtonFace = Rgb(236, 233, 216);

class VkbModel : public testing::Test {
protected:
    void SetUp() override {
        CVkbData source;
        CBuf keyMap;
        MakeTestPanel(source, keyMap);
        // The fixture panel is turned into a tag list and loaded from it, so every test starts
        // from a model loaded the way a stored description would be.
        vkb.LoadFromTagList(*source.BuildTagList(), kButtonFace);
    }
    uint32_t Shown(QPoint p) const { return vkb.Display().GetColour(p.x(), p.y()); }
    // Every event is stamped with time 1000 and followed by a redraw, so Shown reads the picture
    // after the new pointer state has been drawn.
    void Mouse(CVkbModel::EMouse kind, QPoint p, bool leftDown = false) {
        vkb.MouseInput(kind, p.x(), p.y(), leftDown, 1000);
        vkb.RedrawKeys();
    }
    CVkbModel vkb;
};

// (5, 2) lies in the transparent strip over rows 0..3, while (5, 10) lies below it.
TEST_F(VkbModel, TheTransparentColourTakesTheButtonFace) {
    EXPECT_EQ(Shown({5, 2}), kButtonFace);
    EXPECT_EQ(Shown({5, 10}), kPanelGrey);
    // The source picture keeps its transparent colour; only the display gets the button face.
    EXPECT_EQ(vkb.Data().Picture(CVkbData::kNormal)->GetColour(5, 2), kPanelTransparent);
    // A new button face repaints the same pixels, not those of the old one.
    vkb.ReplaceTransparency(Rgb(1, 2, 3));
    EXPECT_EQ(Shown({5, 2}), Rgb(1, 2, 3));
    EXPECT_EQ(Shown({5, 10}), kPanelGrey);
    EXPECT_EQ(vkb.ButtonFace(), Rgb(1, 2, 3));
}

TEST_F(VkbModel, PalettePicturesAreShownAs32Bits) {
    // A palette copy of the normal picture, made with ChangeType(2). The last check shows that
    // passing null keeps the working pressed picture as it was loaded.
    CPixBuf indexed = *vkb.Data().Picture(CVkbData::kNormal);
    ASSERT_TRUE(indexed.ChangeType(2));
    vkb.SetPictures(&indexed, nullptr, nullptr, Rgb(255, 255, 255));
    EXPECT_EQ(vkb.Display().Type(), 0);
    EXPECT_EQ(vkb.Display().Width(), kPanelWidth);
    EXPECT_EQ(Shown({5, 2}), Rgb(255, 255, 255));
    EXPECT_EQ(Shown({5, 10}), indexed.GetColour(5, 10));
    EXPECT_EQ(vkb.Working(CVkbData::kPressed)->GetColour(0, 0), kPanelPressed);
}

TEST_F(VkbModel, PressedAndHoveredRectangleKeysAreDrawn) {
    Mouse(CVkbModel::EMouse::Press, kKey5, true);
    EXPECT_EQ(Shown(kKey5), kPanelPressed);
    // The rectangle (10, 40)-(30, 55) covers x 10..29 and y 40..54, so (29, 54) is inside and x 30
    // or y 55 is outside.
    EXPECT_EQ(Shown({10, 40}), kPanelPressed);  // the key's rectangle, corners included
    EXPECT_EQ(Shown({29, 54}), kPanelPressed);
    EXPECT_EQ(Shown({30, 47}), kPanelGrey);  // right and bottom are outside
    EXPECT_EQ(Shown({20, 55}), kPanelGrey);
    EXPECT_EQ(Shown(kKeySin), kPanelGrey);

    Mouse(CVkbModel::EMouse::Release, kKey5);
    EXPECT_EQ(Shown(kKey5), kPanelHighlight);  // still over the key
    Mouse(CVkbModel::EMouse::Move, kKeySin);
    EXPECT_EQ(Shown(kKey5), kPanelGrey);
    EXPECT_EQ(Shown(kKeySin), kPanelHighlight);
    Mouse(CVkbModel::EMouse::Move, kKeySin, true);  // dragged in with the button down
    EXPECT_EQ(Shown(kKeySin), kPanelPressed);
    Mouse(CVkbModel::EMouse::Leave, {});
    EXPECT_EQ(Shown(kKeySin), kPanelGrey);
    // After Leave no pointer has changed, so a further redraw draws nothing.
    EXPECT_EQ(vkb.RedrawKeys(), 0);
}

TEST_F(VkbModel, KeysOfOtherShapesArePressedButNotDrawn) {
    // The ellipse key AC registers a press and hit-tests to key value 67, yet the redraw count is
    // 0 and the pixel stays grey.
    vkb.MouseInput(CVkbModel::EMouse::Press, kKeyAc.x(), kKeyAc.y(), true, 1000);
    EXPECT_EQ(vkb.RedrawKeys(), 0);
    EXPECT_EQ(Shown(kKeyAc), kPanelGrey);
    EXPECT_EQ(vkb.KeyValueOf(0, vkb.HitTest(kKeyAc.x(), kKeyAc.y())), 67);
}

TEST_F(VkbModel, MouseEventsUpdateThePointerAndAskForLookups) {
    using E = CVkbModel::EMouse;
    using L = CVkbModel::ELookup;
    struct Case {
        E kind;
        QPoint at;
        bool leftDown;
        L lookup;
        int object;
        int pressed, present;
    };
    // Release looks up the object under the pointer, not the one pressed: pressed on 5 and
    // released on ON gives object 1. Release between keys gives -1, and Leave clears present.
    const Case cases[] = {
        {E::Press, kKey5, true, L::Press, 0, 1, 1},
        {E::Move, kKeyOn, true, L::None, -1, 1, 1},
        {E::Release, kKeyOn, false, L::Release, 1, 0, 1},
        {E::Move, kBetweenKeys, false, L::None, -1, 0, 1},
        {E::DoubleClick, kKeySin, true, L::Press, 4, 1, 1},
        {E::Release, kBetweenKeys, false, L::Release, -1, 0, 1},
        {E::Leave, {}, false, L::None, -1, 0, 0},
    };
    for (const Case& c : cases) {
        PointerStates before = vkb.Pointers();
        CVkbModel::SMouseOutcome out = vkb.MouseInput(c.kind, c.at.x(), c.at.y(), c.leftDown, 77);
        EXPECT_TRUE(out.handled);
        EXPECT_EQ(out.lookup, c.lookup);
        if (c.lookup != L::None) {
            EXPECT_EQ(out.page, 0);
            EXPECT_EQ(out.object, c.object);
        }
        const SPointerState& p = vkb.Pointers()[0];
        EXPECT_EQ(p.pressed, c.pressed);
        EXPECT_EQ(p.present, c.present);
        EXPECT_EQ(p.changed, 1);
        EXPECT_EQ(p.time, 77u);
        // PreviousPointers holds the state from just before this call.
        EXPECT_EQ(vkb.PreviousPointers()[0].x, before[0].x);
    }
}

TEST_F(VkbModel, SwitchedOffInputChangesNothing) {
    // With double-click presses off, a double-click goes unhandled. Input switched off or blocked
    // also leaves the event unhandled and pointer 0 unpressed.
    vkb.SetDoubleClickPresses(false);
    EXPECT_FALSE(
        vkb.MouseInput(CVkbModel::EMouse::DoubleClick, kKey5.x(), kKey5.y(), true, 1).handled);
    vkb.SetInputEnabled(false);
    EXPECT_FALSE(vkb.MouseInput(CVkbModel::EMouse::Press, kKey5.x(), kKey5.y(), true, 1).handled);
    vkb.SetInputEnabled(true);
    vkb.SetInputBlocked(true);
    EXPECT_FALSE(vkb.MouseInput(CVkbModel::EMouse::Press, kKey5.x(), kKey5.y(), true, 1).handled);
    EXPECT_EQ(vkb.Pointers()[0].pressed, 0);
    // Even a pointer forced into the pressed state is not drawn while input is blocked.
    vkb.Pointers()[0] = {kKey5.x(), kKey5.y(), 1, 0, 1, 1};
    EXPECT_EQ(vkb.RedrawKeys(), 0);  // blocked: no redraw either
    EXPECT_EQ(Shown(kKey5), kPanelGrey);
}

TEST_F(VkbModel, OtherPointersPressKeysToo) {
    // An owner may hold keys through the other pointer entries (from the PC keyboard).
    vkb.Pointers()[3] = {kKeySin.x(), kKeySin.y(), 1, 0, 1, 1};
    vkb.Pointers()[4] = {kKey5.x(), kKey5.y(), 0, 0, 1, 1};
    EXPECT_EQ(vkb.RedrawKeys(), 2);
    EXPECT_EQ(Shown(kKeySin), kPanelPressed);
    EXPECT_EQ(Shown(kKey5), kPanelHighlight);
    EXPECT_EQ(vkb.Pointers()[3].changed, 0);
}

// An empty tag list leaves the transparent colour at its default of 0xFFFF and the display empty,
// so hit tests and key lookups return -1.
TEST(VkbModelDefaults, AnEmptyDescriptionHitsNothing) {
    CVkbModel vkb;
    CTagBufLst empty;
    vkb.LoadFromTagList(empty, kButtonFace);
    EXPECT_EQ(vkb.Data().Settings().clrTransparent, 0xFFFFu);
    EXPECT_EQ(vkb.HitTest(0, 0), -1);
    EXPECT_EQ(vkb.KeyValueOf(0, 0), -1);
    EXPECT_TRUE(vkb.Display().IsEmpty());
    EXPECT_EQ(vkb.RedrawKeys(), 0);
}

}  // namespace
