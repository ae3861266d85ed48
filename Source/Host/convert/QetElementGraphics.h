#pragma once

#include <string>
#include <vector>

#include "Host/convert/QetPlacement.h"
#include "Host/drawing/Annotation.h"
#include "Host/drawing/BrokenConnector.h"

namespace morvane::host {

// What an element draws on its folio, in scene coordinates (y down): the outlines of its
// parts, and as annotations the fills of its closed parts and its texts.
struct QetElementDrawing {
    std::vector<Polyline> outlines;
    std::vector<Annotation> annotations;
    // Texts drawn by the element's definition, placed.
    std::size_t texts = 0;
};

// The letters' height of a text of `points` points, in scene units.
double QetLetterHeight(double points);

// A text in scene coordinates (y down) turned `degrees` clockwise, as QElectroTech turns
// them; its angle is kept counter-clockwise in radians, as a drawing has it.
Annotation QetSceneText(const std::string& text, Point at, double points, double degrees,
                        VerticalAlign valign, const std::string& font = {});

// The parts of an element's <description> (lines, rectangles, ellipses, circles, arcs,
// polygons and static texts), placed. Dynamic texts and terminals draw nothing here: the
// folio gives the texts their values.
QetElementDrawing DrawElementParts(const XmlNode& description, const QetPlacement& placement);

// The points DrawElementParts makes of one placing of `description`, counted without placing
// it, so that a folio placing a large definition many times is refused before it is drawn.
double QetElementPoints(const XmlNode& description);

}  // namespace morvane::host
