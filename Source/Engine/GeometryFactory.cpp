/*
 * Makes a fresh object for each line and circle asked for, while points are taken from a pool that
 * belongs to the calling thread.
 */
#include "Engine/GeometryFactory.h"

#include <memory>

#include "Engine/CircleGeometry.h"
#include "Engine/LineGeometry.h"
#include "Engine/PointPool.h"

namespace morvane::engine {

platform::Ref<platform::ILine> GeometryFactory::CreateLine() {
    return std::make_shared<LineGeometry>();
}

platform::Ref<platform::ICircle> GeometryFactory::CreateCircle() {
    return std::make_shared<CircleGeometry>();
}

platform::Ref<platform::IPoint> GeometryFactory::CreatePoint() {
    return PointPool::OfThisThread().Take();
}

}  // namespace morvane::engine
