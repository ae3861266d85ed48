#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Host/convert/ConvertError.h"
#include "Host/convert/DrawingImport.h"
#include "Host/convert/QetElementGraphics.h"
#include "Host/convert/QetFolio.h"
#include "Host/convert/QetProject.h"
#include "support/TempFolder.h"

namespace morvane::host {
namespace {

const std::string kProject = MORVANE_SOURCE_DIR "/tests/Host/convert/qet/two-folios.qet";
constexpr double kMetresPerUnit = 0.0254 / 96.0;

// A point of the drawing back in the folio's scene units, y down.
Point Scene(const Point& metres) {
    const auto units = [](double value) { return std::round(value / kMetresPerUnit * 1e6) / 1e6; };
    return {units(metres.x), units(-metres.y)};
}

std::vector<Point> Scene(const DrawingItem& item) {
    std::vector<Point> points;
    for (const Point& point : item.points) {
        points.push_back(Scene(point));
    }
    return points;
}

std::vector<const DrawingItem*> OnLayer(const Drawing& drawing, const std::string& layer) {
    std::vector<const DrawingItem*> items;
    for (const DrawingItem& item : drawing.objects) {
        if (item.layer == layer) {
            items.push_back(&item);
        }
    }
    return items;
}

QetFolioDrawing Folio(const std::string& text, int number) {
    const QetProject project(text, "press.qet");
    return ConvertQetFolio(project, number);
}

class QetFolio : public ::testing::Test {
  protected:
    std::string m_text = test::ReadFile(kProject);
};

TEST_F(QetFolio, ListsItsFoliosInOrderWithTheirTitles) {
    const QetProject project(m_text, "press.qet");
    EXPECT_EQ(project.Title(), "Bench press");
    const std::vector<QetFolioEntry> folios = project.Folios();
    ASSERT_EQ(folios.size(), 2u);
    EXPECT_EQ(folios[0].number, 1);
    EXPECT_EQ(folios[0].title, "Power");
    EXPECT_EQ(folios[1].title, "Control / spare");
}

TEST_F(QetFolio, AnElementIsDrawnFromItsDefinitionTurnedAsItIsOnEachOfTheFourWays) {
    // The definition's line runs from (-10, 0) to (10, 0), its quarter arc from (20, 0)
    // to (0, -20); the elements stand at x = 100, 300, 500, 700, turned 0 to 3 quarters
    // clockwise.
    struct Case {
        int quarters;
        std::vector<Point> line;
        Point arcStart;
        Point arcEnd;
    };
    const Case cases[] = {
        {0, {{90, 100}, {110, 100}}, {120, 100}, {100, 80}},
        {1, {{300, 90}, {300, 110}}, {300, 120}, {320, 100}},
        {2, {{510, 100}, {490, 100}}, {480, 100}, {500, 120}},
        {3, {{700, 110}, {700, 90}}, {700, 80}, {680, 100}},
    };
    const Drawing drawing = Folio(m_text, 1).drawing;
    const std::vector<const DrawingItem*> parts = OnLayer(drawing, "elements");
    // Line, rectangle, ellipse, circle, arc and polygon: texts and terminals draw nothing.
    constexpr std::size_t kOutlines = 6;
    ASSERT_EQ(parts.size(), 4 * kOutlines);
    for (const Case& c : cases) {
        SCOPED_TRACE("turned " + std::to_string(c.quarters));
        const std::size_t first = static_cast<std::size_t>(c.quarters) * kOutlines;
        EXPECT_EQ(Scene(*parts[first]), c.line);
        const std::vector<Point> arc = Scene(*parts[first + 4]);
        EXPECT_EQ(arc.front(), c.arcStart);
        EXPECT_EQ(arc.back(), c.arcEnd);
        for (const DrawingItem* part : parts) {
            EXPECT_EQ(part->kind, ObjectKind::Other);
        }
        const std::vector<Point> rectangle = Scene(*parts[first + 1]);
        EXPECT_EQ(rectangle.size(), 5u);
        EXPECT_EQ(rectangle.front(), rectangle.back()) << "a rectangle is closed";
        const std::vector<Point> polygon = Scene(*parts[first + 5]);
        EXPECT_EQ(polygon.size(), 4u) << "a polygon is closed unless it says otherwise";
    }
}

// The budget counts what a placing would make before any is placed: it must count what
// drawing one makes, fills and texts included.
TEST_F(QetFolio, WhatAnElementWouldMakeIsCountedAsDrawingItMakes) {
    const QetProject project(m_text, "press.qet");
    const XmlNode* definition = project.Definition("embed://import/parts/probe.elmt");
    ASSERT_NE(definition, nullptr);
    const XmlNode& description = *definition->Child("description");
    const QetElementDrawing drawn = DrawElementParts(description, QetPlacement({100, 100}, 1));
    std::size_t made = 0;
    for (const Polyline& outline : drawn.outlines) {
        made += outline.size();
    }
    for (const Annotation& annotation : drawn.annotations) {
        made += annotation.kind == AnnotationKind::Text ? 1 : annotation.points.size();
    }
    ASSERT_EQ(drawn.texts, 1u);
    EXPECT_EQ(QetElementPoints(description), static_cast<double>(made));
}

TEST_F(QetFolio, ConductorsFollowTheirStoredSegmentsOrTheRouteQElectroTechTakesByDefault) {
    const Drawing drawing = Folio(m_text, 1).drawing;
    std::vector<std::vector<Point>> paths;
    for (const DrawingItem& item : drawing.objects) {
        if (item.kind == ObjectKind::Connector) {
            paths.push_back(Scene(item));
        }
    }
    const std::vector<std::vector<Point>> expected = {
        // South out of the first element, west into the second: down a step, across,
        // up to the other's step, and in.
        {{100, 120}, {100, 130}, {270, 130}, {270, 100}, {280, 100}},
        // As stored, from the first terminal.
        {{500, 120}, {500, 140}, {730, 140}, {730, 100}, {720, 100}},
        // East into west on one level: the bridge at the middle grid line is straight on.
        {{320, 100}, {680, 100}},
    };
    EXPECT_EQ(paths, expected);
}

TEST_F(QetFolio, TheIdsOfTheDrawingAndItsConnectorsKeepAcrossEditsOfTheFolio) {
    const Drawing before = Folio(m_text, 1).drawing;
    // QElectroTech numbers the terminals again at each save, and the user moved a shape.
    std::string edited = m_text;
    for (const auto& [from, to] : {std::pair{"id=\"1\" x", "id=\"11\" x"},
                                   {"terminal1=\"1\"", "terminal1=\"11\""},
                                   {"id=\"3\" x", "id=\"13\" x"},
                                   {"terminal2=\"3\"", "terminal2=\"13\""}}) {
        const std::string text = from;
        edited.replace(edited.find(text), text.size(), to);
    }
    edited.replace(edited.find("x1=\"40\" y1=\"300\""), 16, "x1=\"50\" y1=\"310\"");
    const Drawing after = Folio(edited, 1).drawing;
    ASSERT_NE(after, before) << "the edit changed the folio";
    EXPECT_EQ(after.id, before.id);
    const auto connectorIds = [](const Drawing& drawing) {
        std::vector<std::string> ids;
        for (const DrawingItem& item : drawing.objects) {
            if (item.kind == ObjectKind::Connector) {
                ids.push_back(item.id);
            }
        }
        return ids;
    };
    EXPECT_EQ(connectorIds(after), connectorIds(before));
    EXPECT_NE(Folio(m_text, 2).drawing.id, before.id) << "each folio is a drawing of its own";
}

// The annotations of a layer as (kind, text, anchor or first point) in scene units.
struct Shown {
    AnnotationKind kind;
    std::string text;
    Point at;

