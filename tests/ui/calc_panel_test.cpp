// The calculator panel window under the offscreen platform, driven by QTest mouse events:
// key taps, the notifications, the pressed and highlighted pictures, shape labels, loading.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "core/ice.h"
#include "core/key_tap.h"
#include "data/container/kind_file.h"
#include "data/container/tag_buf_list.h"
#include "data/panel/panel_file.h"
#include "data/panel/vkb_data.h"
#include "tests/support/data_fixtures.h"
#include "tests/support/recording_platform.h"
#include "tests/ui/qt_test_app.h"
#include "tests/ui/ui_fixtures.h"
#include "ui/calc_panel.h"

namespace {

using TapList = std::vector<std::pair<int, int>>;

// Each test writes the test panel into its own folder and loads it. Every requested tap is
// recorded in taps, and events are sent only after the window is exposed.
class CalcPanelWindow : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteTestPanel(dir.Path("p.CalPnl")));
        ASSERT_EQ(panel.LoadPanelFile(dir.Path("p.CalPnl")), 1);
        // Connected before any event is sent, so each tap from the test's clicks lands in taps.
        QObject::connect(&panel, &CCalcPanel::keyTapRequested,
                         [this](int row, int col) { taps.emplace_back(row, col); });
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    // Reads the model's display picture at p rather than a screen grab.
    uint32_t Shown(QPoint p) const { return panel.PanelModel().Display().GetColour(p.x(), p.y()); }
    // Sends the Leave event straight to the widget, as the pointer leaving the window would, so
    // any hover highlight is dropped.
    void Leave() {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&panel, &leave);
    }

    // Members are built in order and destroyed in reverse. The application exists before the panel
    // and outlives it, and the panel goes before its folder is removed.
    SQtApplicationInUse app;
    CTempFolder dir;
    CCalcPanel panel;
    TapList taps;
};

TEST_F(CalcPanelWindow, AClickOnAKeyRequestsTheTapOfItsPosition) {
    EXPECT_EQ(panel.size(), QSize(kPanelWidth, kPanelHeight));
    QTest::mouseClick(&panel, Qt::LeftButton, {}, kKey5);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, kKeySin);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, kKeyOn);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, kKeyAc);  // an ellipse key
    // Taps arrive in click order. ON gives the special position (-1, -1), and the ellipse key is
    // hit like a rectangle.
    EXPECT_EQ(taps, (TapList{{4, 1}, {2, 3}, {-1, -1}, {0, 1}}));
}

TEST_F(CalcPanelWindow, ClicksOffTheKeysOrOnUnmappedKeysSendNothing) {
    QSignalSpy released(&panel, &CVkbWnd::keyReleased);
    // None of these points reaches a key position in the key map: one lies between keys, two are
    // keys without a usable map entry, and one is near the corner.
    for (QPoint p : {kBetweenKeys, kKeyUnmapped, kKeyNoEntry, QPoint(1, 1)})
        QTest::mouseClick(&panel, Qt::LeftButton, {}, p);
    // A right click on a mapped key must not tap either.
    QTest::mouseClick(&panel, Qt::RightButton, {}, kKey5);
    EXPECT_TRUE(taps.empty());
    // The release notification needs only the key shape map: the key without a key map
    // entry has a key value.
    ASSERT_EQ(released.count(), 1);
    // 69 is the key value of the key that has no key map entry.
    EXPECT_EQ(released.at(0).at(0).toInt(), 69);
}

TEST_F(CalcPanelWindow, PressOnOneKeyAndReleaseOverAnother) {
    QSignalSpy released(&panel, &CVkbWnd::keyReleased);
    QTest::mousePress(&panel, Qt::LeftButton, {}, kKey5);
    QTest::mouseMove(&panel, kKeySin);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, kKeySin);
    // The tap comes from the press at key 5, (4, 1). The release notification carries the value of
    // the key under the release point, 65 for SIN.
    EXPECT_EQ(taps, (TapList{{4, 1}}));
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released.at(0).at(0).toInt(), 65);
}

