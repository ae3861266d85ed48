#include "Engine/DynamicDisplay.h"

#include <utility>

#include "Engine/EngineError.h"
#include "Engine/EngineGeometry.h"

namespace morvane::engine {

void DynamicDisplay::Clear() {
    m_items.clear();
    ++m_clears;
}

void DynamicDisplay::Refresh() {
    ++m_refreshes;
    if (m_listener) {
        m_listener(*this);
    }
}

void DynamicDisplay::Add(const platform::Ref<platform::Object>& geometry, std::int32_t& style,
                         std::int32_t mode, std::int32_t flags) {
    m_items.emplace_back(std::in_place_type<ShapeItem>, GeometryOf(geometry).Snapshot(), style,
                         mode, flags);
}

void DynamicDisplay::AddPicture(double x, double y, const platform::Ref<platform::Picture>& picture,
                                std::int32_t flags) {
    RequireFinite(x, "The picture's x");
    RequireFinite(y, "The picture's y");
    if (!picture) {
        RaiseEngineError(EngineError::ObjectNotSet, "No picture was given to the display");
    }
    m_items.emplace_back(PictureItem{x, y, picture, flags});
}

void DynamicDisplay::ResetCounts() {
    m_clears = 0;
    m_refreshes = 0;
}

void DynamicDisplay::SetRefreshListener(RefreshListener listener) {
    m_listener = std::move(listener);
}

}  // namespace morvane::engine
