#include "Batch/BoxGrid.h"

#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/parallel_reduce.h>
#include <oneapi/tbb/task_arena.h>

#include <cmath>
#include <functional>

#include "Batch/CountingSort.h"

namespace morvane::batch {

namespace {

// A grid whose cells would list more boxes than this many times their number is made
// coarser: a few boxes that span much of the drawing must not fill every cell.
constexpr std::size_t kEntriesPerBox = 8;

// Cells per box at most, so that a sheet of tiny boxes far apart stays small.
constexpr double kCellsPerBox = 2.0;

// Boxes a thread takes at a time: a small drawing is gridded on one.
constexpr std::size_t kBoxesPerTask = 1024;

// Entries that fit in the caches, written in the order of the boxes.
constexpr std::size_t kCachedBytes = std::size_t{2} << 20;

// Entries of a band of rows gridded together.
constexpr std::size_t kBandBytes = std::size_t{1} << 20;

// How many boxes ahead of the one gridded the next is asked for.
constexpr std::size_t kAhead = 8;

}  // namespace

BoxGrid::BoxGrid(std::span<const engine::Box> boxes) {
    if (boxes.empty()) {
        m_start.assign(5, 0);
        return;
    }
    const bool alone = tbb::this_task_arena::max_concurrency() == 1;
    Size(boxes);
    Count(boxes, alone);
    Fill(boxes, WritingOrder(boxes, alone), alone);
}

void BoxGrid::Size(std::span<const engine::Box> boxes) {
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
        return tbb::parallel_reduce(
            tbb::blocked_range<std::size_t>(0, boxes.size(), kBoxesPerTask), std::size_t{0},
            [&](const tbb::blocked_range<std::size_t>& range, std::size_t entries) {
                for (std::size_t i = range.begin(); i != range.end(); ++i) {
                    const Cells c = CellsOf(boxes[i]);
                    entries += std::size_t{c.column1 - c.column0 + 1} * (c.row1 - c.row0 + 1);
                }
                return entries;
            },
            std::plus<>());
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
}

void BoxGrid::Count(std::span<const engine::Box> boxes, bool alone) {
    m_start =
        BucketStarts(std::size_t{m_columns} * m_rows * 4, boxes.size(), alone,
                     [&](std::size_t i, auto&& file) { ForEachRun(CellsOf(boxes[i]), file); });
}

std::vector<std::uint32_t> BoxGrid::WritingOrder(std::span<const engine::Box> boxes,
                                                 bool alone) const {
    // Past the caches, the boxes are taken by the band of rows they start in, each band's
    // entries about as many as the caches hold, and written to all their cells in that
    // order: the entries are then written a few places at a time, not scattered over the
    // whole grid in the order of the boxes. Within a band the boxes keep their order,
    // and so mostly do the runs, which the search sorts quicker for it.
    std::vector<std::uint32_t> order;
    const std::size_t bytes = m_start.back() * sizeof(Entry);
    if (bytes <= kCachedBytes) {
        return order;
    }
    const std::size_t rowsPerBand = std::max<std::size_t>(1, m_rows * kBandBytes / bytes);
    // Threads would wait on each other at a band's counter: they take the boxes by the cell
    // they start in, a counter each.
    const auto keyOf = [&](std::size_t column, std::size_t row) {
        return alone ? row / rowsPerBand : row * m_columns + column;
    };
    const std::size_t cells = std::size_t{m_columns} * m_rows;
    const std::size_t keys = alone ? (m_rows + rowsPerBand - 1) / rowsPerBand : cells;
    std::vector<std::uint32_t> place(keys + 1);
    for (std::size_t cell = 0; cell < cells; ++cell) {
        place[keyOf(cell % m_columns, cell / m_columns) + 1] +=
            m_start[4 * cell + 2] - m_start[4 * cell + 1];
    }
    for (std::size_t key = 0; key < keys; ++key) {
        place[key + 1] += place[key];
    }
    // A box with its corners the wrong way round is in no cell.
    order.resize(place[keys]);
    FillBuckets(place, boxes.size(), alone, [&](std::size_t i, auto&& at) {
        const Cells c = CellsOf(boxes[i]);
        if (c.column0 <= c.column1 && c.row0 <= c.row1) {
            order[at(keyOf(c.column0, c.row0))] = static_cast<std::uint32_t>(i);
        }
    });
    return order;
}

void BoxGrid::Fill(std::span<const engine::Box> boxes, const std::vector<std::uint32_t>& order,
                   bool alone) {
    m_entries = std::make_unique_for_overwrite<Entry[]>(m_start.back());
    const std::size_t count = order.empty() ? boxes.size() : order.size();
    FillBuckets(m_start, count, alone, [&](std::size_t k, auto&& at) {
        if (!order.empty() && k + kAhead < count) {
            __builtin_prefetch(&boxes[order[k + kAhead]]);
        }
        const auto i = static_cast<std::uint32_t>(order.empty() ? k : order[k]);
        const engine::Box& b = boxes[i];
        const Entry e{b.min_corner().x, b.min_corner().y, b.max_corner().x, b.max_corner().y, i};
        ForEachRun(CellsOf(b), [&](std::size_t run) { m_entries[at(run)] = e; });
    });
}

}  // namespace morvane::batch
