#pragma once

#include <boost/container/small_vector.hpp>
#include <cstddef>
#include <span>
#include <vector>

#include "Engine/Point.h"
#include "platform/Gap.h"
#include "platform/Geometry.h"

namespace morvane::batch {

// Distances along a polyline from its start.
class Stations {
  public:
    explicit Stations(std::span<const engine::Point> vertices);

    double Length() const { return m_cumulative.back(); }
    // The distance to `at`, a point of segment `segment`.
    double At(std::size_t segment, engine::Point at) const;

  private:
    std::span<const engine::Point> m_vertices;
    // On the stack for the connectors of a few vertices that most drawings hold.
    boost::container::small_vector<double, 16> m_cumulative;
};

// The command's standard gap on a connector: its half-width walked along the
// connector back from `first` and on from `last` (the same point for one crossing).
platform::Gap StandardGap(platform::IConnectorGeometry& geometry, engine::Point first,
                          engine::Point last, double half);

}  // namespace morvane::batch
