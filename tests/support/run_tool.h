// Runs one of the built programs with arguments and captures its exit code and output.
#pragma once

#include <string>
#include <vector>

struct ToolResult {
    int exitCode = -1;  // -1 when it could not be started
    std::string out;    // stdout
    std::string err;    // stderr
};

// name: a program in the build's bin folder. Arguments are passed without a shell; the
// program inherits the environment and reads nothing on stdin.
ToolResult RunTool(const std::string& name, const std::vector<std::string>& args);

// Whether a tool's output holds the text.
inline bool Has(const std::string& output, const std::string& text) {
    return output.find(text) != std::string::npos;
}
