/*
 * Answers a drawing object's and a connector's members from public fields, journalling each call
 * before the field is read or changed.
 */
#include "support/DrawingObjects.h"

namespace morvane::fake {

std::int32_t DrawingObject::Type() {
    Call("Type");
    return type;
}

// Hands out the same object as Geometry(), under another static type and its own journal entry.
platform::Ref<platform::Object> DrawingObject::GetGeometry() {
    Call("GetGeometry");
    return geometry;
}

void DrawingObject::GetRange(double& xlo, double& ylo, double& xhi, double& yhi) {
    Call("GetRange");
    xlo = range.xlo;
    ylo = range.ylo;
    xhi = range.xhi;
    yhi = range.yhi;
}

platform::Ref<platform::IGeometry> DrawingObject::Geometry() {
    Call("Geometry");
    return geometry;
}

platform::Ref<platform::Object> DrawingObject::Gaps() {
    Call("Gaps");
    return gaps;
}

void DrawingObject::SetGaps(const platform::Ref<platform::Object>& store) {
    Call("SetGaps", Arguments(store));
    gaps = store;
}

platform::Ref<platform::IDrawingObject> Connector::Graphic() {
    Call("Graphic");
    return graphic;
}

void Connector::GetVertices(std::int32_t& count, std::vector<double>& xy,
                            std::vector<std::int32_t>& flags) {
    Call("GetVertices");
    // Two doubles make one vertex: {0, 0, 10, 0} gives a count of 2 and flags {0, 0}. An odd last
    // value would be copied into xy but not counted.
    count = static_cast<std::int32_t>(vertices.size() / 2);
    xy = vertices;
    flags.assign(static_cast<std::size_t>(count), 0);
}

std::int32_t Connector::Type() {
    Call("Type");
    return type;
}

}  // namespace morvane::fake
