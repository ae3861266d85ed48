#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "canvas/TileCache.h"

namespace morvane::editor::testing {
namespace {

// Tells which regions it was asked to paint, and paints nothing.
class CountingPainter final : public RegionPainter {
  public:
    void Paint(QPainter&, const RegionView& view, std::stop_token) const override {
        const std::lock_guard lock(m_lock);
        m_painted.push_back(view);
    }
    int Reach() const override { return 0; }

    std::vector<RegionView> Take() {
        const std::lock_guard lock(m_lock);
        return std::exchange(m_painted, {});
    }

  private:
    mutable std::mutex m_lock;
    mutable std::vector<RegionView> m_painted;
};

// A view of 1000 x 800 pixels of a millimetre, its top left corner `right` pixels right
// of the model's origin.
RegionView ViewAt(double right) {
    return {{right * 0.001, 0.0}, 0.001, {1000, 800}};
}

std::set<std::pair<double, double>> Corners(const std::vector<RegionView>& views) {
    std::set<std::pair<double, double>> corners;
    for (const RegionView& view : views) {
        corners.emplace(view.topLeft.x, view.topLeft.y);
    }
    return corners;
}

TEST(TileCache, APanByWholePixelsPaintsOnlyTheTilesThatComeIntoView) {
    CountingPainter painter;
    TileCache cache(painter);
    cache.Finish(ViewAt(0), 1.0);
    const auto first = Corners(painter.Take());
    // 4 by 4 tiles in view and a ring around them.
    EXPECT_EQ(first.size(), 6u * 6u);

    // Within the tiles painted: nothing to paint.
    cache.Finish(ViewAt(20), 1.0);
    EXPECT_TRUE(painter.Take().empty());

    // Two more columns of tiles come into the ring, each tile painted once.
    cache.Finish(ViewAt(300), 1.0);
    const std::vector<RegionView> more = painter.Take();
    EXPECT_EQ(more.size(), 2u * 6u);
    EXPECT_EQ(Corners(more).size(), more.size());
    for (const auto& corner : Corners(more)) {
        EXPECT_EQ(first.count(corner), 0u) << corner.first << ", " << corner.second;
    }
}

TEST(TileCache, AnotherZoomOrPartOfAPixelStartsAnotherGrid) {
    const struct {
        const char* name;
        RegionView view;
    } moves[] = {
        {"zoomed", {{0.0, 0.0}, 0.0008, {1000, 800}}},
        {"moved by half a pixel", ViewAt(0.5)},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        CountingPainter painter;
        TileCache cache(painter);
        cache.Finish(ViewAt(0), 1.0);
        painter.Take();
        cache.Finish(move.view, 1.0);
        EXPECT_EQ(painter.Take().size(), 6u * 6u);
    }
}

TEST(TileCache, AFewChangesArePaintedIntoTheTilesAndManyRepaintTheTilesTheyTouch) {
    CountingPainter painter;
    TileCache cache(painter);
    cache.Finish(ViewAt(0), 1.0);
    painter.Take();

    // A box of 10 x 10 pixels inside one tile, grown by a pixel on every side.
    const engine::Box box{{0.1, -0.11}, {0.11, -0.1}};
    cache.Invalidate({&box, 1});
    cache.Finish(ViewAt(0), 1.0);
    const std::vector<RegionView> patched = painter.Take();
    ASSERT_EQ(patched.size(), 1u);
    EXPECT_LE(patched.front().size.width(), 13);
    EXPECT_LE(patched.front().size.height(), 13);

    const std::vector<engine::Box> many(100, box);
    cache.Invalidate(many);
    cache.Finish(ViewAt(0), 1.0);
    // The one tile they touch, painted again whole.
    const std::vector<RegionView> repainted = painter.Take();
    ASSERT_EQ(repainted.size(), 1u);
    EXPECT_GT(repainted.front().size.width(), TileCache::kTileSize);
}

}  // namespace
}  // namespace morvane::editor::testing
