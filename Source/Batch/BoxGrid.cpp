#include "Batch/BoxGrid.h"

#include <cmath>

namespace morvane::batch {

namespace {

// A grid whose cells would list more boxes than this many times their number is made
// coarser: a few boxes that span much of the drawing must not fill every cell.
constexpr std::size_t kEntriesPerBox = 8;

// Cells per box at most, so that a sheet of tiny boxes far apart stays small.
constexpr double kCellsPerBox = 2.0;

}  // namespace

BoxGrid::BoxGrid(std::span<const engine::Box> boxes) {
    if (boxes.empty()) {
        m_start.assign(2, 0);
        return;
    }
    engine::Point lo = boxes.front().min_corner();
    engine::Point hi = boxes.front().max_corner();
    double extents = 0.0;
    for (const engine::Box& b : boxes) {
        lo = {std::min(lo.x, b.min_corner().x), std::min(lo.y, b.min_corner().y)};
        hi = {std::max(hi.x, b.max_corner().x), std::max(hi.y, b.max_corner().y)};
        extents +=
            std::max(b.max_corner().x - b.min_corner().x, b.max_corner().y - b.min_corner().y);
    }
    m_origin = lo;
    const double width = hi.x - lo.x;
    const double height = hi.y - lo.y;
    const auto count = static_cast<double>(boxes.size());
    // Half the size of a typical box: a query then reads a few short lists.
    double side =
        std::max({extents / (2.0 * count), std::sqrt(width * height / (kCellsPerBox * count)),
                  std::max(width, height) / (kCellsPerBox * count)});
    if (!(side > 0.0) || !std::isfinite(side)) {
        side = 1.0;
    }
    const auto cover = [&] {
        std::size_t entries = 0;
        for (const engine::Box& b : boxes) {
            const Cells c = CellsOf(b);
            entries += std::size_t{c.column1 - c.column0 + 1} * (c.row1 - c.row0 + 1);
        }
        return entries;
    };
    while (true) {
        m_scale = 1.0 / side;
        m_columns = static_cast<std::uint32_t>(std::floor(width * m_scale)) + 1;
        m_rows = static_cast<std::uint32_t>(std::floor(height * m_scale)) + 1;
        if (cover() <= kEntriesPerBox * boxes.size()) {
            break;
        }
        side *= 2.0;
    }

    m_start.assign(std::size_t{m_columns} * m_rows + 1, 0);
    for (const engine::Box& b : boxes) {
        const Cells c = CellsOf(b);
        for (std::uint32_t row = c.row0; row <= c.row1; ++row) {
            for (std::uint32_t column = c.column0; column <= c.column1; ++column) {
                ++m_start[std::size_t{row} * m_columns + column + 1];
            }
        }
    }
    for (std::size_t k = 1; k < m_start.size(); ++k) {
        m_start[k] += m_start[k - 1];
    }
    m_entries.resize(m_start.back());
    std::vector<std::uint32_t> next(m_start.begin(), m_start.end() - 1);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Cells c = CellsOf(boxes[i]);
        for (std::uint32_t row = c.row0; row <= c.row1; ++row) {
            for (std::uint32_t column = c.column0; column <= c.column1; ++column) {
                m_entries[next[std::size_t{row} * m_columns + column]++] = {
                    boxes[i], static_cast<std::uint32_t>(i), c.column0, c.row0};
            }
        }
    }
}

std::uint32_t BoxGrid::Column(double x) const {
    const double at = std::floor((x - m_origin.x) * m_scale);
    return at > 0.0 ? static_cast<std::uint32_t>(std::min(at, double(m_columns - 1))) : 0;
}

std::uint32_t BoxGrid::Row(double y) const {
    const double at = std::floor((y - m_origin.y) * m_scale);
    return at > 0.0 ? static_cast<std::uint32_t>(std::min(at, double(m_rows - 1))) : 0;
}

}  // namespace morvane::batch
