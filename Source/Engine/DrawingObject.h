#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Engine/ObjectStore.h"
#include "Engine/PathGeometry.h"
#include "Engine/Point.h"
#include "platform/DrawingObjects.h"
#include "platform/Object.h"

namespace morvane::engine {

// The type code of symbol outlines and other plain polylines.
inline constexpr std::int32_t kOtherType = 1;

std::int32_t TypeCodeOf(ObjectKind kind);

// An object drawn on a sheet: a polyline of at least two distinct vertices with a
// type code, an id given by whoever made it, and a slot for its gap store. It is a
// view over its sheet's store, which it keeps alive, made when asked for and held
// in a Ref: its geometry shares the object's ownership, so a Geometry() held by a
// caller keeps the object alive.
class DrawingObject : public virtual platform::IDrawingObject,
                      public std::enable_shared_from_this<DrawingObject> {
  public:
    DrawingObject(std::shared_ptr<ObjectStore> store, std::uint32_t position, PathIndexSlot* slot);
    ~DrawingObject() override;
    DrawingObject(const DrawingObject&) = delete;
    DrawingObject& operator=(const DrawingObject&) = delete;

    // A copy: the view that answers may be let go first.
    std::string Id() const { return std::string(m_store->Id(m_position)); }
    ObjectKind Kind() const { return m_store->Kind(m_position); }
    // Its place on its sheet, from 0 in the order added.
    std::uint32_t Position() const { return m_position; }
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
    std::shared_ptr<ObjectStore> m_store;
    std::uint32_t m_position;
    PolylineGeometry m_geometry;
};

// A connector is its own graphic: Graphic() answers this very object.
class Connector final : public DrawingObject, public virtual platform::IConnector {
  public:
    using DrawingObject::DrawingObject;

    platform::Ref<platform::IDrawingObject> Graphic() override;
    // xy holds x at 2i and y at 2i + 1, from 0; flags are one 0 a vertex.
    void GetVertices(std::int32_t& count, std::vector<double>& xy,
                     std::vector<std::int32_t>& flags) override;
};

// The view of the object at `position` of `store`: a Connector for connectors.
platform::Ref<DrawingObject> MakeView(std::shared_ptr<ObjectStore> store, std::uint32_t position,
                                      PathIndexSlot* slot);

// A new drawing object of that kind, on no sheet. Refuses non-finite coordinates and
// fewer than two distinct vertices.
platform::Ref<DrawingObject> MakeDrawingObject(ObjectKind kind, std::string id,
                                               std::span<const Point> vertices);

// A polyline geometry on no sheet, over a copy of the vertices (checked as above).
platform::Ref<PolylineGeometry> MakePolylineGeometry(std::span<const Point> vertices);

}  // namespace morvane::engine
