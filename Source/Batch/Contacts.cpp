#include "Batch/Contacts.h"

#include <algorithm>
#include <bit>
#include <boost/container/small_vector.hpp>
#include <tuple>

#include "Batch/ShortSort.h"
#include "Engine/Segments.h"

namespace morvane::batch {

namespace {

struct Found {
    Point at;
    std::uint32_t segmentA;
    std::uint32_t segmentB;
    double along;
    bool shared;
};

bool BoxesApart(Point p, Point q, Point c, Point d) {
    return std::max(p.x, q.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(p.x, q.x) ||
           std::max(p.y, q.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(p.y, q.y);
}

[[gnu::always_inline]] inline bool Outside(Point p, Point q, const engine::Box& box) {
    const Point lo = box.min_corner();
    const Point hi = box.max_corner();
    return std::max(p.x, q.x) < lo.x || hi.x < std::min(p.x, q.x) || std::max(p.y, q.y) < lo.y ||
           hi.y < std::min(p.y, q.y);
}

// Segments of a path past this many are not marked; each may meet the other path.
constexpr std::size_t kMarked = 64;

// Bit i: whether the box of segment i of `path` meets `box`; and the range of `path`.
// A segment of another path lies in that path's range, so a segment whose bit is
// clear meets none of its segments.
engine::Box MarkMeeting(std::span<const Point> path, const engine::Box& box, std::uint64_t& marks) {
    Point lo = path.front();
    Point hi = path.front();
    marks = 0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const Point p = path[i];
        const Point q = path[i + 1];
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        if (i < kMarked && !Outside(p, q, box)) {
            marks |= std::uint64_t{1} << i;
        }
    }
    return {lo, hi};
}

}  // namespace

void AppendContacts(std::span<const Point> a, std::span<const Point> b, std::vector<Contact>& out) {
    if (!a.empty()) {
        AppendContacts(a, engine::EnvelopeOf(a), b, out);
    }
}

void AppendContacts(std::span<const Point> a, const engine::Box& aRange, std::span<const Point> b,
                    std::vector<Contact>& out) {
    if (a.size() < 2 || b.size() < 2) {
        return;
    }
    std::uint64_t onB = 0;
    const engine::Box bRange = MarkMeeting(b, aRange, onB);
    if (onB == 0 && b.size() <= kMarked + 1) {
        return;
    }
    boost::container::small_vector<Found, 8> found;
    const auto meet = [&](std::uint32_t si, std::uint32_t sj) {
        const Point p = a[si];
        const Point q = a[si + 1];
        const Point c = b[sj];
        const Point d = b[sj + 1];
        if (BoxesApart(p, q, c, d)) {
            return;
        }
        const engine::SegmentMeeting meeting = engine::Meet(p, q, c, d);
        if (meeting.kind == engine::SegmentMeeting::Kind::Point) {
            found.push_back({meeting.first, si, sj, 0.0, false});
        } else if (meeting.kind == engine::SegmentMeeting::Kind::Overlap) {
            found.push_back({meeting.first, si, sj, 0.0, true});
            found.push_back({meeting.second, si, sj, 0.0, true});
        }
    };
    // The pairs met in the same order as by a walk over all of them: i, then j.
    for (std::uint32_t si = 0; si + 1 < a.size(); ++si) {
        if (Outside(a[si], a[si + 1], bRange)) {
            continue;
        }
        for (std::uint64_t marks = onB; marks != 0; marks &= marks - 1) {
            meet(si, static_cast<std::uint32_t>(std::countr_zero(marks)));
        }
        for (std::uint32_t sj = kMarked; sj + 1 < b.size(); ++sj) {
            meet(si, sj);
        }
    }
    if (found.empty()) {
        return;
    }
    // Most pairs meet once: nothing to order.
    if (found.size() > 1) {
        for (Found& f : found) {
            f.along = engine::ParameterOn(a[f.segmentA], a[f.segmentA + 1], f.at);
        }
    }
    StableSortShort(found.begin(), found.end(), [](const Found& l, const Found& r) {
        return std::tie(l.segmentA, l.along) < std::tie(r.segmentA, r.along);
    });
    // A point met through several segment pairs (at a vertex) is one contact; it is
    // an overlap end when any of them shares a stretch there.
    const std::size_t first = out.size();
    for (const Found& f : found) {
        auto same = std::find_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                                 [&](const Contact& c) { return c.at == f.at; });
        if (same == out.end()) {
            out.push_back({f.at, f.segmentA, f.segmentB,
                           f.shared ? MeetingKind::Overlap : MeetingKind::Crossing});
        } else if (f.shared) {
            same->kind = MeetingKind::Overlap;
        }
    }
    for (auto c = out.begin() + static_cast<std::ptrdiff_t>(first); c != out.end(); ++c) {
        if (c->kind != MeetingKind::Overlap) {
            c->kind = Classify(a, c->segmentA, b, c->segmentB, c->at);
        }
    }
}

}  // namespace morvane::batch
