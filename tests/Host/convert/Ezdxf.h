#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempFolder.h"

namespace morvane::host::testing {

// Runs `script` with Debian's Python, where ezdxf (an independent DXF reader and writer)
// is installed: `import ezdxf` is done and the script's file name is `out`, a path in
// `folder`. Answers the status of the run.
inline int RunEzdxf(const test::TempFolder& folder, const std::string& script) {
    const auto file = folder / "ezdxf_script.py";
    test::WriteFile(file, "import sys\nimport ezdxf\nout = sys.argv[1]\n" + script);
    const std::string command = std::string(MORVANE_PYTHON) + " '" + file.string() + "' '" +
                                (folder / "ezdxf.out").string() + "'";
    return std::system(command.c_str());
}

// The file the script wrote to `out`.
inline std::filesystem::path EzdxfOut(const test::TempFolder& folder) {
    return folder / "ezdxf.out";
}

}  // namespace morvane::host::testing
