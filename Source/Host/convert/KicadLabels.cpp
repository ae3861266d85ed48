/*
 * Builds what is drawn for a label with a mark: an outline polygon and the text inside or behind
 * it. Both are worked out in the label's own frame and then turned and moved onto the sheet by one
 * small function. The outline's length and the text's start are derived separately from the same
 * shares of the text size, so a change to one needs the same change to the other.
 */
#include "Host/convert/KicadLabels.h"

#include <numbers>

namespace morvane::host {

namespace {

// Shares of the text's size.
constexpr double kHalfHeight = 0.75;
constexpr double kMargin = 0.3;

// The outline in the label's own frame: x from the connection point along the label, y
// across it.
std::vector<Point> Outline(LabelMark mark, const std::string& shape, double size,
                           double textWidth) {
    // Bidirectional and tri_state labels are pointed at both ends; passive, or a shape not named
    // here, at neither.
    const bool in = shape == "input" || shape == "bidirectional" || shape == "tri_state";
    const bool out = shape == "output" || shape == "bidirectional" || shape == "tri_state";
    if (mark == LabelMark::Hierarchical) {
        // This mark is one text size long and one high, whatever the width of the text, which
        // stands behind it.
        const double h = size / 2;
        if (shape == "input") {
            return {{0, 0}, {h, h}, {size, h}, {size, -h}, {h, -h}};
        }
        if (shape == "output") {
            return {{0, h}, {h, h}, {size, 0}, {h, -h}, {0, -h}};
        }
        if (in) {
            return {{0, 0}, {h, h}, {size, 0}, {h, -h}};
        }
        return {{0, h}, {size, h}, {size, -h}, {0, -h}};
    }
    const double h = size * kHalfHeight;
    const double start = in ? h : 0.0;
    // A global input of size 1 with text 2 wide has start 0.75 and length 0.75 + 2 + 0.6 = 3.35.
    // Its text begins at 1.05 and ends at 3.05, leaving the margin of 0.3 at the far end.
    const double length = start + textWidth + 2 * size * kMargin + (out ? h : 0.0);
    std::vector<Point> outline;
    if (in) {
        outline.insert(outline.end(), {{0, 0}, {h, h}});
    } else {
        outline.push_back({0, h});
    }
    if (out) {
        outline.insert(outline.end(), {{length - h, h}, {length, 0}, {length - h, -h}});
    } else {
        outline.insert(outline.end(), {{length, h}, {length, -h}});
    }
    outline.push_back(in ? Point{h, -h} : Point{0, -h});
    return outline;
}

}  // namespace

double TextWidth(const std::string& text, double size) {
    double width = 0.0;
    for (const char c : text) {
        const bool wide = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        const bool narrow = c == ' ' || c == '.' || c == ',' || c == ':' || c == 'i' || c == 'l' ||
                            c == '|' || c == '!' || c == '\'';
        // An estimate by class of character: "R1" at size 2 comes to 1.9 + 1.9 = 3.8.
        width += size * (wide ? 0.95 : narrow ? 0.45 : 0.8);
    }
    return width;
}

std::vector<Annotation> LabelWithMark(const std::string& text, Point at, Point along, double size,
                                      LabelMark mark, const std::string& shape, bool bold,
                                      bool italic) {
    const double textWidth = TextWidth(text, size);
    // `along` turned a quarter counter-clockwise: (0, 1) gives (-1, 0).
    const Point across{-along.y, along.x};
    const auto place = [&](Point p) {
        return Point{at.x + along.x * p.x + across.x * p.y, at.y + along.y * p.x + across.y * p.y};
    };
    Annotation outline;
    outline.kind = AnnotationKind::Polygon;
    for (const Point& p : Outline(mark, shape, size, textWidth)) {
        outline.points.push_back(place(p));
    }
    const bool in = shape == "input" || shape == "bidirectional" || shape == "tri_state";
    const double start = mark == LabelMark::Hierarchical ? size + size * kMargin
                         : in                            ? size * (kHalfHeight + kMargin)
                                                         : size * kMargin;
    Annotation label;
    label.text = text;
    label.at = place({start, 0});
    label.height = size;
    label.bold = bold;
    label.italic = italic;
    label.valign = VerticalAlign::Centre;
    // Never upside down: a label running left or down is set from its far end.
    const bool backward = along.x < -0.5 || along.y < -0.5;
    // The anchor stays next to the mark in both cases; Right makes the text end there and so run
    // the way the label does.
    label.align = backward ? HorizontalAlign::Right : HorizontalAlign::Left;
    label.angle = std::abs(along.y) > 0.5 ? std::numbers::pi / 2 : 0.0;
    return {outline, label};
}

}  // namespace morvane::host
