#include "tests/support/run_tool.h"

#include <chrono>

#include "tests/support/child_process.h"
#include "tests/support/files.h"

ToolResult RunTool(const std::string& name, const std::vector<std::string>& args) {
    // Longer than any test may take: a tool is never stopped before the test is.
    constexpr std::chrono::minutes kNoLimit(30);
    SProcessResult r = RunProcess(BinFile(name), args, {}, kNoLimit);
    return {r.exitCode, std::move(r.out), std::move(r.err)};
}
