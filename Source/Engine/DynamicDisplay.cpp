/*
 * Records what is drawn between two clears and gives it back as a list in drawing order. Point
 * markers go to a compact array and other shapes and pictures to a second one, while runs note
 * where each stretch begins in both. Items joins the two only when asked and keeps the result
 * until something is added or cleared. Refresh draws nothing itself: it counts and calls the
 * listener.
 */
#include "Engine/DynamicDisplay.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "Engine/EngineError.h"
#include "Engine/EngineGeometry.h"
#include "Engine/PointGeometry.h"

namespace morvane::engine {

namespace {

// Measures how far a PointGeometry lies from its Object base. A static_cast cannot go down from a
// virtual base, and the distance holds only for objects of exactly this type, as a subclass may
// place the base elsewhere.
std::ptrdiff_t PointOffset() {
    const PointGeometry point;
    return reinterpret_cast<const char*>(&point) -
           reinterpret_cast<const char*>(static_cast<const platform::Object*>(&point));
}

}  // namespace

DynamicDisplay::DynamicDisplay() : m_pointOffset(PointOffset()) {}

void DynamicDisplay::Clear() {
    m_runs.clear();
    // Only the count goes back to zero; the array keeps its size, so the next markers reuse it
    // without allocating.
    m_pointCount = 0;
    m_others.clear();
    m_pointRunOpen = false;
    // Holds nothing of what was cleared, pictures included.
    m_items.clear();
    // Part of the key of the kept list. It stays apart from m_clears, which ResetCounts sets back
    // and which could then repeat a value.
    ++m_clearing;
    m_itemsClearing = m_clearing;
    m_itemsPoints = 0;
    m_itemsOthers = 0;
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
    if (ContinuesRun(style, mode, flags) && m_pointCount < m_points.size()) {
        m_points[m_pointCount++] = at;
        return;
    }
    AddPoint(at, style, mode, flags);
}

void DynamicDisplay::AddShape(const platform::Ref<platform::Object>& geometry, std::int32_t style,
                              std::int32_t mode, std::int32_t flags) {
    AddOther(ShapeItem{GeometryOf(geometry).Snapshot(), style, mode, flags});
}

void DynamicDisplay::AddPoint(Point at, std::int32_t style, std::int32_t mode, std::int32_t flags) {
    if (!ContinuesRun(style, mode, flags)) {
        m_runs.push_back(
            {true, m_pointCount, static_cast<std::uint32_t>(m_others.size()), style, mode, flags});
        m_pointRunOpen = true;
        m_runStyle = style;
        m_runMode = mode;
        m_runFlags = flags;
    }
    // Grows to 64 slots at first and then doubles: 128, 256. The size is thus room, and
    // m_pointCount tells how many slots are in use.
    if (m_pointCount == m_points.size()) {
        m_points.resize(std::max<std::size_t>(64, 2 * m_points.size()));
    }
    m_points[m_pointCount++] = at;
}

void DynamicDisplay::AddOther(DisplayItem item) {
    // Consecutive shapes and pictures share a run, as each carries its own style. Closing the
    // point run makes the next marker open a new one, which keeps the order drawn.
    if (m_runs.empty() || m_runs.back().points) {
        m_runs.push_back({false, m_pointCount, static_cast<std::uint32_t>(m_others.size())});
        m_pointRunOpen = false;
    }
    m_others.push_back(std::move(item));
}

const std::vector<DisplayItem>& DynamicDisplay::Items() const {
    // Between clears the counts only grow, so equal counts within the same clearing mean that
    // nothing was added.
    if (m_itemsClearing == m_clearing && m_itemsPoints == m_pointCount &&
        m_itemsOthers == m_others.size()) {
        return m_items;
    }
    m_items.clear();
    m_items.reserve(m_pointCount + m_others.size());
    for (std::size_t r = 0; r < m_runs.size(); ++r) {
        const Run& run = m_runs[r];
        const bool last = r + 1 == m_runs.size();
        if (run.points) {
            // A run ends where the next begins. Three like markers, a line and two markers give
            // runs starting at point 0, 3, 3 and other 0, 0, 1: points 0 to 2, other 0, then
            // points 3 and 4.
            const std::uint32_t end = last ? m_pointCount : m_runs[r + 1].firstPoint;
            for (std::uint32_t i = run.firstPoint; i < end; ++i) {
                m_items.emplace_back(std::in_place_type<ShapeItem>, PointShape{m_points[i]},
                                     run.style, run.mode, run.flags);
            }
        } else {
            const std::size_t end = last ? m_others.size() : m_runs[r + 1].firstOther;
            m_items.insert(m_items.end(), m_others.begin() + run.firstOther,
                           m_others.begin() + static_cast<std::ptrdiff_t>(end));
        }
    }
    m_itemsClearing = m_clearing;
    m_itemsPoints = m_pointCount;
    m_itemsOthers = m_others.size();
    return m_items;
}

void DynamicDisplay::AddPicture(double x, double y, const platform::Ref<platform::Picture>& picture,
                                std::int32_t flags) {
    // All checks come before the add, so a refused picture leaves the display as it was.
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
