#include "Batch/Contacts.h"

#include <algorithm>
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

}  // namespace

void AppendContacts(std::span<const Point> a, std::span<const Point> b, std::vector<Contact>& out) {
    boost::container::small_vector<Found, 8> found;
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        const Point p = a[i];
        const Point q = a[i + 1];
        for (std::size_t j = 0; j + 1 < b.size(); ++j) {
            const Point c = b[j];
            const Point d = b[j + 1];
            if (BoxesApart(p, q, c, d)) {
                continue;
            }
            const engine::SegmentMeeting meeting = engine::Meet(p, q, c, d);
            const auto si = static_cast<std::uint32_t>(i);
            const auto sj = static_cast<std::uint32_t>(j);
            if (meeting.kind == engine::SegmentMeeting::Kind::Point) {
                found.push_back(
                    {meeting.first, si, sj, engine::ParameterOn(p, q, meeting.first), false});
            } else if (meeting.kind == engine::SegmentMeeting::Kind::Overlap) {
                found.push_back(
                    {meeting.first, si, sj, engine::ParameterOn(p, q, meeting.first), true});
                found.push_back(
                    {meeting.second, si, sj, engine::ParameterOn(p, q, meeting.second), true});
            }
        }
    }
    if (found.empty()) {
        return;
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
