/*
 * Checks what MakeDrawingObject builds for the connector, line and other kinds from one shared
 * vertex list: the type code reported, the interfaces answered, the range, and the geometry handed
 * out. Some questions go through the typed interfaces and some through the late-bound helpers, and
 * both routes have to reach the same object. The last two tests are about ownership: a geometry
 * keeps its object alive, and an object gives back the very store it was handed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/DrawingObject.h"
#include "platform/LateBound.h"
#include "platform/Reference.h"

namespace morvane::engine {
namespace {

using platform::Ref;

// Two legs of lengths 3 and 4 meeting at a right angle, so the range runs from (0, 0) to (3, 4).
const std::vector<Point> kVertices{{0, 0}, {3, 0}, {3, 4}};

TEST(ConnectorObject, IsItsOwnGraphicWithTheConnectorType) {
    const Ref<DrawingObject> object = MakeDrawingObject(ObjectKind::Connector, "W1", kVertices);
    const Ref<platform::IConnector> connector = platform::As<platform::IConnector>(object);
    EXPECT_TRUE(platform::SameObject(connector->Graphic(), object));
    EXPECT_EQ(platform::late::Type(object), platform::kConnectorType);
    EXPECT_EQ(object->Id(), "W1");
}

TEST(ConnectorObject, GivesItsVerticesFromIndexZero) {
    const Ref<platform::IConnector> connector = platform::As<platform::IConnector>(
        MakeDrawingObject(ObjectKind::Connector, "W1", kVertices));
    std::int32_t count = 0;
    // Starts with a stale element, so an implementation that appended would give seven numbers
    // instead of six.
    std::vector<double> xy{99.0};
    std::vector<std::int32_t> flags;
    connector->GetVertices(count, xy, flags);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(xy, (std::vector<double>{0, 0, 3, 0, 3, 4}));
    EXPECT_EQ(flags.size(), 3u);
}

TEST(DrawingObjects, TypeCodesRangeAndGeometry) {
    const Ref<DrawingObject> line = MakeDrawingObject(ObjectKind::Line, "L1", kVertices);
    const Ref<DrawingObject> other = MakeDrawingObject(ObjectKind::Other, "S1", kVertices);
    EXPECT_EQ(line->Type(), platform::kLineType);
    EXPECT_EQ(other->Type(), kOtherType);
    // A line made from the same vertices must not pass as a connector; the kind decides this, not
    // the shape.
    EXPECT_FALSE(std::dynamic_pointer_cast<platform::IConnector>(line));

    double xlo = 0, ylo = 0, xhi = 0, yhi = 0;
    line->GetRange(xlo, ylo, xhi, yhi);
    EXPECT_EQ((std::vector<double>{xlo, ylo, xhi, yhi}), (std::vector<double>{0, 0, 3, 4}));

    const Ref<platform::Object> geometry = platform::late::GetGeometry(line);
    EXPECT_TRUE(platform::SameObject(geometry, line->Geometry()));
    EXPECT_TRUE(platform::As<platform::IConnectorGeometry>(geometry));
    EXPECT_EQ(platform::late::X(geometry), 0.0);
    double further = 0.0;
    // (3, 2) lies inside the second leg, from (3, 0) to (3, 4), so the distance must be exactly 0.
    EXPECT_EQ(platform::late::MinDistanceFromPoint(geometry, 3, 2, further), 0.0);
}

TEST(DrawingObjects, AHeldGeometryKeepsItsObjectAlive) {
    Ref<DrawingObject> object = MakeDrawingObject(ObjectKind::Connector, "W1", kVertices);
    const std::weak_ptr<DrawingObject> watch = object;
    const Ref<platform::IGeometry> geometry = object->Geometry();
    // Drops the test's only strong reference. From here on just the geometry can keep the object
    // from expiring.
    object.reset();
    EXPECT_FALSE(watch.expired());
    double further = 0.0;
    EXPECT_EQ(platform::late::MinDistanceFromPoint(geometry, 3, 4, further), 0.0);
}

TEST(DrawingObjects, KeepTheGapStoreTheyAreGiven) {
    const Ref<DrawingObject> object = MakeDrawingObject(ObjectKind::Connector, "W1", kVertices);
    EXPECT_FALSE(object->Gaps());
    // A line object merely stands in as something with an identity; the check compares objects,
    // not their contents.
    const Ref<platform::Object> store = MakeDrawingObject(ObjectKind::Line, "store", kVertices);
    object->SetGaps(store);
    EXPECT_TRUE(platform::SameObject(object->Gaps(), store));
}

}  // namespace
}  // namespace morvane::engine
