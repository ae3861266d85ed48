#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Ezdxf.h"
#include "Host/drawing/DrawingFile.h"
#include "HostProgramRun.h"

namespace morvane::host {
namespace {

using testing::EzdxfOut;
using testing::Outcome;
using testing::RunEzdxf;
using testing::RunHost;

const std::string kMuxdata = MORVANE_DRAWINGS_DIR "/sources/muxdata.kicad_sch";

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class ConvertProgram : public ::testing::Test {
  protected:
    Outcome Run(const std::vector<std::string>& arguments) { return RunHost(arguments, m_folder); }

    // A DXF made by ezdxf with the given header units and body.
    std::string Dxf(const std::string& name, const std::string& body) {
        EXPECT_EQ(RunEzdxf(m_folder,
                           "doc = ezdxf.new('R2010', setup=False)\n"
                           "msp = doc.modelspace()\n" +
                               body + "doc.saveas(out)\n"),
                  0);
        const auto file = m_folder / name;
        std::filesystem::rename(EzdxfOut(m_folder), file);
        std::filesystem::remove(m_folder / "ezdxf_script.py");
        return file.string();
    }

    std::string File(const std::string& name, const std::string& text) {
        test::WriteFile(m_folder / name, text);
        return (m_folder / name).string();
    }

    test::TempFolder m_folder;
};

TEST_F(ConvertProgram, AKicadSchematicBecomesADrawingThatRunsAndGoesToStandardOutput) {
    const auto drawing = m_folder / "muxdata.json";
    Outcome converted = Run({"convert", kMuxdata, drawing.string()});
    ASSERT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(converted.err, "");
    const Drawing loaded = LoadDrawing(drawing);
    EXPECT_EQ(loaded.units, "m");
    EXPECT_EQ(
        std::count_if(loaded.objects.begin(), loaded.objects.end(),
                      [](const DrawingItem& item) { return item.kind == ObjectKind::Connector; }),
        140);

    // Its wires, bundled 1.27 mm apart on short runs, take the least gap that can be seen.
    EXPECT_EQ(loaded.gap, 0.0005);

    Outcome piped = Run({"convert", kMuxdata, "-"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(ParseDrawing(piped.out, "stdout"), loaded);

    const auto script = m_folder / "s.jsonl";
    test::WriteFile(script, "{\"do\": \"start\"}\n{\"do\": \"terminate\"}\n");
    Outcome ran = Run({"run", drawing.string(), "--script", script.string(), "--db",
                       (m_folder / "gaps.sqlite").string()});
    EXPECT_EQ(ran.status, 0) << ran.err;
}

TEST_F(ConvertProgram, AFileThatIsNoDrawingIsRefusedInOneLineAndNothingIsWritten) {
    struct Case {
        std::string verb;
        std::string file;
        std::string says;
    };
    std::string truncated = test::ReadFile(Dxf("whole.dxf", "msp.add_line((0, 0), (1, 0))\n"));
    truncated.resize(truncated.size() / 2);
    const std::vector<Case> cases = {
        {"convert", File("picture.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"), "a PNG image; expected"},
        {"convert", File("picture.svg", "<?xml version=\"1.0\"?>\n<svg></svg>\n"),
         "an SVG picture; expected"},
        {"convert", File("empty.dxf", ""), "an empty file; expected"},
        {"convert", File("cut.dxf", truncated), "ends before its closing EOF"},
        {"convert", Dxf("miles.dxf", "doc.header['$INSUNITS'] = 3\nmsp.add_line((0, 0), (1, 0))\n"),
         "$INSUNITS 3 is not a unit"},
        {"convert", Dxf("blank.dxf", ""), "holds no entity to convert"},
        {"convert",
         File("feet.json",
              R"({"format": "morvane-drawing", "version": 1, "units": "ft", "objects": []})"),
         "field \"units\""},
        {"convert", File("notes.txt", "just some words\n"), "not a drawing; expected"},
        {"convert", (m_folder / "missing.dxf").string(), "cannot be opened: No such file"},
        {"run", File("picture.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"),
         "a PNG image; expected a morvane-drawing JSON file, or a DXF or KiCad schematic to "
         "convert"},
        {"run", kMuxdata, "a KiCad schematic to convert first"},
    };
    const auto before = m_folder.Names();
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.verb + " " + refused.file);
        const auto out = m_folder / "out.json";
        Outcome outcome = refused.verb == "convert"
                              ? Run({"convert", refused.file, out.string()})
                              : Run({"run", refused.file, "--script", refused.file, "--trace",
                                     (m_folder / "trace.jsonl").string()});
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(Count(outcome.err, "morvane-host: "), 1u) << outcome.err;
        EXPECT_NE(outcome.err.find(refused.file), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find(refused.says), std::string::npos) << outcome.err;
        EXPECT_EQ(m_folder.Names(), before) << "nothing written";
    }
}

}  // namespace
}  // namespace morvane::host
