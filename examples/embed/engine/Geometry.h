#pragma once

#include <morvane/platform/Geometry.h>
#include <morvane/platform/LateBound.h>

#include <string>
#include <vector>

#include "engine/Plane.h"

// The example engine's geometries: what the command asks of a connector, of the lines
// that cross it, and of the points and circles it draws its preview with.
namespace embed {

namespace platform = morvane::platform;
using platform::Object;
using platform::Ref;

// A geometry made of straight segments, so that any two of them can be met.
class Segmented {
  public:
    virtual std::vector<Segment> Segments() const = 0;

  protected:
    ~Segmented() = default;
};

// A geometry that the dynamic display can show: one line of text for the example.
class Describable {
  public:
    virtual std::string Describe() const = 0;

  protected:
    ~Describable() = default;
};

// The segments of another geometry; std::invalid_argument for one that has none.
std::vector<Segment> SegmentsOf(const Ref<Object>& geometry);

class PointGeometry final : public platform::IPoint, public Describable {
  public:
    void Set(double x, double y) override { m_at = {x, y}; }
    double X() override { return m_at.x; }
    double Y() override { return m_at.y; }
    double DistanceTo(double x, double y, double& further) override;
    std::string Describe() const override;

  private:
    XY m_at{0.0, 0.0};
};

class LineGeometry final : public platform::ILine,
                           public platform::HasMinDistanceFromPoint,
                           public Segmented,
                           public Describable {
  public:
    LineGeometry() = default;
    LineGeometry(XY from, XY to) : m_from(from), m_to(to) {}

    void SetEnds(double x1, double y1, double x2, double y2) override;
    void SetFromPoint(double x, double y, double angle, double length) override;
    double Angle() override;
    std::int32_t CountIntersections(const Ref<Object>& other) override;
    double MinDistanceFromPoint(double x, double y, double& further) override;
    std::vector<Segment> Segments() const override { return {{m_from, m_to}}; }
    std::string Describe() const override;

  private:
    XY m_from{0.0, 0.0};
    XY m_to{0.0, 0.0};
};

class CircleGeometry final : public platform::ICircle, public Describable {
  public:
    void SetCenterAndSize(double x, double y, double a, double b, double rotation) override;
    void SetCenter(double x, double y) override { m_center = {x, y}; }
    std::string Describe() const override;

  private:
    XY m_center{0.0, 0.0};
    double m_diameterA = 0.0;
    double m_diameterB = 0.0;
};

// A connector's polyline.
class PathGeometry final : public platform::IConnectorGeometry,
                           public platform::HasMinDistanceFromPoint,
                           public Segmented {
  public:
    explicit PathGeometry(std::vector<XY> vertices) : m_vertices(std::move(vertices)) {}

    const std::vector<XY>& Vertices() const { return m_vertices; }

    void ClosestPoint(double x, double y, double& cx, double& cy, double& further) override;
    void Intersections(const Ref<Object>& other, std::int32_t& count, std::vector<double>& points,
                       std::vector<bool>& flags) override;
    double DistanceTo(const Ref<Object>& other, double& a, double& b) override;
    void PointAlong(double x, double y, double distance, platform::Along side, double& px,
                    double& py) override;
    double MinDistanceFromPoint(double x, double y, double& further) override;
    std::vector<Segment> Segments() const override;

  private:
    // The segment nearest (x, y) and the parameter of the nearest point on it.
    std::pair<std::size_t, double> Locate(XY p) const;

    std::vector<XY> m_vertices;
};

class GeometryFactory final : public platform::IGeometryFactory {
  public:
    Ref<platform::ILine> CreateLine() override { return std::make_shared<LineGeometry>(); }
    Ref<platform::ICircle> CreateCircle() override { return std::make_shared<CircleGeometry>(); }
    Ref<platform::IPoint> CreatePoint() override { return std::make_shared<PointGeometry>(); }
};

}  // namespace embed
