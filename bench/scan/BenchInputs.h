#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace morvane::bench {

// Takes `--name=VALUE` out of the arguments, so that Google Benchmark does not see it,
// and answers VALUE; without one, the environment variable; empty when neither has it.
std::optional<std::string> TakeOption(int& argc, char** argv, std::string_view name,
                                      const char* variable);

// Positions in the drawing's "objects" of the connectors to scan, one a line.
std::vector<std::size_t> ReadSample(const std::filesystem::path& file);

}  // namespace morvane::bench
