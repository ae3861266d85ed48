#pragma once

#include <boost/container/small_vector.hpp>
#include <cstdint>
#include <span>
#include <vector>

#include "Engine/EngineGeometry.h"
#include "Engine/Path.h"
#include "platform/Geometry.h"

namespace morvane::engine {

// The connector-geometry members over a path, shared by polylines and lines.
// Every `other` may be any geometry of this engine (path, line, circle, point).
// X and Y answer the first vertex.
class PathGeometry : public EngineGeometry, public virtual platform::IConnectorGeometry {
  public:
    virtual const engine::Path& GetPath() const = 0;

    // `further` receives the distance from (x, y) to (cx, cy).
    void ClosestPoint(double x, double y, double& cx, double& cy, double& further) override;
    // flags[k] is true where point k is an end of a shared stretch.
    void Intersections(const platform::Ref<platform::Object>& other, std::int32_t& count,
                       std::vector<double>& points, std::vector<bool>& flags) override;
    // (a, b) receive a point of this geometry nearest to `other`.
    double DistanceTo(const platform::Ref<platform::Object>& other, double& a, double& b) override;
    void PointAlong(double x, double y, double distance, platform::Along side, double& px,
                    double& py) override;

    double X() override;
    double Y() override;
    // `further` receives the same distance.
    double MinDistanceFromPoint(double x, double y, double& further) override;

    GeometryView View() const override { return &GetPath(); }

  protected:
    // The path's vertices changed: what was found with them is let go.
    void Forget() { m_kept = false; }

  private:
    // Whether `other` is the path DistanceTo last met, vertex for vertex, bit for bit.
    bool Kept(const GeometryView& other) const;

    // Where DistanceTo last found a path to meet this one, beside that path's vertices:
    // the scan asks for the crossings of the same object next, which are then worked
    // out from these, not from a second walk over the pairs of segments.
    PathPieces m_met;
    boost::container::small_vector<Point, 4> m_metVertices;
    bool m_kept = false;
};

// The geometry of a drawing object: a polyline over the vertices its sheet keeps.
class PolylineGeometry final : public PathGeometry {
  public:
    // The vertices (checked by their owner) and the slot must outlive the geometry.
    PolylineGeometry(std::span<const Point> vertices, PathIndexSlot* slot);

    const engine::Path& GetPath() const override { return m_path; }
    Shape Snapshot() const override;

  private:
    engine::Path m_path;
};

}  // namespace morvane::engine
