#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Batch/Meeting.h"

namespace morvane::batch {

// A point where two polylines meet, with the segment of each it lies on.
struct Contact {
    Point at;
    std::uint32_t segmentA = 0;
    std::uint32_t segmentB = 0;
    MeetingKind kind = MeetingKind::Crossing;
};

// Appends every point where `b` meets `a`, each once, ordered along `a`; a stretch
// they share gives its two ends, as Overlap.
void AppendContacts(std::span<const Point> a, std::span<const Point> b, std::vector<Contact>& out);

// The same, with a box that holds every vertex of `a`, for many `b` met by one `a`.
void AppendContacts(std::span<const Point> a, const engine::Box& aRange, std::span<const Point> b,
                    std::vector<Contact>& out);

}  // namespace morvane::batch
