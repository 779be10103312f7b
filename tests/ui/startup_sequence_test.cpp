// The start-up sequence with a host that records what it is asked, on the demo model's files.
#include "ui/startup_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/ini.h"
#include "tests/support/model_folder.h"
#include "tests/support/recording_platform.h"
#include "util/cbuf.h"

namespace {

// Records each request as a word; fails the loads the test names.
class CRecordingHost : public IStartupHost {
public:
    // Panel 0 is logged as the small panel and any other number as the large one. A load fails
    // when the file is absent or when the panel number equals failPanel, so the default of -1
    // never forces a failure.
    bool LoadPanel(int panel, const std::string& path) override {
        calls.push_back(panel == 0 ? "small panel" : "large panel");
        paths.push_back(path);
        return !std::filesystem::exists(path) ? false : panel != failPanel;
    }
    bool LoadSegLcd(const std::string& path) override {
        calls.push_back("segment LCD");
        paths.push_back(path);
        return std::filesystem::exists(path);
    }
    void EnableLayout() override { calls.push_back("layout"); }
    // The label joins the two enum values as digits, so panel 1 with picture 1 is logged as
    // "picture 11", which is what the first test expects.
    bool LoadPanelPicture(PanelSize panel, PanelPicture which, const std::string& path) override {
        calls.push_back("picture " + std::to_string(int(panel)) + std::to_string(int(which)));
        paths.push_back(path);
        return std::filesystem::exists(path);
    }
    void ApplyConfig(const StartupConfig& c) override {
        calls.push_back("configuration");
        config = c;
    }
    // Only the image's size is kept, which is enough to check that something unwrapped from the
    // container reached the emulator.
    void StartEmulator(const CBuf& image) override {
        calls.push_back("emulator");
        imageBytes = image.TotalBytes();
    }
    void SetUpCapture() override { calls.push_back("capture"); }
    void StartRefresh() override { calls.push_back("refresh"); }

