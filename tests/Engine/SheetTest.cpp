/*
 * Tests the sheet's area query, its search for the object nearest a point and its creation of
 * components by class identifier. Small drawings with known answers pin down the edge cases, while
 * larger random ones from fixed seeds are compared with a plain walk over every object. Area
 * results are turned into lists of ids and compared in sequence, so the order in which objects
 * were added is part of what is checked. Random drawings lie on an integer grid, which makes ties
 * and exact touches frequent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Engine/EngineError.h"
#include "Engine/Sheet.h"
#include "Oracle.h"
#include "platform/AutomationError.h"
#include "platform/HostServices.h"

namespace morvane::engine {
namespace {

using platform::Ref;

// A null result becomes an empty list, because the query reports finding nothing by leaving no
// result.
std::vector<std::string> IdsOf(const Ref<platform::IQueryResult>& result) {
    std::vector<std::string> ids;
    if (result) {
        for (const Ref<platform::Object>& object : result->Objects()) {
            // The result holds plain platform objects. The cast is used without a check, so each
            // of them must be a DrawingObject.
            ids.push_back(std::dynamic_pointer_cast<DrawingObject>(object)->Id());
        }
    }
    return ids;
}

// The corners are passed on exactly as given, so a test can hand them over in either order.
Ref<platform::IQueryResult> Query(Sheet& sheet, double xlo, double ylo, double xhi, double yhi) {
    Ref<platform::IQueryResult> result;
    sheet.ObjectsInBox(xlo, ylo, xhi, yhi, false, nullptr, result);
    return result;
}

// GoogleTest builds a new fixture for each test, so an object added in one is not seen by another.
class SmallSheet : public testing::Test {
  protected:
    SmallSheet() {
        sheet.Add(ObjectKind::Connector, "W1", std::vector<Point>{{0, 0}, {10, 0}});
        sheet.Add(ObjectKind::Line, "L1", std::vector<Point>{{5, -5}, {5, 5}});
        // Its range box meets the query below, its line does not.
        sheet.Add(ObjectKind::Other, "S1", std::vector<Point>{{20, 20}, {30, 30}});
        sheet.Add(ObjectKind::Connector, "W2", std::vector<Point>{{2, 3}, {4, 3}});
    }
    Sheet sheet;
};

TEST_F(SmallSheet, FindsWhatLiesInOrTouchesTheBoxInTheOrderAdded) {
    // W1 runs through the box along y = 0 and L1 along x = 5, while W2 lies on the top edge y = 3
    // and counts as touching.
    EXPECT_EQ(IdsOf(Query(sheet, 1, -1, 6, 3)), (std::vector<std::string>{"W1", "L1", "W2"}));
    // Corners in the other order; a box edge that only touches W1's end.
    EXPECT_EQ(IdsOf(Query(sheet, 12, 1, 10, -1)), (std::vector<std::string>{"W1"}));
    // A range box that overlaps is not enough: the line itself must reach the box.
    EXPECT_EQ(IdsOf(Query(sheet, 26, 20, 30, 22)), (std::vector<std::string>{}));
    // Equal corners shrink the box to a point, which still finds S1 because its diagonal passes
    // through (25, 25).
    EXPECT_EQ(IdsOf(Query(sheet, 25, 25, 25, 25)), (std::vector<std::string>{"S1"}));
}

TEST_F(SmallSheet, NothingFoundLeavesNoResult) {
    // Starts from a real result, so that the second query has to clear it rather than merely leave
    // a null one alone.
    Ref<platform::IQueryResult> result = Query(sheet, 1, 1, 6, 3);
    ASSERT_TRUE(result);
    double xlo = 100;
    double ylo = 100;
    double xhi = 101;
    double yhi = 101;
    sheet.ObjectsInBox(xlo, ylo, xhi, yhi, false, nullptr, result);
    EXPECT_FALSE(result);
}

TEST_F(SmallSheet, ObjectsAddedAfterTheIndexAreFound) {
    sheet.BuildIndex();
    sheet.Add(ObjectKind::Line, "L2", std::vector<Point>{{1, 1}, {1, 2}});
    // L2 lies along the right edge of this box, and W1 at y = 0 stays below it.
    EXPECT_EQ(IdsOf(Query(sheet, 0, 1, 1, 2)), (std::vector<std::string>{"L2"}));
}

TEST_F(SmallSheet, RefusesAFilterAndNonFiniteCorners) {
    Ref<platform::IQueryResult> result;
    double xlo = 0;
    double ylo = 0;
    double xhi = 1;
    double yhi = std::nan("");
    EXPECT_THROW(sheet.ObjectsInBox(xlo, ylo, xhi, yhi, false, nullptr, result),
                 platform::AutomationError);
    // All corners are finite again, so the filter is the only reason left to refuse.
    yhi = 1;
    const Ref<platform::Object> filter = sheet.AllObjects().front();
    EXPECT_THROW(sheet.ObjectsInBox(xlo, ylo, xhi, yhi, false, filter, result),
                 platform::AutomationError);
}

TEST_F(SmallSheet, LocatesTheNearestWithinTheTolerance) {
    // The pointer is 0.2 from L1 here and 0.1 from W2 on the next line. The third point is 1.5
    // from both W1 and W2, beyond the tolerance of 0.5.
    EXPECT_EQ(sheet.Locate(5.2, 1, 0.5)->Id(), "L1");
    EXPECT_EQ(sheet.Locate(3, 2.9, 0.5)->Id(), "W2");
    EXPECT_FALSE(sheet.Locate(3, 1.5, 0.5));
    // W1 and L1 are equally near their crossing: the one added first.
    EXPECT_EQ(sheet.Locate(5, 0, 0.5)->Id(), "W1");
}

// The nearest-first walk stops early; it must still find what walking every object finds,
// ties (common on a grid) to the one added first, whatever the tolerance.
TEST(SheetLocate, AgreesWithWalkingEveryObjectAtAnyTolerance) {
    std::mt19937_64 random(11);
    Sheet sheet;
    for (int k = 0; k < 400; ++k) {
        // Gives paths of two to five vertices.
        sheet.Add(ObjectKind::Connector, "O" + std::to_string(k),
                  oracle::RandomPath(random, oracle::Coordinates::Grid, 2 + k % 4, 40.0));
    }
    std::uniform_real_distribution<double> where(-5.0, 45.0);
    // Zero accepts only objects the point lies on exactly, while 1e9 takes in the whole drawing,
    // so the tolerance rules nothing out.
    for (const double tolerance : {0.0, 0.5, 3.0, 1e9}) {
        for (int k = 0; k < 300; ++k) {
            // Every third pointer on the grid, where objects meet and ties are.
            const Point p = k % 3 == 0 ? Point{std::round(where(random)), std::round(where(random))}
                                       : Point{where(random), where(random)};
            Ref<DrawingObject> expected;
            double nearest = tolerance;
            for (const Ref<DrawingObject>& object : sheet.AllObjects()) {
                const double distance = object->Polyline().GetPath().ClosestTo(p).distance;
                // nearest starts at the tolerance, so an object exactly that far away counts while
                // nothing has been found. After that only a strictly smaller distance replaces it,
                // which leaves a tie with the object added first.
                if (distance < nearest || (!expected && distance == nearest)) {
                    expected = object;
                    nearest = distance;
                }
            }
            const Ref<DrawingObject> found = sheet.Locate(p.x, p.y, tolerance);
            // Compares the objects themselves, so another object at the same distance fails.
            EXPECT_EQ(found, expected) << "at (" << p.x << ", " << p.y << ") within " << tolerance
                                       << ": " << (found ? found->Id() : "nothing") << " for "
                                       << (expected ? expected->Id() : "nothing");
        }
    }
    EXPECT_FALSE(Sheet().Locate(0, 0, 1e9)) << "an empty sheet";
}

TEST(SheetComponents, CreatesByClassIdentifierAndRefusesUnknownOnes) {
    Sheet sheet;
    const auto made = std::make_shared<Sheet>();
    // The factory captures made by reference, so made must still exist when the component is
    // created.
    sheet.RegisterComponent(platform::kGapStoreClassId, [&] { return made; });
    EXPECT_TRUE(platform::SameObject(sheet.CreateComponent(platform::kGapStoreClassId), made));
    // The error's fields are checked too, which EXPECT_THROW alone would not allow.
    try {
        sheet.CreateComponent("{00000000-0000-0000-0000-000000000000}");
        // FAIL returns from the test, so a call that does not throw cannot pass unnoticed.
        FAIL() << "an unknown class identifier was accepted";
    } catch (const platform::AutomationError& error) {
        EXPECT_EQ(error.Source(), kEngineSource);
        EXPECT_EQ(error.Number(), static_cast<std::int32_t>(EngineError::CannotCreate));
        EXPECT_NE(error.Description().find("{00000000-0000-0000-0000-000000000000}"),
                  std::string::npos);
    }
}

TEST(SheetComponents, AClassIdentifierIsKnownInAnyCaseAndALaterRegistrationReplaces) {
    Sheet sheet;
    const auto first = std::make_shared<Sheet>();
    const auto second = std::make_shared<Sheet>();
    sheet.RegisterComponent("{abcdef00-0000-0000-0000-00000000000a}", [&] { return first; });
    EXPECT_TRUE(platform::SameObject(
        sheet.CreateComponent("{ABCDEF00-0000-0000-0000-00000000000A}"), first));

    // Differs from the first registration only in the case of its letters, so it must replace that
    // entry rather than add a second.
    sheet.RegisterComponent("{ABCDEF00-0000-0000-0000-00000000000A}", [&] { return second; });

    EXPECT_TRUE(platform::SameObject(
        sheet.CreateComponent("{abcdef00-0000-0000-0000-00000000000a}"), second));
    // A prefix of a known identifier is another class.
    EXPECT_THROW(sheet.CreateComponent("{abcdef00-0000-0000-0000-00000000000"),
                 platform::AutomationError);
}

// Random drawings on a grid, so that box edges often pass exactly through
// vertices and along lines; every query against a walk over all objects.
TEST(SheetOracle, AreaQueryMatchesABruteForceWalk) {
    std::mt19937_64 random(21);
    std::uniform_int_distribution<int> corner(0, 200);
    std::uniform_int_distribution<int> size(0, 12);
    Sheet sheet;
    std::vector<std::vector<Point>> paths;
    for (int k = 0; k < 4000; ++k) {
        // Two to six vertices within a 6 by 6 square. The shift below is by whole numbers, so the
        // coordinates stay exact integers.
        std::vector<Point> path =
            oracle::RandomPath(random, oracle::Coordinates::Grid, 2 + k % 5, 6);
        const double dx = corner(random);
        const double dy = corner(random);
        for (Point& p : path) {
            p = {p.x + dx, p.y + dy};
        }
        // The kinds take turns, yet the expected list ignores them: the query must find objects of
        // every kind alike.
        const ObjectKind kind = k % 3 == 0   ? ObjectKind::Connector
                                : k % 3 == 1 ? ObjectKind::Line
                                             : ObjectKind::Other;
        sheet.Add(kind, std::to_string(k), path);
        paths.push_back(path);
    }
    for (int q = 0; q < 300; ++q) {
        const double x = corner(random);
        const double y = corner(random);
        // A size may be 0, so some boxes are only a line or a single point.
        const Box box({x, y}, {x + size(random), y + size(random)});
        std::vector<std::string> expected;
        for (std::size_t k = 0; k < paths.size(); ++k) {
            if (oracle::ExactPathMeetsBox(paths[k], box)) {
                expected.push_back(std::to_string(k));
            }
        }
        // Ids were given in ascending order, so the expected list is also the order of adding.
        ASSERT_EQ(IdsOf(Query(sheet, box.min_corner().x, box.min_corner().y, box.max_corner().x,
                              box.max_corner().y)),
                  expected)
            << "query " << q;
    }
}

}  // namespace
}  // namespace morvane::engine
