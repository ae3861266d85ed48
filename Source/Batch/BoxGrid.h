#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Engine/Point.h"

namespace morvane::batch {

// A uniform grid over a set of boxes, each listed in every cell it covers, so that the
// boxes meeting a query box are found by reading a few short lists. Made once for a
// whole drawing's search, on the threads of the arena it is made in; any number of
// threads may then read it.
class BoxGrid {
  public:
    // The boxes are known by their indices; the grid keeps copies.
    explicit BoxGrid(std::span<const engine::Box> boxes);

    // Fills `found`, in place of what it held, with the index of every box that meets
    // `box` (edges included), each once, in no particular order. Each entry read is
    // written whether it meets or not, and kept by moving on past it only if it does:
    // whether it does is a toss-up the processor would often guess wrong.
    void FindMeeting(const engine::Box& box, std::vector<std::uint32_t>& found) const {
        const Cells q = CellsOf(box);
        const Entry b{box.min_corner().x, box.min_corner().y, box.max_corner().x,
                      box.max_corner().y, 0};
        std::size_t kept = 0;
        for (std::uint32_t row = q.row0; row <= q.row1; ++row) {
            for (std::uint32_t column = q.column0; column <= q.column1; ++column) {
                // A pair is taken in the one cell that holds the lower left corner of
                // the two boxes' overlap: past the query's first column only the boxes
                // that start in this column, past its first row those that start in
                // this row.
                const std::uint32_t* start = &m_start[(std::size_t{row} * m_columns + column) * 4];
                const std::uint32_t from = row == q.row0 ? start[0] : start[1];
                const std::uint32_t to =
                    column == q.column0 ? start[row == q.row0 ? 4 : 3] : start[2];
                if (from >= to) {
                    continue;
                }
                found.resize(kept + (to - from));
                std::uint32_t* out = found.data();
                for (std::uint32_t k = from; k < to; ++k) {
                    const Entry& e = m_entries[k];
                    out[kept] = e.index;
                    kept += Meet(b, e) ? 1 : 0;
                }
            }
        }
        found.resize(kept);
    }

  private:
    struct Cells {
        std::uint32_t column0, row0, column1, row1;
    };
    // Plain numbers, so that the entries are not cleared before they are written.
    struct Entry {
        double x0, y0, x1, y1;
        std::uint32_t index;
    };

    static bool Meet(const Entry& a, const Entry& b) {
        return (a.x0 <= b.x1) & (b.x0 <= a.x1) & (a.y0 <= b.y1) & (b.y0 <= a.y1);
    }
    std::uint32_t Column(double x) const {
        const double at = std::floor((x - m_origin.x) * m_scale);
        return at > 0.0 ? static_cast<std::uint32_t>(std::min(at, double(m_columns - 1))) : 0;
    }
    std::uint32_t Row(double y) const {
        const double at = std::floor((y - m_origin.y) * m_scale);
        return at > 0.0 ? static_cast<std::uint32_t>(std::min(at, double(m_rows - 1))) : 0;
    }
    Cells CellsOf(const engine::Box& box) const {
        return {Column(box.min_corner().x), Row(box.min_corner().y), Column(box.max_corner().x),
                Row(box.max_corner().y)};
    }

    // The grid's origin, scale and size: cells of about half a typical box, made coarser
    // until the boxes' entries are few enough.
    void Size(std::span<const engine::Box> boxes);
    // How many entries each run of each cell takes, as the starts of the runs (m_start).
    void Count(std::span<const engine::Box> boxes, bool alone);
    // Past the caches, the boxes in the order they are best written in; else nothing, for
    // the boxes' own order.
    std::vector<std::uint32_t> WritingOrder(std::span<const engine::Box> boxes, bool alone) const;
    // Writes each box's entry into every run it is listed in.
    void Fill(std::span<const engine::Box> boxes, const std::vector<std::uint32_t>& order,
              bool alone);
    // Calls `visit` with each run a box of cells `c` is listed in: the run of each cell's
    // list that the box starts (see m_start).
    template <class Visit>
    void ForEachRun(const Cells& c, Visit&& visit) const {
        for (std::uint32_t row = c.row0; row <= c.row1; ++row) {
            for (std::uint32_t column = c.column0; column <= c.column1; ++column) {
                const std::size_t first = (std::size_t{row} * m_columns + column) * 4;
                if (c.column0 == column) {
                    visit(first + (c.row0 == row ? 1 : 0));
                } else {
                    visit(first + (c.row0 == row ? 2 : 3));
                }
            }
        }
    }

    engine::Point m_origin;
    // Cells per unit of length.
    double m_scale = 1.0;
    std::uint32_t m_columns = 1;
    std::uint32_t m_rows = 1;
    // Cell k lists m_entries[m_start[4 k] .. m_start[4 k + 4]), in four runs by where
    // the box starts: in this column but an earlier row, in this cell, in this row but
    // an earlier column, in an earlier row and column.
    std::vector<std::uint32_t> m_start;
    std::unique_ptr<Entry[]> m_entries;
};

}  // namespace morvane::batch
