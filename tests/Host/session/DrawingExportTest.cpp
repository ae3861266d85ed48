/*
 * Checks how an export format is told from a file name, by running a table of names against the
 * format expected, or nullopt where there is none.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Host/session/DrawingExport.h"

namespace morvane::host {
namespace {

struct NamedFormat {
    std::string file;
    std::optional<ExportFormat> format;
};

TEST(ExportFormatOf, IsToldByTheLastExtensionOfTheFileNameInAnyCase) {
    const NamedFormat cases[] = {
        {"out.svg", ExportFormat::Svg},
        {"out.PDF", ExportFormat::Pdf},
        {"dir/out.Png", ExportFormat::Png},
        {"plan.v2.dxf", ExportFormat::Dxf},
        // A file named only by its extension still names its format.
        {".svg", ExportFormat::Svg},
        {"out.svg.txt", std::nullopt},
        {"out", std::nullopt},
        {"out.", std::nullopt},
        {"pictures.svg/out", std::nullopt},
        {"out.svgz", std::nullopt},
    };
    for (const NamedFormat& named : cases) {
        // "pictures.svg/out" shows that a dot in a folder name does not count, "out.svgz" that the
        // extension must match whole.
        EXPECT_EQ(ExportFormatOf(named.file), named.format) << named.file;
    }
}

}  // namespace
}  // namespace morvane::host
