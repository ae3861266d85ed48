/*
 * Gives the geometry fakes real answers: lines and connectors compute crossings, distances and
 * projections from their outlines, while circles and points use plain formulas. A connector
 * geometry can also be scripted, by object or through a callback, and a script wins over the
 * computation. Interface calls are journalled before they do their work, and the factory records
 * each geometry it makes so that a test can find it later.
 */
#include "support/Geometry.h"

#include <cmath>

namespace morvane::fake {

namespace {

// Scripted answers are keyed by address: two geometries of the same shape are scripted separately,
// and an empty reference is a key of its own.
const platform::Object* Identity(const platform::Ref<platform::Object>& object) {
    return object.get();
}

// Null both for an empty reference and for an object without an outline, so callers need just one
// check.
const Shaped* ShapeOf(const platform::Ref<platform::Object>& object) {
    return dynamic_cast<const Shaped*>(object.get());
}

}  // namespace

// A second script for the same object replaces the first. An empty list is a script too: it means
// no crossing, even where the outlines do cross.
void ConnectorGeometry::AnswerIntersections(const platform::Ref<platform::Object>& other,
                                            std::vector<double> points) {
    m_intersections[Identity(other)] = std::move(points);
}

void ConnectorGeometry::AnswerDistance(const platform::Ref<platform::Object>& other,
                                       double distance) {
    m_distances[Identity(other)] = distance;
}

// Tries the script, then the two outlines, then answers no points. It makes no journal entry, so
// DistanceTo can use it without appearing to have called Intersections.
std::vector<double> ConnectorGeometry::IntersectionsWith(
    const platform::Ref<platform::Object>& other) const {
    if (auto scripted = m_intersections.find(Identity(other)); scripted != m_intersections.end()) {
        return scripted->second;
    }
    if (const Shaped* shape = ShapeOf(other)) {
        return ToXY(Crossings(Outline(), shape->Outline()));
    }
    return {};
}

void ConnectorGeometry::ClosestPoint(double x, double y, double& cx, double& cy, double& further) {
    Call("ClosestPoint", Arguments(x, y));
    // With neither a callback nor vertices, the point asked about comes back unchanged.
    Vertex closest{x, y};
    if (closestPoint) {
        closest = closestPoint(x, y);
    } else if (!vertices.empty()) {
        closest = Project(Outline(), {x, y}).point;
    }
    cx = closest.x;
    cy = closest.y;
    further = 0.0;
}

void ConnectorGeometry::Intersections(const platform::Ref<platform::Object>& other,
                                      std::int32_t& count, std::vector<double>& points,
                                      std::vector<bool>& flags) {
    Call("Intersections", Arguments(other));
    points = IntersectionsWith(other);
    // The points are flat x, y pairs: {1, 0, 3, 0} makes a count of 2 and two false flags.
    count = static_cast<std::int32_t>(points.size() / 2);
    flags.assign(static_cast<std::size_t>(count), false);
}

double ConnectorGeometry::DistanceTo(const platform::Ref<platform::Object>& other, double& a,
                                     double& b) {
    Call("DistanceTo", Arguments(other));
    a = 0.0;
    b = 0.0;
    // The order matters: a scripted distance beats everything, and any crossing, scripted or
    // computed, means 0. With {5, 0} scripted as the crossing and no distance scripted, the answer
    // is 0 however far apart the outlines lie.
    if (auto scripted = m_distances.find(Identity(other)); scripted != m_distances.end()) {
        return scripted->second;
    }
    if (!IntersectionsWith(other).empty()) {
        return 0.0;
    }
    if (const Shaped* shape = ShapeOf(other)) {
        return Distance(Outline(), shape->Outline());
    }
    // Nothing is known of the other object's shape; a value above 0 keeps it from reading as
    // touching.
    return 1.0;
}

void ConnectorGeometry::PointAlong(double x, double y, double distance, platform::Along side,
                                   double& px, double& py) {
    Call("PointAlong", Arguments(x, y, distance, side));
    // The callback, when set, replaces the walk along the outline altogether.
    Vertex found = pointAlong
                       ? pointAlong(x, y, distance, side)
                       : WalkAlong(Outline(), {x, y}, distance, side == platform::Along::TowardEnd);
    px = found.x;
    py = found.y;
}

double ConnectorGeometry::MinDistanceFromPoint(double x, double y, double& further) {
    Call("MinDistanceFromPoint", Arguments(x, y));
    further = 0.0;
    return vertices.empty() ? 0.0 : Project(Outline(), {x, y}).distance;
}

double ConnectorGeometry::X() {
    Call("X");
    return vertices.empty() ? 0.0 : vertices[0];
}

double ConnectorGeometry::Y() {
    Call("Y");
    return vertices.size() < 2 ? 0.0 : vertices[1];
}

// Moves the ends without a journal entry and forgets any earlier fromPoint, so that Angle() does
// not answer with the angle of a former position.
void Line::Place(double fromX, double fromY, double toX, double toY) {
    x1 = fromX;
    y1 = fromY;
    x2 = toX;
    y2 = toY;
    fromPoint.reset();
}

void Line::SetEnds(double fromX, double fromY, double toX, double toY) {
    Call("SetEnds", Arguments(fromX, fromY, toX, toY));
    Place(fromX, fromY, toX, toY);
}

void Line::SetFromPoint(double x, double y, double angle, double length) {
    Call("SetFromPoint", Arguments(x, y, angle, length));
    Place(x, y, x + length * std::cos(angle), y + length * std::sin(angle));
    // Must follow Place, which clears fromPoint.
    fromPoint = FromPoint{x, y, angle, length};
}

double Line::Angle() {
    Call("Angle");
    // The angle comes back as it was given, where atan2 would fold it into -pi to pi: after an
    // angle of 4.0 and a length of 1 it would answer about -2.28. It would also lose the angle of
    // a line of length 0.
    return fromPoint ? fromPoint->angle : std::atan2(y2 - y1, x2 - x1);
}

std::int32_t Line::CountIntersections(const platform::Ref<platform::Object>& other) {
    Call("CountIntersections", Arguments(other));
    const Shaped* shape = ShapeOf(other);
    // Counts whole points, so nothing is halved here. Scripts held by a connector geometry are not
    // consulted.
    return shape == nullptr
               ? 0
               : static_cast<std::int32_t>(Crossings(Outline(), shape->Outline()).size());
}

double Line::X() {
    Call("X");
    return x1;
}

double Line::Y() {
    Call("Y");
    return y1;
}

double Line::MinDistanceFromPoint(double x, double y, double& further) {
    Call("MinDistanceFromPoint", Arguments(x, y));
    further = 0.0;
    return Project(Outline(), {x, y}).distance;
}

void Circle::SetCenterAndSize(double x, double y, double sizeA, double sizeB, double angle) {
    Call("SetCenterAndSize", Arguments(x, y, sizeA, sizeB, angle));
    centerX = x;
    centerY = y;
    a = sizeA;
    b = sizeB;
    rotation = angle;
}

// Moves the circle only; a, b and rotation stay as they were.
void Circle::SetCenter(double x, double y) {
    Call("SetCenter", Arguments(x, y));
    centerX = x;
    centerY = y;
}

double Circle::X() {
    Call("X");
    return centerX;
}

double Circle::Y() {
    Call("Y");
    return centerY;
}

double Circle::MinDistanceFromPoint(double x, double y, double& further) {
    Call("MinDistanceFromPoint", Arguments(x, y));
    further = 0.0;
    // Takes half of a as the radius and measures to the rim, from inside as well as outside: with
    // a = 2 around the origin, (3, 0) gives 2 and the centre gives 1.
    return std::abs(std::hypot(x - centerX, y - centerY) - a / 2);
}

void Point::Set(double toX, double toY) {
    Call("Set", Arguments(toX, toY));
    x = toX;
    y = toY;
}

double Point::X() {
    Call("X");
    return x;
}

double Point::Y() {
    Call("Y");
    return y;
}

double Point::DistanceTo(double toX, double toY, double& further) {
    Call("DistanceTo", Arguments(toX, toY));
    further = 0.0;
    return std::hypot(toX - x, toY - y);
}

double Point::MinDistanceFromPoint(double fromX, double fromY, double& further) {
    Call("MinDistanceFromPoint", Arguments(fromX, fromY));
    further = 0.0;
    return std::hypot(fromX - x, fromY - y);
}

// Call comes first, so a failure rule on CreateLine raises before a label is drawn or a list
// grows. The new line goes into two lists: lines holds this kind alone, while made keeps the order
// of creation across lines, circles and points.
platform::Ref<platform::ILine> GeometryFactory::CreateLine() {
    Call("CreateLine");
    auto line = std::make_shared<Line>(SharedJournal(), GetJournal().NewLabel("Line"));
    lines.push_back(line);
    made.push_back(line);
    return line;
}

platform::Ref<platform::ICircle> GeometryFactory::CreateCircle() {
    Call("CreateCircle");
    auto circle = std::make_shared<Circle>(SharedJournal(), GetJournal().NewLabel("Circle"));
    circles.push_back(circle);
    made.push_back(circle);
    return circle;
}

platform::Ref<platform::IPoint> GeometryFactory::CreatePoint() {
    Call("CreatePoint");
    auto point = std::make_shared<Point>(SharedJournal(), GetJournal().NewLabel("Point"));
    points.push_back(point);
    made.push_back(point);
    return point;
}

}  // namespace morvane::fake
