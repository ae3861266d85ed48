/*
 * Finds, enters and takes out views by linear probing: a search starts at the slot Home picks and
 * steps on, wrapping round, until it meets the position or an empty slot. Set and Erase also
 * resize the array, which changes where entries belong, so Resize places them afresh.
 */
#include "Engine/ViewTable.h"

#include <bit>
#include <utility>

namespace morvane::engine {

namespace {

constexpr std::size_t kFewestSlots = 64;

}  // namespace

ViewTable::ViewTable() : m_slots(kFewestSlots) {}

std::size_t ViewTable::Home(std::uint32_t position) const {
    // Fibonacci hashing: neighbouring positions, which a query finds together, spread out.
    const std::uint64_t mixed = std::uint64_t{position} * 0x9E3779B97F4A7C15ull;
    // The top bits pick the slot: with 64 slots the shift is 58, and position 1 lands in slot 39,
    // position 2 in slot 15.
    return static_cast<std::size_t>(mixed >> (64 - std::countr_zero(m_slots.size())));
}

DrawingObject* ViewTable::Find(std::uint32_t position) const {
    // Ends because at least half the slots are empty.
    for (std::size_t at = Home(position); m_slots[at].view != nullptr; at = Next(at)) {
        if (m_slots[at].position == position) {
            return m_slots[at].view;
        }
    }
    return nullptr;
}

void ViewTable::Set(std::uint32_t position, DrawingObject* view) {
    std::size_t at = Home(position);
    for (; m_slots[at].view != nullptr; at = Next(at)) {
        if (m_slots[at].position == position) {
            m_slots[at].view = view;
            return;
        }
    }
    m_slots[at] = {position, view};
    // In 64 slots the 33rd entry brings 128.
    if (2 * ++m_size > m_slots.size()) {
        Resize(2 * m_slots.size());
    }
}

void ViewTable::Erase(std::uint32_t position, const DrawingObject* view) {
    std::size_t at = Home(position);
    // An empty slot also reads position 0, so its view has to be checked too.
    for (; m_slots[at].position != position || m_slots[at].view == nullptr; at = Next(at)) {
        if (m_slots[at].view == nullptr) {
            return;
        }
    }
    // Another view entered for the same position since then stays.
    if (m_slots[at].view != view) {
        return;
    }
    // Moves back each later entry of the run that may take the freed slot, so that no
    // search stops short at a hole.
    std::size_t hole = at;
    for (std::size_t next = Next(hole); m_slots[next].view != nullptr; next = Next(next)) {
        const std::size_t home = Home(m_slots[next].position);
        // An entry stays only if its home lies after the hole and no further than `next`, counted
        // round the end: with hole 62 and next 1, home 63 stays and home 62 moves.
        const bool reachesHole =
            hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
        if (reachesHole) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = Slot{};
    // 128 slots halve at 15 entries, well short of the 33 that would double 64 again.
    if (--m_size * 8 < m_slots.size() && m_slots.size() > kFewestSlots) {
        Resize(m_slots.size() / 2);
    }
}

void ViewTable::Resize(std::size_t slots) {
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(slots));
    m_size = 0;
    for (const Slot& slot : old) {
        if (slot.view != nullptr) {
            // Home reads the new size here, as the arrays were exchanged first.
            std::size_t at = Home(slot.position);
            while (m_slots[at].view != nullptr) {
                at = Next(at);
            }
            m_slots[at] = slot;
            ++m_size;
        }
    }
}

}  // namespace morvane::engine
