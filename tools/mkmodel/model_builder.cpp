/*
 * Builds every output file of a model from its description. It first loads the fonts and paints
 * the LCD segment pictures into a layout set. Then, for each panel, it lays out the geometry,
 * paints the pictures and builds the panel data and key map. Only after all of this is built in
 * memory does it create the output folder and write the .SegLcd file, one .CalPnl per panel and,
 * if asked, PNG previews. It returns 1 on success, or 0 with a message in error; written gets one
 * line per file written. A failed build step writes nothing, while a failed write leaves the
 * earlier files in place.
 */
#include "tools/mkmodel/model_builder.h"

#include <filesystem>
#include <memory>

#include "data/lcd/seg_lcd.h"
#include "data/panel/panel_file.h"
#include "data/panel/vkb_data.h"
#include "tools/mkmodel/fonts.h"
#include "tools/mkmodel/panel_file_builder.h"
#include "tools/mkmodel/panel_geometry.h"
#include "tools/mkmodel/panel_painter.h"
#include "tools/mkmodel/png_export.h"
#include "tools/mkmodel/seg_lcd_builder.h"
#include "util/strfmt.h"

namespace {

// Per-panel state kept until writing. Each one sits behind a unique_ptr, so the address of its
// data stays fixed while the vector grows; WritePngPictures later receives those addresses.
struct SPanelBuild {
    std::string suffix;  // of the file name: "_SP", "_LP"
    SPanelGeometry geometry;
    CVkbData data;
    CBuf keyMap;
};

std::string PanelSuffix(const SPanelDesc& panel) {
    // Any role other than "small", including an empty one, gets "_LP".
    return panel.role == "small" ? "_SP" : "_LP";
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

}  // namespace

int BuildModelFiles(const SModelDescription& d, const SBuildTargets& targets,
                    std::vector<std::string>& written, std::string& error) {
    // Mistakes found while painting are mistakes of the description: name its file.
    auto inDescription = [&d, &error]() {
        // The message set by the failing step is prefixed with the description's path. Returning 0
        // lets each call site simply return inDescription().
        error = d.path + ": " + error;
        return 0;
    };
    SFontSet fonts;
    if (!LoadFonts(d, targets.fontFolder, fonts, error)) return inDescription();

    std::vector<SSegmentPicture> segmentPictures;
    CSegLcdDatSet lcd;
    if (!PaintSegmentPictures(d, segmentPictures, error)) return inDescription();
    // BuildSegLcdSet gives no reason of its own, so a fixed message is set here.
    if (!BuildSegLcdSet(d, segmentPictures, lcd)) {
        error = "the segment pictures cannot be stored";
        return 0;
    }

    std::vector<std::unique_ptr<SPanelBuild>> panels;
    for (size_t i = 0; i < d.panels.size(); ++i) {
        auto panel = std::make_unique<SPanelBuild>();
        panel->suffix = PanelSuffix(d.panels[i]);
        // The panel's index tells LayOutPanel which panel of the description to lay out.
        panel->geometry = LayOutPanel(d, int(i));
        SPanelPictures pictures;
        if (!PaintPanel(d, panel->geometry, fonts, pictures, error)) return inDescription();
        if (!BuildPanelData(d, panel->geometry, pictures, panel->data, panel->keyMap)) {
            error = "the panel pictures cannot be stored";
            return 0;
        }
        panels.push_back(std::move(panel));
    }

    std::error_code ec;
    // The error code is not checked here; a folder that cannot be made shows up as the failed Save
    // below.
    std::filesystem::create_directories(targets.outFolder, ec);
    const std::string lcdPath = InFolder(targets.outFolder, d.model + ".SegLcd");
    if (!lcd.Save(lcdPath, CSegLcdDatSet::kSectionLabel, 0)) {
        error = StrFormat("cannot write '%s'", lcdPath.c_str());
        return 0;
    }
    written.push_back(StrFormat("%s: %d LCD layouts", lcdPath.c_str(), lcd.LayoutCount()));
    for (const auto& panel : panels) {
        const std::string path = InFolder(targets.outFolder, d.model + panel->suffix + ".CalPnl");
        if (!SavePanelFile(path, panel->data, panel->keyMap, 0)) {
            error = StrFormat("cannot write '%s'", path.c_str());
            return 0;
        }
        // The key count comes from the description, so it is the same for every panel.
        written.push_back(StrFormat("%s: %d x %d pixels, %zu keys", path.c_str(),
                                    panel->geometry.width, panel->geometry.height, d.keys.size()));
    }

    // An empty pngFolder means no previews are wanted, which counts as success.
    if (targets.pngFolder.empty()) return 1;
    std::vector<SBuiltPanel> shown;
    for (size_t i = 0; i < panels.size(); ++i)
        shown.push_back({panels[i]->suffix, &panels[i]->data, int(i)});
    if (!WritePngPictures(targets.pngFolder, d.model, shown, lcd, error)) return 0;
    written.push_back(StrFormat("PNG pictures in %s", targets.pngFolder.c_str()));
    return 1;
}
