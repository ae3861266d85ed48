#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvane::engine {

class DrawingObject;

// The views of a store held somewhere, by position: an open-addressed table in one
// array, since a scan makes and lets go a view for every object it finds, and a node
// table spends an allocation and a division on each. It grows with the views held at
// once and shrinks back as they go. Not locked: its store locks it.
class ViewTable {
  public:
    ViewTable();

    // The view of `position` in the table, or null.
    DrawingObject* Find(std::uint32_t position) const;
    // Enters `view` for `position`, in place of any there.
    void Set(std::uint32_t position, DrawingObject* view);
    // Takes out the view of `position` if it is `view`.
    void Erase(std::uint32_t position, const DrawingObject* view);

    std::size_t Size() const { return m_size; }

  private:
    struct Slot {
        std::uint32_t position = 0;
        DrawingObject* view = nullptr;
    };

    std::size_t Home(std::uint32_t position) const;
    std::size_t Next(std::size_t at) const { return (at + 1) & (m_slots.size() - 1); }
    void Resize(std::size_t slots);

    // A power of two slots, at most half of them taken; an empty slot has no view.
    std::vector<Slot> m_slots;
    std::size_t m_size = 0;
};

}  // namespace morvane::engine
