/*
 * Checks how a drawing's annotations become text boxes, painted shapes and exported pictures. The
 * first tests work in this process on TextBlock, AnnotationPainter and SheetFrame, and call NeedQt
 * before they do. The AnnotatedExport tests instead save the drawing built by Annotated, run the
 * host program on that file and read back the PDF or PNG it wrote. Lengths are metres in the C++
 * values and millimetres in the JSON.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "Host/drawing/DrawingFile.h"
#include "Host/export/AnnotationPainter.h"
#include "Host/export/SheetFrame.h"
#include "Host/export/TextBlock.h"
#include "HostProgramRun.h"

namespace morvane::host {
namespace {

using testing::Outcome;
using testing::RunHost;

// Fonts are laid out by Qt, which needs an application of its own in this process.
void NeedQt() {
    // Qt allows one application object per process, so a later call finds the first one and does
    // nothing.
    if (QGuiApplication::instance() == nullptr) {
        // The platform is chosen while the application is constructed, so the variable has to be
        // set before that. The offscreen one needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication refers to argc and argv for as long as it lives, so they must be static
        // like the application itself.
        static int argc = 1;
        static char name[] = "morvane_host_tests";
        static char* argv[] = {name, nullptr};
        static QGuiApplication application(argc, argv);
    }
}

Annotation TextAt(HorizontalAlign align, VerticalAlign valign, double angle) {
    Annotation text;
    text.text = "R12";
    // Away from the origin and with x unlike y, so a box laid about the origin or with its axes
    // swapped does not meet the anchor by chance.
    text.at = {0.1, 0.2};
    text.height = 2e-3;
    text.align = align;
    text.valign = valign;
    text.angle = angle;
    return text;
}

struct Justified {
    const char* name;
    HorizontalAlign align;
    VerticalAlign valign;
    // In radians, counter-clockwise.
    double angle;
    // Which sides of the model box lie on the anchor: -1 the low side, 1 the high, 0 about
    // the middle, for x and for y; 2 where the side is not on the anchor.
    int x;
    // A 2 here switches the check of y off, while a 2 for x is a result the test must measure.
    int y;
};

class TextJustification : public ::testing::TestWithParam<Justified> {};

// The anchor sits where the justification puts it, also when the text is turned.
TEST_P(TextJustification, PutsTheAnchorOnTheSideItNames) {
    NeedQt();
    const Justified& c = GetParam();
    const Annotation text = TextAt(c.align, c.valign, c.angle);
    const QRectF box = TextBlock(text).ModelBox(text);
    // Sorts the anchor by its place between two sides of the box: within 2% of the length from a
    // side counts as on it, within 20% of the middle as centred. For a box from 0 to 1, 0.01 gives
    // -1, 0.6 gives 0 and 0.8 gives 2.
    const auto side = [](double low, double high, double at) {
        const double tolerance = (high - low) * 0.02;
        if (std::abs(at - low) < tolerance) {
            return -1;
        }
        if (std::abs(at - high) < tolerance) {
            return 1;
        }
        return std::abs(at - (low + high) / 2) < tolerance * 10 ? 0 : 2;
    };
    EXPECT_EQ(side(box.left(), box.right(), text.at.x), c.x);
    if (c.y != 2) {
        // The top of a QRectF is its smaller y, so it is the low side here although the model's y
        // grows upwards.
        EXPECT_EQ(side(box.top(), box.bottom(), text.at.y), c.y);
    }
    // Capitals as tall as the height asked for, the box a little taller for the descent.
    const double across = std::abs(std::sin(c.angle)) > 0.5 ? box.width() : box.height();
    // A quarter turn swaps the box's sides, so its width is then what measures the letters'
    // height. For the 2 mm text the result must lie between 2 and 3 mm.
    EXPECT_GT(across, text.height);
    EXPECT_LT(across, text.height * 1.5);
}

// The name of each row becomes part of its test's name, so it has to be unique and made of
// letters, digits or underscores. In the turned rows the letters' tops face left, which puts a Top
// anchor on the low x side.
INSTANTIATE_TEST_SUITE_P(
    AnnotationPainting, TextJustification,
    ::testing::Values(
        Justified{"LeftBottom", HorizontalAlign::Left, VerticalAlign::Bottom, 0, -1, 2},
        Justified{"RightTop", HorizontalAlign::Right, VerticalAlign::Top, 0, 1, 1},
        Justified{"CentreCentre", HorizontalAlign::Centre, VerticalAlign::Centre, 0, 0, 0},
        // Turned a quarter counter-clockwise, the text runs up: its start is at the bottom.
        Justified{"LeftTopTurned", HorizontalAlign::Left, VerticalAlign::Top, std::numbers::pi / 2,
                  -1, -1},
        Justified{"RightBottomTurned", HorizontalAlign::Right, VerticalAlign::Bottom,
                  std::numbers::pi / 2, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The canvas asks for a region at a time: what lies outside it is not drawn.
TEST(AnnotationPainting, PaintsOnlyWhatMeetsTheRegion) {
    NeedQt();
    Annotation dot;
    dot.kind = AnnotationKind::Junction;
    dot.at = {0.01, 0.01};
    // The dot covers 8 to 12 mm in both directions.
    dot.diameter = 0.004;
    const std::vector<Annotation> annotations{dot};
    const AnnotationPainter painter(annotations, std::nullopt, {});
    ASSERT_TRUE(painter.Extent());
    // The extent is the dot's own diameter, with no margin added.
    EXPECT_NEAR(painter.Extent()->width(), 0.004, 1e-12);
    // At 1000 pixels a metre the 20 mm square fills the 20 by 20 image, so the dot's centre at 10
    // mm falls at pixel 10, 10, the one looked at.
    const auto paint = [&](const QRectF& region) {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter device(&image);
        painter.Paint(device, ModelMapping(QRectF(0, 0, 0.02, 0.02), 1000.0, {}), region);
        device.end();
        return image.pixelColor(10, 10) != QColor(Qt::white);
    };

    // An empty rectangle sets no limit, so the dot is painted.
    EXPECT_TRUE(paint({}));
    // This region ends at 11 mm, inside the dot: meeting a part of it is enough.
    EXPECT_TRUE(paint(QRectF(0.0, 0.0, 0.011, 0.011)));
    // This region starts at 15 mm, 3 mm beyond the dot's edge.
    EXPECT_FALSE(paint(QRectF(0.015, 0.015, 0.005, 0.005)));
}

// A title block's texts stay inside their cells: a long one is made smaller, a short one
// keeps its size.
TEST(SheetFrameTexts, StayInsideTheirCellsOfTheTitleBlock) {
    NeedQt();
    Sheet sheet;
    sheet.paper = "A4";
    sheet.width = 0.297;
    sheet.height = 0.210;
    // Long enough to run into the revision beside it unless it is made smaller.
    sheet.date = "Wednesday, the fifth of January 2014";
    sheet.revision = "2";
    for (const std::string title :
         {"Short", "JDM - COM84 PIC Programmer with 13V DC/DC converter"}) {
        sheet.title = title;
        sheet.company = "Works of Ardoise " + title;
        // A revisionLeft still at 0.0 fails the comparison with dateRight below, so a title block
        // without its revision does not pass.
        double dateRight = 0.0, revisionLeft = 0.0, titleHeight = 0.0;
        for (const Annotation& text : SheetFrame(sheet)) {
            // The zones' letters stand in the band right of the inner border.
            if (text.kind != AnnotationKind::Text || text.at.x > 0.297 - 0.012) {
                continue;
            }
            const QRectF box = TextBlock(text).ModelBox(text);
            EXPECT_LE(box.right(), 0.297 - 0.012) << text.text;
            if (text.text.starts_with("Date")) {
                dateRight = box.right();
            } else if (text.text.starts_with("Rev")) {
                revisionLeft = box.left();
            } else if (text.text.starts_with("Title")) {
                titleHeight = text.height;
            }
        }
        EXPECT_LT(dateRight, revisionLeft) << "the date stays in its third";
        if (title == "Short") {
            // 2.5 mm is the title's full size. The long title must come out below it, as that is
            // how it fits its cell.
            EXPECT_DOUBLE_EQ(titleHeight, 2.5e-3);
        } else {
            EXPECT_LT(titleHeight, 2.5e-3);
        }
    }
}

// A small sheet by hand: a symbol with its fill and texts, a turned note, an arc, a circle, a
// junction and a no-connect on an A4 sheet with its title block.
Drawing Annotated() {
    // The sheet's corner and size make it span y from -210 to 0, which is why the objects lie at
    // negative y. W2 crosses W1 at (100, -50), and its gap reaches 3 mm to either side of that
    // point. In the raw string \n remains a JSON escape, so the value text has two lines.
    return ParseDrawing(
        R"({"format": "morvane-drawing", "version": 1, "units": "mm",
 "objects": [{"id": "W1", "kind": "connector", "points": [[50, -50], [150, -50]]},
   {"id": "W2", "kind": "connector", "points": [[100, -20], [100, -90]], "gaps": [[100, -47, 100, -53]]},
   {"id": "S1", "kind": "other", "points": [[60, -60], [80, -60], [80, -70], [60, -70], [60, -60]]}],
 "annotations": [
   {"kind": "polygon", "points": [[60, -60], [80, -60], [80, -70], [60, -70]], "fill": "background"},
   {"kind": "text", "text": "R1", "at": [70, -58], "height": 1.27, "align": "centre", "layer": "reference"},
   {"kind": "text", "text": "10k\nsecond line", "at": [70, -72], "height": 1.27, "align": "centre", "valign": "top", "layer": "value"},
   {"kind": "text", "text": "turned", "at": [120, -60], "height": 2, "angle": 1.5707963, "layer": "notes"},
   {"kind": "arc", "centre": [130, -80], "radius": 5, "start": 0, "end": 3.14159, "fill": "outline"},
   {"kind": "circle", "centre": [40, -80], "radius": 3, "colour": "#ff0000"},
   {"kind": "junction", "at": [100, -30]},
   {"kind": "no-connect", "at": [150, -50]}],
 "sheet": {"paper": "A4", "corner": [0, -210], "size": [297, 210], "title": "Test sheet",
   "date": "2027-01-03", "revision": "B", "company": "Morvane", "comments": ["first comment"]}})",
        "annotated.json");
}

class AnnotatedExport : public ::testing::Test {
  protected:
    void SetUp() override {
        NeedQt();
        m_drawing = (m_folder / "annotated.json").string();
        SaveDrawing(Annotated(), m_drawing);
        std::filesystem::create_directories(MORVANE_PICTURES_DIR);
    }

    // Writes into the pictures folder, not the temporary one. A failed run is reported with
    // EXPECT, as ASSERT cannot be used in a function that returns a value, and the path is
    // returned all the same.
    std::string Export(const std::string& name, const std::vector<std::string>& options) {
        const std::string out = (std::filesystem::path(MORVANE_PICTURES_DIR) / name).string();
        std::vector<std::string> arguments{"export", m_drawing, out};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const Outcome outcome = RunHost(arguments, m_folder);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return out;
    }

    // Runs a shell command and returns its standard output by way of out.txt, which the next call
    // overwrites. A tool that is not installed fails here too, through the shell's status.
    std::string Run(const std::string& command) {
        const auto out = m_folder / "out.txt";
        EXPECT_EQ(std::system((command + " > '" + out.string() + "'").c_str()), 0) << command;
        return test::ReadFile(out);
    }

    test::TempFolder m_folder;
    std::string m_drawing;
};

TEST_F(AnnotatedExport, APdfOnItsPaperKeepsEveryTextAsText) {
    const std::string pdf = Export("annotated.pdf", {"--style=arc", "--theme=kicad"});

    // The final dash sends the words to standard output, where Run picks them up.
    const std::string words = Run("pdftotext '" + pdf + "' -");
    for (const char* text : {"R1", "10k", "second line", "turned", "Test sheet", "first comment",
                             "Morvane", "Rev: B"}) {
        EXPECT_NE(words.find(text), std::string::npos) << text << " in:\n" << words;
    }
    // 297 by 210 mm at 72 points an inch is 841.9 by 595.3 points.
    EXPECT_NE(Run("pdfinfo '" + pdf + "'").find("842 x 595 pts (A4)"), std::string::npos);
}

TEST_F(AnnotatedExport, EachThemeHasItsColoursAndPrintIsBlackOnWhite) {
    const auto colours = [](const QImage& image, auto&& count) {
        int found = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                found += count(image.pixelColor(x, y));
            }
        }
        return found;
    };
    const QImage kicad(
        QString::fromStdString(Export("annotated-kicad.png", {"--theme=kicad", "--dpi=100"})));
    const QImage print(
        QString::fromStdString(Export("annotated-print.png", {"--theme=print", "--dpi=100"})));
    ASSERT_FALSE(kicad.isNull());
    ASSERT_FALSE(print.isNull());
    // 297 mm at 100 dpi is 1169.3 pixels and 210 mm is 826.8, both rounded up.
    EXPECT_EQ(kicad.size(), QSize(1170, 827)) << "the A4 paper at 100 dpi";

    const auto wireGreen = [](const QColor& c) {
        return c.green() > 120 && c.red() < 60 && c.blue() < 60;
    };
    // The upper limit on blue keeps the white paper out of the count.
    const auto bodyYellow = [](const QColor& c) {
        return c.red() > 240 && c.green() > 240 && c.blue() > 170 && c.blue() < 215;
    };
    // Greys have equal channels, so smoothed edges of black lines do not count; a spread of up to
    // 16 is let pass.
    const auto coloured = [](const QColor& c) {
        return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) >
               16;
    };
    EXPECT_GT(colours(kicad, wireGreen), 100);
    EXPECT_GT(colours(kicad, bodyYellow), 1000);
    // The circle asks for #ff0000 itself, so the print theme must override an annotation's own
    // colour as well.
    EXPECT_EQ(colours(print, coloured), 0);
    // An empty white page would also have no coloured pixel, so enough dark ones are asked for.
    EXPECT_GT(colours(print, [](const QColor& c) { return c.lightness() < 80; }), 1000);
}

}  // namespace
}  // namespace morvane::host
