#pragma once

#include <morvane/platform/Point.h>

#include <string>
#include <utility>
#include <vector>

// Plane arithmetic for the example's engine: points and straight segments, nothing more.
namespace embed {

using XY = morvane::platform::Point;

using Segment = std::pair<XY, XY>;

double Distance(XY a, XY b);

// Where along the segment (0 at its start, 1 at its end) the point of it closest to p lies.
double ClosestParameter(XY p, const Segment& segment);
XY At(const Segment& segment, double t);

// Every point the two segments have in common, ordered along `first`: none, the one
// crossing, or the two ends of a collinear overlap.
std::vector<XY> Meetings(const Segment& first, const Segment& second);

// 0.0 exactly when the segments meet.
double SegmentDistance(const Segment& first, const Segment& second);

// Shortest text that reads back to the same number, and "(x, y)" for a point.
std::string Text(double value);
std::string Text(XY point);

}  // namespace embed
