#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "Engine/Shape.h"
#include "platform/DynamicDisplay.h"
#include "platform/Picture.h"

namespace morvane::engine {

class PointGeometry;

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
class DynamicDisplay final : public platform::IDynamicDisplay {
  public:
    using RefreshListener = std::function<void(const DynamicDisplay&)>;

    void Clear() override;
    void Refresh() override;
    // `geometry` must be a geometry of this engine (TypeMismatch otherwise).
    void Add(const platform::Ref<platform::Object>& geometry, std::int32_t& style,
             std::int32_t mode, std::int32_t flags) override;
    // Refuses non-finite positions and an empty picture.
    void AddPicture(double x, double y, const platform::Ref<platform::Picture>& picture,
                    std::int32_t flags) override;

    const std::vector<DisplayItem>& Items() const { return m_items; }
    std::int32_t ClearCount() const { return m_clears; }
    std::int32_t RefreshCount() const { return m_refreshes; }
    // Sets both counts back to 0 (the items stay).
    void ResetCounts();
    void SetRefreshListener(RefreshListener listener);

  private:
    const PointGeometry* AsPoint(const platform::Object* object);

    // Kept across Clear, so that a move's items reuse the last move's room.
    std::vector<DisplayItem> m_items;
    // Where a point geometry lies from its Object, the same for every point.
    std::optional<std::ptrdiff_t> m_pointOffset;
    std::int32_t m_clears = 0;
    std::int32_t m_refreshes = 0;
    RefreshListener m_listener;
};

}  // namespace morvane::engine
