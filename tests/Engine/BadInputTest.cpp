/*
 * Feeds the engine's geometry and drawing objects input they must refuse, and checks that each
 * refusal is an AutomationError with the expected number, the engine as its source and a
 * description. One parameterized test does the checking; the table below supplies the calls. Each
 * call is held in a lambda, so it runs inside the test's try block and not while the table is
 * built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Engine/CircleGeometry.h"
#include "Engine/DrawingObject.h"
#include "Engine/EngineError.h"
#include "Engine/LineGeometry.h"
#include "Engine/PointGeometry.h"
#include "platform/AutomationError.h"

namespace morvane::engine {
namespace {

// NaN and infinity are both used, since a check that catches one can miss the other: NaN fails
// every ordered comparison, while infinity compares like a very large number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One row of the table: the test's name, the call that must be refused, and the error number
// expected.
struct Refusal {
    std::string name;
    std::function<void()> call;
    EngineError number;
};

class Refusals : public testing::TestWithParam<Refusal> {};

// Reaching FAIL means the call returned normally. An exception of another type is not caught here,
// so the test framework reports it as a failure.
TEST_P(Refusals, RaiseAClearEngineError) {
    try {
        GetParam().call();
        FAIL() << "accepted";
    } catch (const platform::AutomationError& error) {
        EXPECT_EQ(error.Source(), kEngineSource);
        EXPECT_EQ(error.Number(), static_cast<std::int32_t>(GetParam().number));
        EXPECT_FALSE(error.Description().empty());
    }
}

const std::vector<Point> kPath{{0, 0}, {1, 0}};

// Gives each case a fresh polyline along the x axis from 0 to 1. It is valid, so a refusal comes
// from the argument passed to it.
std::shared_ptr<PolylineGeometry> Path() {
    return MakePolylineGeometry(kPath);
}

// The name becomes part of the test's name, so a new row needs one that is unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    BadInput, Refusals,
    testing::Values(
        Refusal{"NonFiniteVertex",
                [] {
                    // One bad coordinate among otherwise good vertices is enough for a refusal.
                    MakeDrawingObject(ObjectKind::Connector, "W",
                                      std::vector<Point>{{0, 0}, {kNaN, 1}});
                },
                EngineError::InvalidArgument},
        Refusal{"OneVertex",
                [] {
                    MakeDrawingObject(ObjectKind::Connector, "W", std::vector<Point>{{0, 0}});
                },
                EngineError::InvalidArgument},
        Refusal{"OneDistinctVertex",
                [] {
                    // Three vertices, but all at (2, 2): counting the entries would accept them,
                    // so the distinct positions have to be counted.
                    MakeDrawingObject(ObjectKind::Line, "L",
                                      std::vector<Point>{{2, 2}, {2, 2}, {2, 2}});
                },
                EngineError::InvalidArgument},
        Refusal{"InfiniteLineEnd", [] { LineGeometry().SetEnds(0, 0, kInf, 0); },
                EngineError::InvalidArgument},
        Refusal{"NonFiniteLength", [] { LineGeometry().SetFromPoint(0, 0, 1, kNaN); },
                EngineError::InvalidArgument},
        Refusal{"NegativeDiameter", [] { CircleGeometry().SetCenterAndSize(0, 0, -1, -1, 0); },
                EngineError::InvalidArgument},
        Refusal{"OneZeroDiameter", [] { CircleGeometry().SetCenterAndSize(0, 0, 1, 0, 0); },
                EngineError::InvalidArgument},
        Refusal{"EllipseDistance",
                [] {
                    CircleGeometry ellipse;
                    // Diameters 2 and 1 make a valid ellipse, so the set-up must succeed and only
                    // the distance is refused. An InvalidArgument raised here would fail the case,
                    // which expects NotSupported.
                    ellipse.SetCenterAndSize(0, 0, 2, 1, 0);
                    double further = 0.0;
                    ellipse.MinDistanceFromPoint(5, 5, further);
                },
                EngineError::NotSupported},
        Refusal{"NonFinitePoint", [] { PointGeometry().Set(kNaN, 0); },
                EngineError::InvalidArgument},
        Refusal{"NonFiniteClosestPoint",
                [] {
                    // The outputs are there only because the signature needs them; their values
                    // are not checked.
                    double cx = 0, cy = 0, d = 0;
                    Path()->ClosestPoint(kInf, 0, cx, cy, d);
                },
                EngineError::InvalidArgument},
        Refusal{"NonFiniteDistanceAlong",
                [] {
                    double px = 0, py = 0;
                    Path()->PointAlong(0, 0, kNaN, platform::Along::TowardEnd, px, py);
                },
                EngineError::InvalidArgument},
        Refusal{"EmptyOther",
                [] {
                    // A missing object has its own number, apart from an object of the wrong kind
                    // in the next case.
                    double a = 0, b = 0;
                    Path()->DistanceTo(nullptr, a, b);
                },
                EngineError::ObjectNotSet},
        Refusal{"ForeignOther",
                [] {
                    std::int32_t count = 0;
                    std::vector<double> points;
                    std::vector<bool> flags;
                    // The argument is a drawing object with the same points as the path, but not a
                    // geometry. The refusal is about its type, not its shape.
                    Path()->Intersections(MakeDrawingObject(ObjectKind::Line, "L", kPath), count,
                                          points, flags);
                },
                EngineError::TypeMismatch},
        Refusal{"DrawingObjectOutsideARef",
                [] {
                    const auto store = std::make_shared<ObjectStore>();
                    // Built on the stack, not owned by a shared_ptr. The store and the entry it
                    // names are valid, so what Geometry refuses is the missing owner.
                    DrawingObject object(store, store->Add(ObjectKind::Line, "L", kPath), nullptr);
                    object.Geometry();
                },
                EngineError::ObjectNotSet}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

}  // namespace
}  // namespace morvane::engine
