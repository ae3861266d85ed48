/*
 * Makes the drawings and the zigzag connector that the engine benchmarks run on. A drawing is
 * generated from its object count alone, along with the memory it took, and is then kept, so
 * benchmarks that ask for the same count share one sheet.
 */
#include "SyntheticSheet.h"

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>

#include "Measure.h"

namespace morvane::engine::bench {

namespace {

// Only the start is held within the side; the object may reach past it. Every draw advances the
// shared generator, so adding or reordering one changes all later objects.
std::vector<Point> RandomObject(std::mt19937_64& random, double side, ObjectKind& kind) {
    std::uniform_real_distribution<double> where(0.0, side);
    std::uniform_int_distribution<int> cells(1, 5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const Point start{where(random), where(random)};
    const double roll = unit(random);
    if (roll < 0.2) {
        kind = ObjectKind::Line;
        const double angle = unit(random) * 2.0 * std::numbers::pi;
        const double length = cells(random) * kPitch * 0.6;
        return {start, {start.x + length * std::cos(angle), start.y + length * std::sin(angle)}};
    }
    kind = roll < 0.9 ? ObjectKind::Connector : ObjectKind::Other;
    // One roll settles both kind and direction: 0.2 to 0.55 is a horizontal connector, 0.55 to 0.9
    // a vertical one, and from 0.9 a vertical Other.
    const bool horizontal = roll < 0.55;
    const double length = cells(random) * kPitch;
    const auto at = [&](double along, double across) {
        return horizontal ? Point{start.x + along, start.y + across}
                          : Point{start.x + across, start.y + along};
    };
    if (unit(random) < 0.3) {
        // A jog of a third of a cell over the middle of the run.
        return {at(0, 0),
                at(length / 3, 0),
                at(length / 3, kPitch / 3),
                at(2 * length / 3, kPitch / 3),
                at(2 * length / 3, 0),
                at(length, 0)};
    }
    return {at(0, 0), at(length, 0)};
}

}  // namespace

// References stay valid as further drawings are added, because a map does not move its elements.
const SyntheticDrawing& DrawingOf(std::size_t objects) {
    static std::map<std::size_t, SyntheticDrawing> drawings;
    auto found = drawings.find(objects);
    if (found != drawings.end()) {
        return found->second;
    }
    const double before = ResidentMB();
    SyntheticDrawing drawing;
    // Gives one object per cell on average: 1,000,000 objects make a square of 1,000 cells a side.
    drawing.side = std::sqrt(static_cast<double>(objects)) * kPitch;
    drawing.sheet = std::make_shared<Sheet>();
    drawing.sheet->Reserve(objects);
    std::mt19937_64 random(objects);
    for (std::size_t k = 0; k < objects; ++k) {
        ObjectKind kind = ObjectKind::Other;
        const std::vector<Point> vertices = RandomObject(random, drawing.side, kind);
        drawing.sheet->Add(kind, std::to_string(k), vertices);
    }
    drawing.residentMB = ResidentMB() - before;
    return drawings.emplace(objects, std::move(drawing)).first->second;
}

std::vector<Point> ZigzagConnector(std::size_t vertices) {
    std::vector<Point> points;
    points.reserve(vertices);
    for (std::size_t i = 0; i < vertices; ++i) {
        // Vertices run (0, 0), (1, 1), (2, 0) in pitches, so n of them span n - 1 pitches in x.
        points.push_back({static_cast<double>(i) * kPitch, (i % 2 == 0 ? 0.0 : 1.0) * kPitch});
    }
    return points;
}

}  // namespace morvane::engine::bench
