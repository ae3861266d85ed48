#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Geometry.h"
#include "platform/LateBound.h"
#include "support/Fake.h"
#include "support/PlaneGeometry.h"

namespace morvane::fake {

// A fake geometry whose shape is known, so that default answers can be computed.
class Shaped {
  public:
    virtual Polyline Outline() const = 0;

  protected:
    ~Shaped() = default;
};

// A connector's geometry. Answers scripted for another geometry (by identity) win;
// otherwise they are computed from the vertices and the other's outline.
class ConnectorGeometry final : public platform::IConnectorGeometry,
                                public platform::HasXY,
                                public platform::HasMinDistanceFromPoint,
                                public Shaped,
                                public Fake {
  public:
    using ClosestPointFunction = std::function<Vertex(double x, double y)>;
    using PointAlongFunction =
        std::function<Vertex(double x, double y, double distance, platform::Along side)>;

    ConnectorGeometry(std::shared_ptr<Journal> journal, std::string label,
                      std::vector<double> xy = {})
        : Fake(std::move(journal), "ConnectorGeometry", std::move(label)),
          vertices(std::move(xy)) {}

    // x at 2i, y at 2i + 1.
    std::vector<double> vertices;
    // When set, these answer ClosestPoint and PointAlong instead of the vertices.
    ClosestPointFunction closestPoint;
    PointAlongFunction pointAlong;

    // The intersection list answered for `other` (x at 2k, y at 2k + 1).
    void AnswerIntersections(const platform::Ref<platform::Object>& other,
                             std::vector<double> points);
    // The DistanceTo answered for `other`.
    void AnswerDistance(const platform::Ref<platform::Object>& other, double distance);

    void ClosestPoint(double x, double y, double& cx, double& cy, double& further) override;
    void Intersections(const platform::Ref<platform::Object>& other, std::int32_t& count,
                       std::vector<double>& points, std::vector<bool>& flags) override;
    double DistanceTo(const platform::Ref<platform::Object>& other, double& a, double& b) override;
    void PointAlong(double x, double y, double distance, platform::Along side, double& px,
                    double& py) override;
    // The first vertex.
    double X() override;
    double Y() override;
    double MinDistanceFromPoint(double x, double y, double& further) override;

    Polyline Outline() const override { return FromXY(vertices); }

  private:
    std::vector<double> IntersectionsWith(const platform::Ref<platform::Object>& other) const;

    std::map<const platform::Object*, std::vector<double>> m_intersections;
    std::map<const platform::Object*, double> m_distances;
};

class Line final : public platform::ILine,
                   public platform::HasXY,
                   public platform::HasMinDistanceFromPoint,
                   public Shaped,
                   public Fake {
  public:
    Line(std::shared_ptr<Journal> journal, std::string label)
        : Fake(std::move(journal), "Line", std::move(label)) {}

    struct FromPoint {
        double x;
        double y;
        double angle;
        double length;
    };

    // The ends, from SetEnds or worked out from SetFromPoint.
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    // The arguments of SetFromPoint when it set the line last.
    std::optional<FromPoint> fromPoint;

    // Sets the ends without recording a call.
    void Place(double fromX, double fromY, double toX, double toY);

    void SetEnds(double fromX, double fromY, double toX, double toY) override;
    void SetFromPoint(double x, double y, double angle, double length) override;
    // The angle given to SetFromPoint, else the direction from the first end to the second.
    double Angle() override;
    std::int32_t CountIntersections(const platform::Ref<platform::Object>& other) override;
    // The first end.
    double X() override;
    double Y() override;
    double MinDistanceFromPoint(double x, double y, double& further) override;

    Polyline Outline() const override { return {{x1, y1}, {x2, y2}}; }
};

// a and b are its two diameters; its reference position is its center.
class Circle final : public platform::ICircle,
                     public platform::HasXY,
                     public platform::HasMinDistanceFromPoint,
                     public Fake {
  public:
    Circle(std::shared_ptr<Journal> journal, std::string label)
        : Fake(std::move(journal), "Circle", std::move(label)) {}

    double centerX = 0.0;
    double centerY = 0.0;
    double a = 0.0;
    double b = 0.0;
    double rotation = 0.0;

    void SetCenterAndSize(double x, double y, double sizeA, double sizeB, double angle) override;
    void SetCenter(double x, double y) override;
    double X() override;
    double Y() override;
    // From the outline, taking a as the diameter.
    double MinDistanceFromPoint(double x, double y, double& further) override;
};

class Point final : public platform::IPoint,
                    public platform::HasMinDistanceFromPoint,
                    public Shaped,
                    public Fake {
  public:
    Point(std::shared_ptr<Journal> journal, std::string label)
        : Fake(std::move(journal), "Point", std::move(label)) {}

    double x = 0.0;
    double y = 0.0;

    void Set(double toX, double toY) override;
    double X() override;
    double Y() override;
    // Euclidean.
    double DistanceTo(double toX, double toY, double& further) override;
    double MinDistanceFromPoint(double fromX, double fromY, double& further) override;

    Polyline Outline() const override { return {{x, y}}; }
};

// Makes geometries labelled "Line#1", "Circle#1", "Point#1", ... and keeps each.
class GeometryFactory final : public platform::IGeometryFactory, public Fake {
  public:
    GeometryFactory(std::shared_ptr<Journal> journal, std::string label = "GeometryFactory")
        : Fake(std::move(journal), "GeometryFactory", std::move(label)) {}

    // Everything made, in order, and the same by kind.
    std::vector<platform::Ref<platform::Object>> made;
    std::vector<platform::Ref<Line>> lines;
    std::vector<platform::Ref<Circle>> circles;
    std::vector<platform::Ref<Point>> points;

    platform::Ref<platform::ILine> CreateLine() override;
    platform::Ref<platform::ICircle> CreateCircle() override;
    platform::Ref<platform::IPoint> CreatePoint() override;
};

}  // namespace morvane::fake