    bool operator==(const Shown&) const = default;
};

std::vector<Shown> Annotations(const Drawing& drawing, const std::string& layer) {
    std::vector<Shown> shown;
    for (const Annotation& annotation : drawing.annotations) {
        if (annotation.layer == layer) {
            shown.push_back(
                {annotation.kind, annotation.text,
                 Scene(annotation.points.empty() ? annotation.at : annotation.points.front())});
        }
    }
    return shown;
}

TEST_F(QetFolio, TextsWithTheirValuesFillsShapesAndTheTitleBlockComeOverAsAnnotations) {
    const QetFolioDrawing folio = Folio(m_text, 1);
    EXPECT_TRUE(folio.leftOut.empty());
    EXPECT_TRUE(folio.notes.empty());
    using enum AnnotationKind;
    // The label's value where its dynamic text stands, the definition's "P" on each element
    // turned with it, the conductor's number above its longest run, the free text.
    const std::vector<Shown> texts = Annotations(folio.drawing, "texts");
    const std::vector<Shown> expected = {
        {Text, "K1", {112, 96}},           {Text, "P", {82, 82}},   {Text, "P", {318, 82}},
        {Text, "P", {518, 118}},           {Text, "P", {682, 118}}, {Text, "X1", {615, 138}},
        {Text, "Supply 400 V", {40, 420}},
    };
    EXPECT_EQ(texts, expected);
    // The filled polygon, as a polygon annotation beside its outline, once an element.
    const std::vector<Shown> fills = Annotations(folio.drawing, "elements");
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0], (Shown{Polygon, "", {90, 110}}));
    const auto fill =
        std::find_if(folio.drawing.annotations.begin(), folio.drawing.annotations.end(),
                     [](const Annotation& a) { return a.layer == "elements"; });
    EXPECT_EQ(fill->fill, Fill::Outline);
    EXPECT_EQ(fill->fillColour, (Colour{0, 0, 0}));
    EXPECT_EQ(Annotations(folio.drawing, "shapes"), (std::vector<Shown>{{Polygon, "", {40, 300}}}));

