#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Engine/PathGeometry.h"
#include "Engine/Point.h"
#include "platform/DrawingObjects.h"
#include "platform/Object.h"

namespace morvane::engine {

enum class ObjectKind { Connector, Line, Other };

// The type code of symbol outlines and other plain polylines.
inline constexpr std::int32_t kOtherType = 1;

std::int32_t TypeCodeOf(ObjectKind kind);

// An object drawn on a sheet: a polyline of at least two distinct vertices with a
// type code, an id given by whoever made it, and a slot for its gap store. Held
// in a Ref: its geometry shares the object's ownership, so a Geometry() held by a
// caller keeps the object alive.
class DrawingObject : public virtual platform::IDrawingObject,
                      public std::enable_shared_from_this<DrawingObject> {
  public:
    // Refuses non-finite coordinates and fewer than two distinct vertices.
    DrawingObject(ObjectKind kind, std::string id, std::span<const Point> vertices);

    const std::string& Id() const { return m_id; }
    ObjectKind Kind() const { return m_kind; }
    const PolylineGeometry& Polyline() const { return m_geometry; }
    Box Range() const { return m_geometry.GetPath().Envelope(); }

    std::int32_t Type() override;
    platform::Ref<platform::Object> GetGeometry() override;
    void GetRange(double& xlo, double& ylo, double& xhi, double& yhi) override;
    platform::Ref<platform::IGeometry> Geometry() override;
    platform::Ref<platform::Object> Gaps() override;
    void SetGaps(const platform::Ref<platform::Object>& store) override;

  protected:
    // This object's own Ref; raises ObjectNotSet when it is not held in one.
    platform::Ref<DrawingObject> Self();

  private:
    ObjectKind m_kind;
    std::string m_id;
    PolylineGeometry m_geometry;
    platform::Ref<platform::Object> m_gaps;
};

// A connector is its own graphic: Graphic() answers this very object.
class Connector final : public DrawingObject, public virtual platform::IConnector {
  public:
    Connector(std::string id, std::span<const Point> vertices);

    platform::Ref<platform::IDrawingObject> Graphic() override;
    // xy holds x at 2i and y at 2i + 1, from 0; flags are one 0 a vertex.
    void GetVertices(std::int32_t& count, std::vector<double>& xy,
                     std::vector<std::int32_t>& flags) override;
};

// A new drawing object of that kind: a Connector for connectors.
platform::Ref<DrawingObject> MakeDrawingObject(ObjectKind kind, std::string id,
                                               std::span<const Point> vertices);

}  // namespace morvane::engine
