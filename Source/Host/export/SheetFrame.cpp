/*
 * Builds the border and title block of a sheet as plain annotations in model metres, y up, on one
 * layer of their own. Two nested boxes form a band whose zones are numbered across and lettered
 * down. The title block then grows upwards from the inner border's lower right corner, row by row,
 * with a running height that each row moves on. Texts too wide for their cell are shrunk, not
 * wrapped.
 */
#include "Host/export/SheetFrame.h"

#include <cmath>
#include <string>

#include "Host/export/TextBlock.h"

namespace morvane::host {

namespace {

constexpr double kMillimetre = 1e-3;
constexpr double kMargin = 10 * kMillimetre;
constexpr double kBand = 2 * kMillimetre;
constexpr double kZone = 50 * kMillimetre;
constexpr double kBlockWidth = 110 * kMillimetre;
constexpr double kRow = 5 * kMillimetre;
constexpr double kTitleRow = 8 * kMillimetre;
constexpr double kCommentRow = 4 * kMillimetre;
constexpr double kSmallText = 1.3 * kMillimetre;
constexpr double kText = 1.5 * kMillimetre;
constexpr double kTitleText = 2.5 * kMillimetre;
constexpr const char* kLayer = "worksheet";

// The corners run counter-clockwise from the lower left. The first is not repeated, as the kind is
// a polygon.
Annotation Box(double left, double bottom, double right, double top) {
    Annotation box;
    box.kind = AnnotationKind::Polygon;
    box.points = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    box.layer = kLayer;
    return box;
}

Annotation Stroke(Point from, Point to) {
    Annotation line;
    line.kind = AnnotationKind::Polyline;
    line.points = {from, to};
    line.layer = kLayer;
    return line;
}

Annotation Text(std::string text, Point at, double height,
                HorizontalAlign align = HorizontalAlign::Left, bool bold = false) {
    Annotation label;
    label.text = std::move(text);
    label.at = at;
    label.height = height;
    label.align = align;
    // Centred vertically, so callers pass the middle of a row or of the band, not a baseline.
    label.valign = VerticalAlign::Centre;
    label.bold = bold;
    label.layer = kLayer;
    return label;
}

// A block text made smaller where it would run past the `width` of its cell, as a long title
// does at its full size.
Annotation Fitted(Annotation text, double width) {
    const double wide = TextBlock(text).ModelBox(text).width();
    if (wide > width && wide > 0.0) {
        // Takes the text's width to grow in step with its height, so one scaling is enough: a
        // title 216 mm wide at 2.5 mm in a line of 108 mm comes down to 1.25 mm.
        text.height *= width / wide;
    }
    return text;
}

// Ticks and names of the zones along one side of the band, from `from` in steps along
// `along`; `across` points into the band from the outer border.
void Zones(std::vector<Annotation>& frame, Point from, Point along, Point across, double length,
           bool letters) {
    // The last zone may be shorter: 277 mm gives six, the last from 250 to 277 mm with its name at
    // 263.5. The 1e-9 keeps a rounding error at an exact multiple, such as 400 mm, from adding a
    // ninth, empty zone.
    const int count = std::max(1, static_cast<int>(std::ceil(length / kZone - 1e-9)));
    for (int i = 0; i < count; ++i) {
        const double start = i * kZone;
        const double end = std::min(length, start + kZone);
        const double middle = (start + end) / 2;
        const Point centre{from.x + along.x * middle + across.x * kBand / 2,
                           from.y + along.y * middle + across.y * kBand / 2};
        // Letters start again at A after Z, while numbers run on from 1.
        frame.push_back(
            Text(letters ? std::string(1, static_cast<char>('A' + i % 26)) : std::to_string(i + 1),
                 centre, kSmallText, HorizontalAlign::Centre));
        // The first zone starts at the border itself, so it needs no tick.
        if (i > 0) {
            const Point tick{from.x + along.x * start, from.y + along.y * start};
            frame.push_back(Stroke(tick, {tick.x + across.x * kBand, tick.y + across.y * kBand}));
        }
    }
}

}  // namespace

std::vector<Annotation> SheetFrame(const Sheet& sheet) {
    std::vector<Annotation> frame;
    const double left = sheet.corner.x + kMargin;
    const double bottom = sheet.corner.y + kMargin;
    const double right = sheet.corner.x + sheet.width - kMargin;
    const double top = sheet.corner.y + sheet.height - kMargin;
    // Without more than 24 mm each way, two margins and two bands, the inner box would have no
    // area, so the frame is left empty.
    if (right - left <= 2 * kBand || top - bottom <= 2 * kBand) {
        return frame;
    }
    frame.push_back(Box(left, bottom, right, top));
    frame.push_back(Box(left + kBand, bottom + kBand, right - kBand, top - kBand));
    const double width = right - left;
    const double height = top - bottom;
    // Each side starts from the lower or left edge of its band, so that `across` can point up or
    // right and still stay inside the band, at the top and right as well.
    Zones(frame, {left, top - kBand}, {1, 0}, {0, 1}, width, false);
    Zones(frame, {left, bottom}, {1, 0}, {0, 1}, width, false);
    Zones(frame, {left, top}, {0, -1}, {1, 0}, height, true);
    Zones(frame, {right - kBand, top}, {0, -1}, {1, 0}, height, true);

    // The title block, from the inner border's lower right corner up.
    const double r = right - kBand;
    // On a narrow sheet the block stops at the inner border instead of running over it.
    const double l = std::max(left + kBand, r - kBlockWidth);
    double y = bottom + kBand;
    // Adds a row on top of the block: draws its upper rule, moves `y` up and returns the row's
    // middle for its text. The order of the calls is therefore the order of the rows from the
    // bottom.
    const auto row = [&](double rowHeight) {
        frame.push_back(Stroke({l, y + rowHeight}, {r, y + rowHeight}));
        const double middle = y + rowHeight / 2;
        y += rowHeight;
        return middle;
    };
    const double pad = kMillimetre;
    const double third = (r - l) / 3;
    const double facts = row(kRow);
    const double cell = third - 2 * pad;
    const double line = r - l - 2 * pad;
    frame.push_back(Fitted(Text("Size: " + sheet.paper, {l + pad, facts}, kText), cell));
    frame.push_back(Fitted(Text("Date: " + sheet.date, {l + third + pad, facts}, kText), cell));
    frame.push_back(
        Fitted(Text("Rev: " + sheet.revision, {l + 2 * third + pad, facts}, kText), cell));
    frame.push_back(Stroke({l + third, facts - kRow / 2}, {l + third, facts + kRow / 2}));
    frame.push_back(Stroke({l + 2 * third, facts - kRow / 2}, {l + 2 * third, facts + kRow / 2}));
    const double title = row(kTitleRow);
    frame.push_back(Fitted(
        Text("Title: " + sheet.title, {l + pad, title}, kTitleText, HorizontalAlign::Left, true),
        line));
    const double company = row(kRow);
    frame.push_back(Fitted(Text(sheet.company, {l + pad, company}, kText), line));
    // Taken from the last to the first because rows stack upwards, so the comments read downwards
    // in their own order. An empty one takes no row.
    for (auto comment = sheet.comments.rbegin(); comment != sheet.comments.rend(); ++comment) {
        if (!comment->empty()) {
            frame.push_back(Fitted(Text(*comment, {l + pad, row(kCommentRow)}, kText), line));
        }
    }
    // Drawn last, when `y` has reached the top of the block. The inner border serves as its right
    // and lower edges.
    frame.push_back(Stroke({l, bottom + kBand}, {l, y}));
    return frame;
}

}  // namespace morvane::host