    // The frame: twelve columns of 60 and six rows of 80 inside headers of 20, and the title
    // block below with the folio's and the project's fields.
    std::vector<std::string> frameTexts;
    for (const Annotation& annotation : folio.drawing.annotations) {
        if (annotation.layer == "frame" && annotation.kind == Text) {
            frameTexts.push_back(annotation.text);
        }
    }
    for (const std::string field : {"12", "F", "Power", "Author: A. Drafter", "Date: 2024-01-05",
                                    "client: Works of Ardoise", "Folio 1/2", "File: press.qet"}) {
        EXPECT_NE(std::find(frameTexts.begin(), frameTexts.end(), field), frameTexts.end())
            << field;
    }
    EXPECT_EQ(std::find(frameTexts.begin(), frameTexts.end(), "M"), frameTexts.end())
        << "six rows only";
    EXPECT_TRUE(std::none_of(folio.drawing.objects.begin(), folio.drawing.objects.end(),
                             [](const DrawingItem& item) { return item.layer == "frame"; }))
        << "the frame takes no part in gapping";
}

// Older files keep an element's texts as inputs: where the user moved one, userx and usery
// place it in the element's frame, turning with the element.
TEST_F(QetFolio, AnElementTextTheUserMovedStandsWhereTheyMovedIt) {
    std::string edited = m_text;
    const std::string turned = R"(uuid="{e1}" x="300" y="100" orientation="1">)";
    edited.insert(edited.find(turned) + turned.size(),
                  R"(<inputs><input x="5" y="8" text="X8"/>)"
                  R"(<input x="5" y="8" userx="-20" usery="-10" userrotation="-90" text="X9"/>)"
                  R"(</inputs>)");
    const Drawing drawing = Folio(edited, 1).drawing;
    const auto text = [&](const std::string& value) {
        return *std::find_if(drawing.annotations.begin(), drawing.annotations.end(),
                             [&](const Annotation& a) { return a.text == value; });
    };
    // A quarter turn clockwise takes (x, y) of the element to (-y, x) about its place; the
    // moved text is turned back upright by its own rotation.
    EXPECT_EQ(Scene(text("X8").at), (Point{292, 105}));
    EXPECT_EQ(Scene(text("X9").at), (Point{310, 80}));
    EXPECT_DOUBLE_EQ(text("X8").angle, -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(text("X9").angle, 0.0);
}

TEST_F(QetFolio, AnElementWhoseDefinitionIsMissingIsDrawnAsTheBoxOfItsTerminalsWithANote) {
    const QetFolioDrawing folio = Folio(m_text, 2);
    ASSERT_EQ(folio.notes.size(), 1u);
    EXPECT_EQ(folio.notes[0],
              "element \"embed://import/parts/gone.elmt\" (line 65) has no definition in the "
              "project's collection; drawn as the box of its terminals");
    const std::vector<const DrawingItem*> parts = OnLayer(folio.drawing, "elements");
    ASSERT_FALSE(parts.empty());
    // Its terminals reach into it at (-10, 16) and (10, 16), around (200, 200).
    EXPECT_EQ(Scene(*parts[0]),
              (std::vector<Point>{{180, 206}, {220, 206}, {220, 226}, {180, 226}, {180, 206}}));
    // Its conductor still docks on the terminal the folio lists.
    const auto connector =
        std::find_if(folio.drawing.objects.begin(), folio.drawing.objects.end(),
                     [](const DrawingItem& item) { return item.kind == ObjectKind::Connector; });
    ASSERT_NE(connector, folio.drawing.objects.end());
    EXPECT_EQ(Scene(connector->points.front()), (Point{190, 220}));
}

// An element's text is bounded as the drawing reader bounds a text, once placed.
TEST(QetElementTexts, ATextPastTheBoundIsRefusedInTheDrawingReadersWords) {
    const std::string project =
        "<project title=\"Big\"><diagram title=\"One\" order=\"1\"><elements>"
        "<element type=\"embed://import/tag.elmt\" uuid=\"{t}\" x=\"0\" y=\"0\" "
        "orientation=\"0\"/></elements></diagram><collection><category name=\"import\">"
        "<element name=\"tag.elmt\"><definition type=\"element\"><description>"
        "<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\"/>"
        "<text x=\"0\" y=\"0\" size=\"1e13\" text=\"TAG\"/>"
        "</description></definition></element></category></collection></project>";
    try {
        Folio(project, 1);
        FAIL() << "accepted";
    } catch (const ConvertError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("press.qet: annotations[", 0), 0u) << message;
        EXPECT_NE(message.find("]: field \"height\": measures 2.4"), std::string::npos) << message;
        EXPECT_NE(message.find("e+09 m, beyond the 1e9 m a drawing may reach"), std::string::npos)
            << message;
    }
}

