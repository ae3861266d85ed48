/*
 * Reads what the scan benchmarks are given: options from the command line or the environment, and
 * sample positions from a text file.
 */
#include "BenchInputs.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace morvane::bench {

std::optional<std::string> TakeOption(int& argc, char** argv, std::string_view name,
                                      const char* variable) {
    const std::string prefix = "--" + std::string(name) + "=";
    std::optional<std::string> value;
    // Starts past the program's name. Kept arguments move down over taken ones: {prog,
    // --drawing=a, -v} becomes {prog, -v} and `argc` 2.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(prefix)) {
            // The last of repeated options wins. `--name=` gives an empty value, which still
            // overrides the environment.
            value = std::string(argument.substr(prefix.size()));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (!value) {
        if (const char* set = std::getenv(variable); set != nullptr && *set != '\0') {
            value = set;
        }
    }
    return value;
}

std::vector<std::size_t> ReadSample(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error(file.string() + ": cannot be opened for reading");
    }
    std::vector<std::size_t> positions;
    std::size_t position = 0;
    while (in >> position) {
        positions.push_back(position);
    }
    // Reading also stops at text that is no number, and then short of the end. An empty file gives
    // an empty sample.
    if (!in.eof()) {
        throw std::runtime_error(file.string() + ": holds something other than object positions");
    }
    return positions;
}

}  // namespace morvane::bench
