#pragma once

#include <string>
#include <vector>

#include "Host/drawing/Annotation.h"

namespace morvane::host {

// What marks a label's kind: a global label sits in an outline around its text, a
// hierarchical label and a sheet's pin behind a small mark at their connection point.
enum class LabelMark { Global, Hierarchical };

// A label's outline and its text, in millimetres, y up, from its connection point `at` in
// the direction `along` (a unit vector along x or y) that the label runs. `shape` is
// KiCad's: input, output, bidirectional, tri_state or passive.
std::vector<Annotation> LabelWithMark(const std::string& text, Point at, Point along, double size,
                                      LabelMark mark, const std::string& shape, bool bold,
                                      bool italic);

// About how wide `text` is set `size` high, in the painter's font.
double TextWidth(const std::string& text, double size);

}  // namespace morvane::host
