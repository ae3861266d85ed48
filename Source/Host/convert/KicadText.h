#pragma once

#include <string>

#include "Host/drawing/Annotation.h"

namespace morvane::host {

// How a KiCad text is set: its (effects ...), in millimetres.
struct KicadEffects {
    double size = 1.27;
    bool bold = false;
    bool italic = false;
    bool hidden = false;
    HorizontalAlign align = HorizontalAlign::Centre;
    VerticalAlign valign = VerticalAlign::Centre;
};

// The linear part of a symbol's placement on the sheet, both frames y up: a symbol's own
// x and y axes as they land on the sheet.
struct SymbolAxes {
    Point x{1, 0};
    Point y{0, 1};
};

// A text as KiCad shows it, in millimetres, y up. A symbol's field or body text at `at`
// (where it lands on the sheet) is turned with its symbol, but drawn only horizontal or
// reading upward and never mirrored: its justification becomes the side of its turned box
// that `at` lies on.
Annotation SymbolText(const std::string& text, Point at, double degrees,
                      const KicadEffects& effects, const SymbolAxes& axes);

// A text placed on the sheet itself (a note, a label, a sheet's field): KiCad never draws it
// upside down, and the file's justification is already the one shown, so a half turn is
// read as none.
Annotation SheetText(const std::string& text, Point at, double degrees,
                     const KicadEffects& effects);

}  // namespace morvane::host
