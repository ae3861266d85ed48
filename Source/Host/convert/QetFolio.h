#pragma once

#include <string>
#include <vector>

#include "Host/convert/QetProject.h"
#include "Host/drawing/Drawing.h"

namespace morvane::host {

// A folio as a drawing, what of it was left out, and notes on what was drawn otherwise
// (the file's name is not in them).
struct QetFolioDrawing {
    Drawing drawing;
    std::vector<std::string> leftOut;
    std::vector<std::string> notes;
};

// Folio `number` (1-based) of `project` in metres, y up, one scene unit being 1/96 inch:
// each conductor a connector, routed as QElectroTech routes it where the file stores no
// path, its id the conductor's own or one made from the elements and terminals it joins;
// the graphics of each element from the project's collection, placed and turned as the
// element is, as other objects (an element whose definition the collection lacks is drawn
// as the box of its terminals, with a note); the folio's shapes and frame likewise. The
// drawing's id is made from the project's title and the folio's title and place, so that
// the folio converted again after an edit keeps its gaps.
QetFolioDrawing ConvertQetFolio(const QetProject& project, int number);

// The points and the copies of elements that converting folio `number` would place, counted
// without placing them, for the import budget of several folios.
struct QetPlacing {
    double points = 0;
    double copies = 0;
};
QetPlacing QetFolioPlacing(const QetProject& project, int number);

}  // namespace morvane::host
