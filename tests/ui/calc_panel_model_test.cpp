// The calculator panel without its window: loading from damaged files.
#include <gtest/gtest.h>

#include "data/container/gen_file.h"
#include "tests/support/data_fixtures.h"
#include "tests/support/recording_platform.h"
#include "tests/ui/ui_fixtures.h"
#include "ui/calc_panel_model.h"

namespace {

// The same colour is passed to every load in this test.
constexpr uint32_t kButtonFace = Rgb(236, 233, 216);

TEST(CalcPanelModel, ATruncatedFileLoadsWhatItHoldsOrNothingAndNeverBreaksTheLookups) {
    CTempFolder dir;
    ASSERT_TRUE(WriteTestPanel(dir.Path("p.CalPnl")));
    Bytes bytes = dir.ReadBytes("p.CalPnl");
    // Every length through the headers and the first tags, then samples of the pictures.
    std::vector<size_t> lengths;
    // Every third length up to 600 bytes, then about 60 evenly spaced lengths through the rest of
    // the file.
    for (size_t n = 0; n < 600; n += 3)
        lengths.push_back(n);
    for (size_t n = 600; n < bytes.size(); n += bytes.size() / 60)
        lengths.push_back(n);
    int refused = 0;
    for (size_t length : lengths) {
        CCalcPanelModel panel;
        CGenFile good;
        // Each round first loads the whole file into a fresh model, so a refused cut has a good
        // panel it must leave in place.
        ASSERT_TRUE(good.OpenMemory(bytes.data(), int64_t(bytes.size())));
        ASSERT_EQ(panel.LoadPanelFile(good, kButtonFace), 1);
        TestPlatform().ClearMessages();

        CGenFile cut;
        ASSERT_TRUE(cut.OpenMemory(bytes.data(), int64_t(length)));
        if (!panel.LoadPanelFile(cut, kButtonFace)) {
            ++refused;
            // A refusal shows exactly one message and keeps the earlier load: its 5 key map
            // entries and its full panel width.
            EXPECT_EQ(TestPlatform().Texts().size(), 1u) << length;
            EXPECT_EQ(panel.KeyMap().Count(), 5) << length;
            EXPECT_EQ(panel.Display().Width(), kPanelWidth) << length;
        }
        // Presses, redraws, lookups and label updates then run on whatever the cut left loaded,
        // whether or not it was refused.
        for (QPoint p : {kKey5, kKeyOn, kKeySin, kBetweenKeys}) {
            auto out = panel.MouseInput(CVkbModel::EMouse::Press, p.x(), p.y(), true, 0);
            panel.RedrawWithLcd();
            panel.PressLookup(out.page, out.object);
        }
        panel.UpdateShapeLabels();
    }
    // At least one cut has to be refused, or the checks on refusal never ran.
    EXPECT_GT(refused, 0);
}

}  // namespace
