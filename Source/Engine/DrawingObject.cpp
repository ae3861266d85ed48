/*
 * Implements drawing objects as light views: the store holds the data, and a view adds a position,
 * a polyline geometry over the stored vertices and shared ownership of the store. Views are made
 * by MakeView inside a Ref, which Self relies on to hand out the object or its geometry. Objects
 * on no sheet take the same path, over a store of their own.
 */
#include "Engine/DrawingObject.h"

#include <memory>
#include <utility>

#include "Engine/EngineError.h"
#include "Engine/ViewMemory.h"

namespace morvane::engine {

std::int32_t TypeCodeOf(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Connector:
            return platform::kConnectorType;
        case ObjectKind::Line:
            return platform::kLineType;
        case ObjectKind::Other:
            return kOtherType;
    }
    RaiseEngineError(EngineError::InvalidArgument, "Unknown kind of drawing object");
}

// The geometry reads through m_store, since the parameter has been moved from by then. This
// depends on m_store being declared before m_geometry.
DrawingObject::DrawingObject(std::shared_ptr<ObjectStore> store, std::uint32_t position,
                             PathIndexSlot* slot)
    : m_store(std::move(store)),
      m_position(position),
      m_geometry(m_store->Vertices(position), slot) {}

// Tells the store that this view is gone. The members are destroyed only after this body, so the
// store is still alive here.
DrawingObject::~DrawingObject() {
    m_store->Forget(m_position, this);
}

std::int32_t DrawingObject::Type() {
    return TypeCodeOf(Kind());
}

platform::Ref<platform::Object> DrawingObject::GetGeometry() {
    return Geometry();
}

void DrawingObject::GetRange(double& xlo, double& ylo, double& xhi, double& yhi) {
    const Box range = Range();
    xlo = range.min_corner().x;
    ylo = range.min_corner().y;
    xhi = range.max_corner().x;
    yhi = range.max_corner().y;
}

platform::Ref<platform::IGeometry> DrawingObject::Geometry() {
    // Shares this object's ownership: the geometry lives inside it.
    return platform::Ref<platform::IGeometry>(Self(), &m_geometry);
}

platform::Ref<platform::Object> DrawingObject::Gaps() {
    return m_store->Gaps(m_position);
}

void DrawingObject::SetGaps(const platform::Ref<platform::Object>& store) {
    m_store->SetGaps(m_position, store);
}

// Fails while the constructor or destructor runs, as no reference holds the object then.
platform::Ref<DrawingObject> DrawingObject::Self() {
    // Straight from the object's own weak reference, without a copy of it to lock: a
    // pointer move asks every crossing object for its geometry.
    try {
        return shared_from_this();
    } catch (const std::bad_weak_ptr&) {
        RaiseEngineError(EngineError::ObjectNotSet,
                         "The drawing object is not held by a reference");
    }
}

platform::Ref<platform::IDrawingObject> Connector::Graphic() {
    return Self();
}

void Connector::GetVertices(std::int32_t& count, std::vector<double>& xy,
                            std::vector<std::int32_t>& flags) {
    // Both vectors are replaced, not appended to: vertices (1, 2) and (3, 4) give xy 1, 2, 3, 4,
    // flags 0, 0 and count 2.
    const std::span<const Point> vertices = Polyline().GetPath().Vertices();
    xy.clear();
    xy.reserve(2 * vertices.size());
    for (const Point& p : vertices) {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    flags.assign(vertices.size(), 0);
    count = static_cast<std::int32_t>(vertices.size());
}

platform::Ref<DrawingObject> MakeView(std::shared_ptr<ObjectStore> store, std::uint32_t position,
                                      PathIndexSlot* slot) {
    // The kind is read before the store is moved into the view.
    if (store->Kind(position) == ObjectKind::Connector) {
        return std::allocate_shared<Connector>(ViewAllocator<Connector>(), std::move(store),
                                               position, slot);
    }
    return std::allocate_shared<DrawingObject>(ViewAllocator<DrawingObject>(), std::move(store),
                                               position, slot);
}

platform::Ref<DrawingObject> MakeDrawingObject(ObjectKind kind, std::string id,
                                               std::span<const Point> vertices) {
    // Called only for its check: an unknown kind is raised before a store is made.
    TypeCodeOf(kind);
    auto store = std::make_shared<ObjectStore>();
    return store->Object(store->Add(kind, id, vertices));
}

platform::Ref<PolylineGeometry> MakePolylineGeometry(std::span<const Point> vertices) {
    // The object's Ref is a temporary, but the geometry shares its ownership, so the object and
    // its store live as long as the returned Ref.
    return std::dynamic_pointer_cast<PolylineGeometry>(
        MakeDrawingObject(ObjectKind::Other, {}, vertices)->Geometry());
}

}  // namespace morvane::engine
