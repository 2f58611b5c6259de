#pragma once
// Runs one of the system's command-line tools as a child process, from an argument list (never
// through a shell), and waits for it to end.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ToolResult {
    // The tool started and ended by itself; its exit code is then meaningful.
    bool ended = false;
    int exitCode = -1;
    // Everything it wrote to its standard output.
    std::vector<std::uint8_t> output;
};

// Paths and arguments are UTF-8; an empty working folder keeps ours. The tool reads no input, its
// error output is dropped, and the option variables of the zip tools are left out of its
// environment, so that the arguments alone decide what it does.
ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingFolder);
// The same with the size of any file the tool writes held to `maxFileSize` bytes: a write beyond
// it ends the tool, which then has not ended by itself.
ToolResult RunToolWithFileSizeLimit(const std::string& program, const std::vector<std::string>& arguments,
                                    const std::string& workingFolder, std::uint64_t maxFileSize);

}  // namespace platform
