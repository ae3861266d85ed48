#include "Engine/DynamicDisplay.h"

#include <typeinfo>
#include <utility>

#include "Engine/EngineError.h"
#include "Engine/EngineGeometry.h"
#include "Engine/PointGeometry.h"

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
    if (const PointGeometry* point = AsPoint(geometry.get())) {
        m_items.emplace_back(std::in_place_type<ShapeItem>, PointShape{point->At()}, style, mode,
                             flags);
        return;
    }
    m_items.emplace_back(std::in_place_type<ShapeItem>, GeometryOf(geometry).Snapshot(), style,
                         mode, flags);
}

// A move adds one point per vertex marker: a point is told by its type alone and reached
// at the distance the first one showed, without a cast through the virtual bases.
const PointGeometry* DynamicDisplay::AsPoint(const platform::Object* object) {
    // Type identities compared by address; a second copy of the type falls to the cast.
    if (object == nullptr || &typeid(*object) != &typeid(PointGeometry)) {
        return nullptr;
    }
    const auto* base = reinterpret_cast<const char*>(object);
    if (!m_pointOffset) {
        m_pointOffset =
            reinterpret_cast<const char*>(dynamic_cast<const PointGeometry*>(object)) - base;
    }
    return reinterpret_cast<const PointGeometry*>(base + *m_pointOffset);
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