    int failPanel = -1;
    std::vector<std::string> calls, paths;
    StartupConfig config;
    int imageBytes = -1;
};

// SRun pairs the exit code with a host of its own, so each loop case starts from an empty log and
// its own failPanel.
struct SRun {
    int code;
    CRecordingHost host;
};

// The image buffer and the ini are local and thrown away afterwards, so only the exit code and the
// host's record are left to check.
void RunStartupIn(const CModelFolder& folder, SRun& run) {
    CBuf image;
    CIni ini;
    run.code = RunStartup(run.host, folder.Path(), image, ini);
}

TEST(StartupSequence, RunsItsStepsInOrderFromTheProgramFolder) {
    CModelFolder folder;
    folder.Write("Novaro.ini",
                 "[PanelBmp]\nLargePressPanelBmp = pressed.bmp\n"
                 "[TitleBar]\nTitleStr = Desk calculator\n[Test]\nExtraLcd = 2, 0\n");
    SRun run;
    RunStartupIn(folder, run);
    EXPECT_EQ(run.code, kStartupRuns);
    EXPECT_EQ(run.host.calls, (std::vector<std::string>{"small panel", "large panel", "segment LCD",
                                                        "layout", "picture 11", "configuration",
                                                        "emulator", "capture", "refresh"}));
    EXPECT_EQ(run.host.paths,
              (std::vector<std::string>{folder.Path(kSmallPanelFile), folder.Path(kLargePanelFile),
                                        folder.Path(kSegLcdFile), folder.Path("pressed.bmp")}));
    // The sequence moves the current directory into the program folder. That is why 'pressed.bmp',
    // named without a folder, is looked up there and reported in the message exactly as the ini
    // writes it.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder.Path()));
    EXPECT_TRUE(run.host.config.panelSection);
    EXPECT_EQ(run.host.config.title, "Desk calculator");
    EXPECT_EQ(run.host.config.extraLcds, (std::vector<int>{2, 0}));
    EXPECT_GT(run.host.imageBytes, 0) << "the container's image, unwrapped";
    // The configuration names the picture as it is written in the file.
    EXPECT_EQ(TestPlatform().Texts(), std::vector<std::string>{"Failed to open 'pressed.bmp'"});
}

// With no Novaro.ini the sequence still runs to the end. ApplyConfig is never called and nothing
// is reported.
TEST(StartupSequence, WithoutAConfigurationTheHostGetsNone) {
    CModelFolder folder;
    SRun run;
    RunStartupIn(folder, run);
    EXPECT_EQ(run.code, kStartupRuns);
    EXPECT_EQ(std::count(run.host.calls.begin(), run.host.calls.end(), "configuration"), 0);
    EXPECT_TRUE(TestPlatform().Texts().empty());
}

TEST(StartupSequence, AFailureEndsStartUpWithItsMessageBeforeAnyEmulatorExists) {
    // For each case, files lists the model files to copy, and written/bytes optionally adds or
    // overwrites one file. lastCall is the last host step expected before start-up stops.
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::string written, bytes;  // written into the folder when named
        int failPanel;
        std::string lastCall;
        std::vector<std::string> messages;  // '@' stands for the folder
    };
    const std::vector<std::string> all = {kSmallPanelFile, kLargePanelFile, kSegLcdFile,
                                          kContainerFile};
    // The order of lastCall values shows where each check sits: the container is opened only after
    // "layout", and an empty image is caught after "configuration" but before "emulator".
    const Case cases[] = {
        {"no file at all",
         {},
         "",
         "",
         -1,
         "small panel",
         {"Failed to open '@/ZT_K318V_SP.CalPnl'"}},
        {"a small panel that cannot be used",
         all,
         "",
         "",
         0,
         "small panel",
         {"Failed to open '@/ZT_K318V_SP.CalPnl'"}},
        {"no large panel",
         {kSmallPanelFile, kSegLcdFile, kContainerFile},
         "",
         "",
         -1,
         "large panel",
         {"Failed to open '@/ZT_K318V_LP.CalPnl'"}},
        {"no segment LCD file",
         {kSmallPanelFile, kLargePanelFile, kContainerFile},
         "",
         "",
         -1,
         "segment LCD",
         {"Failed to open '@/ZT_K318V.SegLcd'"}},
        {"no container",
         {kSmallPanelFile, kLargePanelFile, kSegLcdFile},
         "",
         "",
         -1,
         "layout",
         {"Failed to open '@/ZT_K318V.eepm' !"}},
        {"a container of another kind",
         all,
         kContainerFile,
         std::string(3000, 'Q') + "junk",
         -1,
         "layout",
         {"Can't decrypt the file"}},
        {"an image file that is empty",
         all,
         "Novaro.ini",
         "[ICEBin]\nBinPathName = empty.bin\n",
         -1,
         "configuration",
         {"ICE Bin not loaded"}},
        {"an image file that cannot be read",
         all,
         "Novaro.ini",
         "[ICEBin]\nBinPathName = missing.bin\n",
         -1,
         "refresh",
         {"Failed to open 'missing.bin'"}},  // the container's image stays: start-up goes on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The platform recorder is shared across cases, so it is cleared first and Texts holds
        // only this case's messages.
        TestPlatform().ClearMessages();
        CModelFolder folder(c.files);
        if (!c.written.empty()) folder.Write(c.written, c.bytes);
        // empty.bin is written into every folder, so the empty-image case finds a zero-byte file,
        // while missing.bin is never created.
        folder.Write("empty.bin", "");
        SRun run;
        run.host.failPanel = c.failPanel;
        RunStartupIn(folder, run);
        // Only the unreadable-image case gets as far as "refresh" and keeps running. Every other
        // case must end with the failure exit code.
        EXPECT_EQ(run.code, c.lastCall == "refresh" ? kStartupRuns : kStartupFailedExitCode);
        ASSERT_FALSE(run.host.calls.empty());
        EXPECT_EQ(run.host.calls.back(), c.lastCall);
        std::vector<std::string> expected;
        for (std::string m : c.messages) {
            // Only the first '@' is replaced. For example, "@/ZT_K318V_SP.CalPnl" becomes the
            // folder path followed by "/ZT_K318V_SP.CalPnl".
            if (size_t at = m.find('@'); at != std::string::npos) m.replace(at, 1, folder.Path());
            expected.push_back(m);
        }
        EXPECT_EQ(TestPlatform().Texts(), expected);
        for (const RecordedMessage& m : TestPlatform().Messages())
            EXPECT_EQ(m.icon, MsgIcon::Error) << m.text;
    }
}

TEST(StartupSequence, AContainerThatOpensButCannotBeReadIsReported) {
    CModelFolder folder({kSmallPanelFile, kLargePanelFile, kSegLcdFile});
    // A directory with the container's name opens but yields no bytes, so the failure appears
    // after "layout" as a read error rather than an open error.
    std::filesystem::create_directory(folder.Path(kContainerFile));  // opens, reads nothing
    SRun run;
    RunStartupIn(folder, run);
    EXPECT_EQ(run.code, kStartupFailedExitCode);
    EXPECT_EQ(run.host.calls.back(), "layout");
    EXPECT_EQ(TestPlatform().Texts(),
              std::vector<std::string>{"Failed to read '" + folder.Path(kContainerFile) + "' !"});
}

}  // namespace
