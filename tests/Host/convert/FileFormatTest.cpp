/*
 * Checks how a drawing's format is told from the start of its contents, with the file name as a
 * further hint, and what is said when no format fits. Each case is written to a temporary folder
 * and given to DrawingFormatOf, which either answers a format or throws a ConvertError whose text
 * Refusal hands back.
 */
#include <gtest/gtest.h>

#include <string>

#include "Host/convert/ConvertError.h"
#include "Host/convert/FileFormat.h"
#include "support/TempFolder.h"
#include "support/UnreadFiles.h"

namespace morvane::host {
namespace {

// The closing text is no refusal, so a file wrongly accepted fails the comparison and says so.
std::string Refusal(const std::filesystem::path& file) {
    try {
        DrawingFormatOf(file);
    } catch (const ConvertError& error) {
        return error.what();
    }
    return "read as a drawing";
}

TEST(DrawingFormatOf, TellsEachFormatWeReadByItsFirstBytes) {
    const test::TempFolder folder;
    // The names matter in places: JSON is recognised under .txt or no suffix at all, while an XML
    // file with an svg root passes as Qet only because it is called project.qet. Leading blanks
    // and a 999 comment must not hide the format.
    const struct {
        const char* name;
        std::string text;
        FileFormat format;
    } cases[] = {
        {"plan.json", "  \n{\"format\": \"morvane-drawing\"", FileFormat::Drawing},
        {"plan.txt", "{\"format\": \"morvane-drawing\"", FileFormat::Drawing},
        {"plan", "  0\nSECTION\n  2\nHEADER\n", FileFormat::Dxf},
        {"commented", "999\nwritten by hand\n  0\nSECTION\n", FileFormat::Dxf},
        {"sheet", "(kicad_sch (version 20230121) (generator eeschema)\n", FileFormat::Kicad},
        {"sheet.kicad_sch", "\n\n(kicad_sch\n", FileFormat::Kicad},
        {"project", "<?xml version=\"1.0\"?>\n<project title=\"Plant\" version=\"0.8\">\n",
         FileFormat::Qet},
        {"project.qet", "<?xml version=\"1.0\"?>\n<svg/>\n", FileFormat::Qet},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        test::WriteFile(folder / each.name, each.text);
        EXPECT_EQ(DrawingFormatOf(folder / each.name), each.format);
    }
}

TEST(DrawingFormatOf, RefusesAFileOfNoFormatWeReadSayingWhatItSeemsAndWhatWasExpected) {
    const test::TempFolder folder;
    for (const test::UnreadFile& unread : test::UnreadFiles()) {
        SCOPED_TRACE(unread.name);
        const auto file = folder / unread.name;
        test::WriteFile(file, unread.bytes);
        // The whole message is compared: the path, what the file seems to be, and what was
        // expected.
        EXPECT_EQ(Refusal(file), file.string() + ": " + unread.seems + "; " + kExpectedDrawing);
    }
    // The same svg root that is accepted under .qet is refused here, where the name gives no such
    // hint.
    test::WriteFile(folder / "picture.svg", "<?xml version=\"1.0\"?>\n<svg width=\"10\"/>\n");
    EXPECT_EQ(Refusal(folder / "picture.svg"),
              (folder / "picture.svg").string() + ": an SVG picture; " + kExpectedDrawing);
    EXPECT_NE(Refusal(folder / "missing.json").find("missing.json: cannot be opened"),
              std::string::npos)
        << Refusal(folder / "missing.json");
}

}  // namespace
}  // namespace morvane::host