// A composite text whose field's value names that field again is filled in once: the
// value put in is not read again for the field's name, which had never ended.
TEST(QetElementTexts, AFieldWhoseValueNamesItselfIsPutInOnce) {
    const std::string project =
        "<project title=\"Loop\"><diagram title=\"One\" order=\"1\"><elements>"
        "<element type=\"embed://import/tag.elmt\" uuid=\"{t}\" x=\"0\" y=\"0\" "
        "orientation=\"0\"><elementInformations><elementInformation name=\"label\">"
        "%{label}-K</elementInformation></elementInformations><dynamic_texts>"
        "<dynamic_elmt_text text_from=\"CompositeText\" x=\"0\" y=\"0\">"
        "<composite_text>[%{label}]</composite_text></dynamic_elmt_text></dynamic_texts>"
        "</element></elements></diagram><collection><category name=\"import\">"
        "<element name=\"tag.elmt\"><definition type=\"element\"><description>"
        "<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\"/>"
        "</description></definition></element></category></collection></project>";
    const Drawing drawing = Folio(project, 1).drawing;
    std::vector<std::string> texts;
    for (const Annotation& annotation : drawing.annotations) {
        if (annotation.kind == AnnotationKind::Text && annotation.layer == "texts") {
            texts.push_back(annotation.text);
        }
    }
    EXPECT_EQ(texts, std::vector<std::string>{"[%{label}-K]"});
}

TEST(QetProjectInput, WhatIsNoProjectOrNoFolioOfItIsRefusedInOneLineNamingTheFile) {
    struct Case {
        const char* what;
        std::string text;
        int folio;
        std::string message;
    };
    const std::string project = test::ReadFile(kProject);
    const Case cases[] = {
        {"not XML", "QElectroTech? no", 1, ":1: not well-formed XML: "},
        {"XML of another kind", "<?xml version=\"1.0\"?>\n<svg width=\"3\"/>", 1,
         ": XML, but not a QElectroTech project: its root is <svg>, not <project>"},
        {"cut short", project.substr(0, project.size() / 2), 1, ": not well-formed XML: "},
        {"a folio past the last", project, 3, ": no folio 3: the project holds 2 (folios 1 to 2)"},
        {"several folios and no choice", project, 0,
         ": the QElectroTech project holds 2 folios; say which one"},
        {"no folio at all", "<project title=\"empty\"/>", 1,
         ": no folio 1: the project holds none"},
    };
    const test::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = folder / "bad.qet";
        test::WriteFile(file, c.text);
        try {
            ImportDrawing(file, {}, FolioChoice{c.folio});
            ADD_FAILURE() << "accepted";
        } catch (const ConvertError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind(file.string(), 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
        }
    }
}

}  // namespace
}  // namespace morvane::host
