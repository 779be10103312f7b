/*
 * Runs the orvane-container tool on files in a folder of each test's own. It wraps random images
 * of several sizes and checks that unwrap gives back the same bytes. It then checks that each bad
 * input or command line gives its exit code and its stderr message, and creates no output file.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/random_bytes.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_folder.h"

namespace {

// Each test gets a folder of its own.
class ContainerCli : public testing::Test {
protected:
    CTempFolder dir;
};

TEST_F(ContainerCli, WrapThenUnwrapGivesBackTheImage) {
    // The seed is the size, so each size always gets the same bytes on a rerun.
    for (size_t n : {3u, 1000u, 65536u, 100001u}) {
        auto image = RandomBytes(n, uint32_t(n));
        dir.Write("in.bin", image);
        ToolResult w =
            RunTool("orvane-container", {"wrap", dir.Path("in.bin"), dir.Path("box.eepm")});
        ASSERT_EQ(w.exitCode, 0) << w.err;
        // Wrapping adds exactly 8 bytes, so 1000 bytes in give a 1008-byte container.
        EXPECT_EQ(dir.ReadBytes("box.eepm").size(), n + 8);
        ToolResult u =
            RunTool("orvane-container", {"unwrap", dir.Path("box.eepm"), dir.Path("out.bin")});
        ASSERT_EQ(u.exitCode, 0) << u.err;
        EXPECT_EQ(dir.ReadBytes("out.bin"), image) << n;
    }
}

TEST_F(ContainerCli, RefusalsExitNonZeroAndWriteNothing) {
    dir.Write("short.eepm", {1, 2, 3, 4});
    dir.Write("junk.eepm", RandomBytes(500, 9));
    dir.Write("flat.bin", std::vector<uint8_t>(1000, 7));
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{"unwrap", dir.Path("short.eepm"), dir.Path("o")}, 1, "too short"},
        {{"unwrap", dir.Path("junk.eepm"), dir.Path("o")}, 1, "check word"},
        {{"wrap", dir.Path("flat.bin"), dir.Path("o")}, 1, "too uniform"},
        {{"wrap", dir.Path("missing.bin"), dir.Path("o")}, 1, "cannot open"},
        {{"wrap", dir.Path("flat.bin")}, 2, "usage"},
        {{"squash", dir.Path("flat.bin"), dir.Path("o")}, 2, "usage"},
    };
    for (const auto& c : cases) {
        ToolResult r = RunTool("orvane-container", c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Every case uses the same output name "o", so this check also shows that no earlier case
        // left a file behind.
        EXPECT_FALSE(dir.Exists("o"));
    }
    // A refused unwrap leaves its input file as it was.
    EXPECT_EQ(dir.ReadBytes("short.eepm"), (std::vector<uint8_t>{1, 2, 3, 4}));
}

}  // namespace
