#include "Engine/DynamicDisplay.h"

#include <typeinfo>
#include <utility>

#include "Engine/EngineError.h"
#include "Engine/EngineGeometry.h"
#include "Engine/PointGeometry.h"

namespace morvane::engine {

namespace {

std::ptrdiff_t PointOffset() {
    const PointGeometry point;
    return reinterpret_cast<const char*>(&point) -
           reinterpret_cast<const char*>(static_cast<const platform::Object*>(&point));
}

}  // namespace

DynamicDisplay::DynamicDisplay() : m_pointOffset(PointOffset()) {}

void DynamicDisplay::Clear() {
    m_runs.clear();
    m_points.clear();
    m_others.clear();
    // Holds nothing of what was cleared, pictures included.
    m_items.clear();
    m_itemsMade = true;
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
    // Type identities compared by address; a second copy of the type falls to the cast.
    const platform::Object* object = geometry.get();
    if (object == nullptr || &typeid(*object) != &typeid(PointGeometry)) {
        AddShape(geometry, style, mode, flags);
        return;
    }
    const Point at = reinterpret_cast<const PointGeometry*>(reinterpret_cast<const char*>(object) +
                                                            m_pointOffset)
                         ->At();
    // A marker like the one before it, with room for it: the thousands of a move.
    if (!m_runs.empty() && m_points.size() < m_points.capacity()) {
        Run& last = m_runs.back();
        if (last.points && last.style == style && last.mode == mode && last.flags == flags) {
            ++last.count;
            m_points.push_back(at);
            m_itemsMade = false;
            return;
        }
    }
    AddPoint(at, style, mode, flags);
}

void DynamicDisplay::AddShape(const platform::Ref<platform::Object>& geometry, std::int32_t style,
                              std::int32_t mode, std::int32_t flags) {
    AddOther(ShapeItem{GeometryOf(geometry).Snapshot(), style, mode, flags});
}

void DynamicDisplay::AddPoint(Point at, std::int32_t style, std::int32_t mode, std::int32_t flags) {
    if (m_runs.empty() || !m_runs.back().points || m_runs.back().style != style ||
        m_runs.back().mode != mode || m_runs.back().flags != flags) {
        m_runs.push_back({0, true, style, mode, flags});
    }
    ++m_runs.back().count;
    m_points.push_back(at);
    m_itemsMade = false;
}

void DynamicDisplay::AddOther(DisplayItem item) {
    if (m_runs.empty() || m_runs.back().points) {
        m_runs.emplace_back();
    }
    ++m_runs.back().count;
    m_others.push_back(std::move(item));
    m_itemsMade = false;
}

const std::vector<DisplayItem>& DynamicDisplay::Items() const {
    if (m_itemsMade) {
        return m_items;
    }
    m_items.clear();
    m_items.reserve(m_points.size() + m_others.size());
    auto point = m_points.begin();
    auto other = m_others.begin();
    for (const Run& run : m_runs) {
        for (std::uint32_t i = 0; i < run.count; ++i) {
            if (run.points) {
                m_items.emplace_back(std::in_place_type<ShapeItem>, PointShape{*point++}, run.style,
                                     run.mode, run.flags);
            } else {
                m_items.push_back(*other++);
            }
        }
    }
    m_itemsMade = true;
    return m_items;
}

void DynamicDisplay::AddPicture(double x, double y, const platform::Ref<platform::Picture>& picture,
                                std::int32_t flags) {
    RequireFinite(x, "The picture's x");
    RequireFinite(y, "The picture's y");
    if (!picture) {
        RaiseEngineError(EngineError::ObjectNotSet, "No picture was given to the display");
    }
    AddOther(PictureItem{x, y, picture, flags});
}

void DynamicDisplay::ResetCounts() {
    m_clears = 0;
    m_refreshes = 0;
}

void DynamicDisplay::SetRefreshListener(RefreshListener listener) {
    m_listener = std::move(listener);
}

}  // namespace morvane::engine