TEST_F(CalcPanelWindow, ADoubleClickPressesTheKeyAgain) {
    // The double click is sent on its own, with no press before it, so any tap can only come from
    // the double click.
    auto doubleClick = [this](QPoint at) {
        QMouseEvent event(QEvent::MouseButtonDblClick, at, panel.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(&panel, &event);
    };
    doubleClick(kKey5);
    EXPECT_EQ(taps, (TapList{{4, 1}}));
    // With double-click presses turned off, the same event adds no tap.
    panel.Model().SetDoubleClickPresses(false);
    doubleClick(kKey5);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(CalcPanelWindow, ThePressedKeyShowsWhileTheTapRunsAndTheHighlightOnHover) {
    uint32_t duringTap = 0;
    // Captures key 5's colour at the moment the tap is requested, while the button is still down.
    QObject::connect(&panel, &CCalcPanel::keyTapRequested, [&] { duringTap = Shown(kKey5); });
    QTest::mousePress(&panel, Qt::LeftButton, {}, kKey5);
    EXPECT_EQ(duringTap, kPanelPressed);
    EXPECT_EQ(panel.grab().toImage().pixel(kKey5), QColor(50, 50, 50).rgb());
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, kKey5);
    // After release the key stays highlighted, because the pointer is still over it.
    EXPECT_EQ(Shown(kKey5), kPanelHighlight);

    QTest::mouseMove(&panel, kKeySin);
    // Moving to SIN returns key 5 to grey and moves the highlight to SIN.
    EXPECT_EQ(Shown(kKey5), kPanelGrey);
    EXPECT_EQ(Shown(kKeySin), kPanelHighlight);
    EXPECT_EQ(panel.grab().toImage().pixel(kKeySin), QColor(250, 250, 100).rgb());
    Leave();
    // Leaving the window drops the highlight.
    EXPECT_EQ(Shown(kKeySin), kPanelGrey);
}

TEST_F(CalcPanelWindow, ThePaletteButtonColourFillsTheTransparentParts) {
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    panel.setPalette(palette);
    // Changing the palette's button colour changes the transparent point at once, while the opaque
    // grey point keeps its colour.
    EXPECT_EQ(Shown({5, 2}), Rgb(10, 20, 30));
    EXPECT_EQ(Shown({5, 10}), kPanelGrey);
}

TEST_F(CalcPanelWindow, ShapeLabelsForPanelAuthors) {
    panel.SetShapeLabelsShown(true);
    const CSbk& sbk = panel.PanelModel().Data().Sbk();
    // Object 4 shows every line: object index, object id, key value, key position and name. Object
    // 3 has no key value, so its label ends with an empty name line.
    EXPECT_EQ(sbk.Page(0)->Sob(4)->LabelText(), "Ob#=4\nObId=12\nVk=65\nKeyPos=2,3\nSIN");
    EXPECT_EQ(sbk.Page(0)->Sob(3)->LabelText(), "Ob#=3\nObId=33\nVk=-1\n");
    QImage labelled = panel.grab().toImage();
    // The outline of the key is drawn over the picture.
    EXPECT_NE(labelled.pixel(10, 62), QColor(200, 200, 200).rgb());

    // Only the last switch, the name, is on.
    SLabelSwitches namesOnly{false, false, false, false, true};
    panel.SetLabelSwitches(namesOnly);
    EXPECT_EQ(sbk.Page(0)->Sob(4)->LabelText(), "SIN");

    panel.SetShapeLabelsShown(false);
    // With labels hidden, the plain picture's colour is back at the point of the outline.
    EXPECT_EQ(panel.grab().toImage().pixel(10, 62), QColor(200, 200, 200).rgb());
}

TEST_F(CalcPanelWindow, TheOnKeyTapsStrobeLineSeven) {
    // This local taps hides the fixture's member, so only this test's own connection fills it.
    std::vector<std::pair<int, int>> taps;
    QObject::connect(&panel, &CCalcPanel::keyTapRequested,
                     [&](int row, int col) { taps.emplace_back(row, col); });
    QTest::mouseClick(&panel, Qt::LeftButton, {}, kKeyOn);
    ASSERT_EQ(taps, (std::vector<std::pair<int, int>>{{-1, -1}}));
    // The special position presses strobe line 7 with input line 0 and releases those bits.
    KeyTapCodes codes;
    ASSERT_TRUE(KeyCodesForPosition(-1, -1, &codes));
    EXPECT_EQ(codes, (KeyTapCodes{0x3107, 0x3700, 7, 0}));
}

TEST_F(CalcPanelWindow, APanelFileThatFailsGivesItsMessageAndLoadsNothing) {
    Bytes bytes = dir.ReadBytes("p.CalPnl");
    Bytes wrongKind = bytes;
    // The first byte is changed, so the file kind check fails.
    wrongKind[0] = 'X';
    // Only the 16-byte file header is kept, padded with zeros to 400 bytes, so no section label
    // can be found.
    Bytes noSection(bytes.begin(), bytes.begin() + 16);
    noSection.resize(400, 0);
    // The section header is found, but the list's header is damaged.
    Bytes badList = bytes;
    // Byte 92 (16 + 68 + 8) is inverted with XOR 0xFF, so it differs from its original value
    // whatever that was.
    badList[16 + 68 + 8] ^= 0xFF;
    struct Case {
        const char* name;
        const Bytes& bytes;
        const char* message;
    };
    const Case cases[] = {
        {"kind.CalPnl", wrongKind, "Not CalPnl File !"},
        {"section.CalPnl", noSection, "file label 'CalPnlDatSet' not found"},
        {"list.CalPnl", badList, "read data failed !"},
    };
    for (const Case& c : cases) {
        dir.Write(c.name, c.bytes);
        TestPlatform().ClearMessages();
        // Each failing load returns 0 and shows exactly its own message.
        EXPECT_EQ(panel.LoadPanelFile(dir.Path(c.name)), 0) << c.name;
        EXPECT_EQ(TestPlatform().Texts(), std::vector<std::string>{c.message}) << c.name;
        // Still the panel loaded before: same keys, same picture.
        EXPECT_EQ(panel.PanelModel().KeyMap().Count(), 5);
        EXPECT_EQ(panel.PanelModel().Data().Sbk().PageCount(), 2);
        EXPECT_EQ(Shown({5, 10}), kPanelGrey);
    }
    TestPlatform().ClearMessages();
    // A missing file also returns 0, but shows no message at all.
    EXPECT_EQ(panel.LoadPanelFile(dir.Path("missing.CalPnl")), 0);
    EXPECT_TRUE(TestPlatform().Texts().empty());
    QTest::mouseClick(&panel, Qt::LeftButton, {}, kKey5);
    // Key 5 still taps (4, 1), so the first load survived every failure.
    EXPECT_EQ(taps, (TapList{{4, 1}}));
}

TEST_F(CalcPanelWindow, APanelWithoutKeyMapLoadsAndItsKeysSendNoTap) {
    CVkbData vkb;
    CBuf keyMap;
    MakeTestPanel(vkb, keyMap);
    CTagBufLst withoutKeyMap;
    // Only the panel data's own tag list is nested under the panel child, with no key map beside
    // it.
    withoutKeyMap.Nest(kPanelVkbChild, vkb.BuildTagList());
    ASSERT_TRUE(SaveKindFile(dir.Path("nomap.CalPnl"), kPanelFileKind, "V00", kPanelSection,
                             withoutKeyMap));
    // A key map of 48-byte elements is not taken either.
    ASSERT_TRUE(SavePanelFile(dir.Path("wide.CalPnl"), vkb, CBuf(3, 48, nullptr, 1, 0)));
    for (const char* name : {"nomap.CalPnl", "wide.CalPnl"}) {
        ASSERT_EQ(panel.LoadPanelFile(dir.Path(name)), 1) << name;
        // Both files load, but the key map counts 0, so a click finds no key position.
        EXPECT_EQ(panel.PanelModel().KeyMap().Count(), 0) << name;
        QTest::mouseClick(&panel, Qt::LeftButton, {}, kKey5);
        EXPECT_TRUE(taps.empty()) << name;
    }
}

}  // namespace
