/*
 * Checks how a sheet stores drawing objects and hands them out. Objects are added with their
 * vertices, then reached again by index, either as shared DrawingObject views or directly through
 * the sheet's own accessors, and both routes must agree on identity, gap store, id and vertices.
 * Views must also remain usable after the sheet itself is destroyed. The last test fills the
 * vertex storage with paths of very different lengths and reads them back after Trim.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Sheet.h"
#include "platform/LateBound.h"
#include "platform/Object.h"

namespace morvane::engine {
namespace {

using platform::Ref;

// One unit in x per vertex, with y switching between the given value and one above: Zigzag(3, 5)
// is (0, 5), (1, 6), (2, 5). A different y makes each path distinguishable from the others.
std::vector<Point> Zigzag(std::size_t count, double y) {
    std::vector<Point> points;
    for (std::size_t i = 0; i < count; ++i) {
        points.push_back({static_cast<double>(i), y + static_cast<double>(i % 2)});
    }
    return points;
}

TEST(SheetObjects, AreTheVeryObjectWhileHeldAndKeepTheirStoreWhenLetGo) {
    Sheet sheet;
    sheet.Add(ObjectKind::Connector, "W1", std::vector<Point>{{0, 0}, {10, 0}});
    const Ref<DrawingObject> first = sheet.Object(0);
    // Asking twice gives the same object, not an equal copy.
    EXPECT_TRUE(platform::SameObject(sheet.Object(0), first));
    EXPECT_TRUE(platform::SameObject(sheet.AllObjects()[0], first));
    const Ref<platform::Object> store = MakeDrawingObject(ObjectKind::Line, "S", Zigzag(2, 0));
    first->SetGaps(store);

    const std::weak_ptr<DrawingObject> watch = first;
    const Ref<platform::IGeometry> geometry = first->Geometry();
    sheet.Object(0).reset();
    EXPECT_FALSE(watch.expired());

    std::weak_ptr<DrawingObject> gone;
    {
        Ref<DrawingObject> only = sheet.Object(0);
        gone = only;
    }
    EXPECT_FALSE(gone.expired());
    const Ref<DrawingObject> again = sheet.Object(0);
    EXPECT_EQ(again->Id(), "W1");
    EXPECT_TRUE(platform::SameObject(again->Gaps(), store));
    // The store set through the object can also be read from the sheet by index, without going
    // through a view.
    EXPECT_TRUE(platform::SameObject(sheet.Gaps(0), store));
}

TEST(SheetObjects, ViewsOutliveTheirSheet) {
    Ref<DrawingObject> kept;
    {
        Sheet sheet;
        // The sheet is gone after this block, so the id and range read below must come from data
        // that kept itself keeps alive.
        kept = sheet.Add(ObjectKind::Other, "S1", std::vector<Point>{{0, 0}, {3, 4}});
    }
    EXPECT_EQ(kept->Id(), "S1");
    double xlo = 0, ylo = 0, xhi = 0, yhi = 0;
    kept->GetRange(xlo, ylo, xhi, yhi);
    EXPECT_EQ((std::vector<double>{xlo, ylo, xhi, yhi}), (std::vector<double>{0, 0, 3, 4}));
}

// Vertices are kept in blocks: paths that fill a block, that do not fit what is left of
// one, and that are longer than any block must all come back exactly as given.
TEST(SheetObjects, GiveBackEveryVertexAcrossTheBlocksTheyAreKeptIn) {
    Sheet sheet;
    std::vector<std::vector<Point>> added;
    for (const std::size_t count : {40000u, 30000u, 2u, 200000u, 65536u, 3u, 65535u, 1000u}) {
        // The number of paths added so far serves as the y offset, so the path at index 3 runs
        // between y = 3 and y = 4.
        added.push_back(Zigzag(count, static_cast<double>(added.size())));
        sheet.Append(ObjectKind::Connector, "W" + std::to_string(added.size()), added.back());
    }
    // Trimming before the reads shows that it leaves ids and vertices unchanged.
    sheet.Trim();
    for (std::uint32_t i = 0; i < added.size(); ++i) {
        // A span does not own its points, so it is copied into a vector for the comparison.
        const std::span<const Point> kept = sheet.Vertices(i);
        ASSERT_EQ(std::vector<Point>(kept.begin(), kept.end()), added[i]) << "object " << i;
        // Ids were numbered after each push_back and so start at W1, while indices start at 0.
        EXPECT_EQ(sheet.Id(i), "W" + std::to_string(i + 1));
    }
    // A long path's segment index is kept with the sheet, and answers as a walk would.
    double further = 1.0;
    // Vertex 150000 is at y = 3 and vertex 150001 at y = 4, so (150000.5, 3.5) is the midpoint of
    // the segment between them.
    EXPECT_EQ(
        platform::late::MinDistanceFromPoint(sheet.Object(3)->Geometry(), 150000.5, 3.5, further),
        0.0);
    // Vertex 150001 is a peak at y = 4, and the point at y = 6 is straight above it, 2 away.
    EXPECT_EQ(platform::late::MinDistanceFromPoint(sheet.Object(3)->Geometry(), 150001, 6, further),
              2.0);
}

}  // namespace
}  // namespace morvane::engine
