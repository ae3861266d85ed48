#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "Engine/Point.h"
#include "Engine/Shape.h"
#include "platform/IDynamicDisplay.h"
#include "platform/Picture.h"

namespace morvane::engine {

// A geometry added to the display: a copy of its shape as it was when added.
struct ShapeItem {
    Shape shape;
    std::int32_t style = 0;
    std::int32_t mode = 0;
    std::int32_t flags = 0;
};

// A picture added at a model position.
struct PictureItem {
    double x = 0.0;
    double y = 0.0;
    platform::Ref<platform::Picture> picture;
    std::int32_t flags = 0;
};

using DisplayItem = std::variant<ShapeItem, PictureItem>;

// The preview display: keeps what was added since the last Clear, in order, and
// counts the Clear and Refresh calls. A listener hears of every Refresh.
//
// A move adds a marker for every vertex of a connector, all of one style and mode: points
// are kept as bare positions, and each run of points added one after another with the
// same style, mode and flags as one record beside them. The items are read back as they
// were added, made from those records when first asked for after a change.
class DynamicDisplay final : public platform::IDynamicDisplay {
  public:
    using RefreshListener = std::function<void(const DynamicDisplay&)>;

    DynamicDisplay();

    void Clear() override;
    void Refresh() override;
    // `geometry` must be a geometry of this engine (TypeMismatch otherwise).
    void Add(const platform::Ref<platform::Object>& geometry, std::int32_t& style,
             std::int32_t mode, std::int32_t flags) override;
    // Refuses non-finite positions and an empty picture.
    void AddPicture(double x, double y, const platform::Ref<platform::Picture>& picture,
                    std::int32_t flags) override;

    const std::vector<DisplayItem>& Items() const;
    std::int32_t ClearCount() const { return m_clears; }
    std::int32_t RefreshCount() const { return m_refreshes; }
    // Sets both counts back to 0 (the items stay).
    void ResetCounts();
    void SetRefreshListener(RefreshListener listener);

  private:
    // Where a run of items added one after another begins in each kind's store: points
    // with one style, mode and flags, or other items.
    struct Run {
        bool points = false;
        std::uint32_t firstPoint = 0;
        std::uint32_t firstOther = 0;
        std::int32_t style = 0;
        std::int32_t mode = 0;
        std::int32_t flags = 0;
    };

    // Out of line, so that a marker's way through Add needs no stack frame.
    [[gnu::noinline]] void AddShape(const platform::Ref<platform::Object>& geometry,
                                    std::int32_t style, std::int32_t mode, std::int32_t flags);
    [[gnu::noinline]] void AddPoint(Point at, std::int32_t style, std::int32_t mode,
                                    std::int32_t flags);
    void AddOther(DisplayItem item);
    // Whether a point so drawn only takes its place in the run of points open now.
    bool ContinuesRun(std::int32_t style, std::int32_t mode, std::int32_t flags) const {
        return m_pointRunOpen && style == m_runStyle && mode == m_runMode && flags == m_runFlags;
    }

    // All three kept across Clear, so that a move reuses the last move's room. The
    // points are kept at their full size, of which the first m_pointCount are in use.
    std::vector<Run> m_runs;
    std::vector<Point> m_points;
    std::uint32_t m_pointCount = 0;
    std::vector<DisplayItem> m_others;
    // Whether the last run is of points, and with what: the next point like them only
    // takes its place.
    bool m_pointRunOpen = false;
    std::int32_t m_runStyle = 0;
    std::int32_t m_runMode = 0;
    std::int32_t m_runFlags = 0;
    // The items as read back, and what they were made from: the clearing and the
    // number of each kind.
    mutable std::vector<DisplayItem> m_items;
    mutable std::uint64_t m_itemsClearing = 0;
    mutable std::uint32_t m_itemsPoints = 0;
    mutable std::size_t m_itemsOthers = 0;
    std::uint64_t m_clearing = 0;
    // Where a point geometry lies from its Object, the same for every point: a marker is
    // reached without a cast through the virtual bases.
    std::ptrdiff_t m_pointOffset;
    std::int32_t m_clears = 0;
    std::int32_t m_refreshes = 0;
    RefreshListener m_listener;
};

}  // namespace morvane::engine
