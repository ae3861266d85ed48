/*
 * Builds the sheet that the analysis benchmarks share and checks that it came out as intended. The
 * constructor adds the connector, the lines that cross it and those that just miss it, fills up
 * with strokes elsewhere and then builds the index. Only then is the command activated and the
 * connector bound, because placing gaps needs the bound geometry and the command's parts. A
 * closing scan must find the expected counts, or construction throws.
 */
#include "BigSheet.h"

#include <random>
#include <stdexcept>
#include <string>

#include "Engine/Document.h"
#include "Engine/Window.h"
#include "Host/session/HostApplication.h"
#include "Host/session/Screen.h"
#include "resources/Pictures.h"

namespace morvane::bench {

namespace {

using engine::ObjectKind;
using engine::Point;

constexpr double kTrack = 500.5;
constexpr std::int32_t kVertices = 10'000;
constexpr double kZigzag = 0.0001;
constexpr double kHalfGap = 0.003;
constexpr std::int32_t kGridSize = 1'000;
constexpr std::int32_t kTrackRow = 500;
constexpr std::size_t kPointers = 4'096;

}  // namespace

BigSheet::BigSheet() {
    m_sheet->Reserve(kObjects);
    std::vector<Point> track;
    track.reserve(kVertices);
    for (std::int32_t k = 0; k < kVertices; ++k) {
        const double x = 1000.0 * k / (kVertices - 1);
        // Even vertices lie below the track and odd ones above: 500.4999, 500.5001 and so on.
        track.push_back({x, kTrack + (k % 2 == 0 ? -kZigzag : kZigzag)});
    }
    m_connector = m_sheet->Add(ObjectKind::Connector, "W", track);
    m_gaps->Attach(m_connector);

    std::vector<platform::Ref<engine::DrawingObject>> crossings;
    // Both halfway between two vertices, where the connector runs through y = 500.5,
    // so that a standard gap lies on one segment.
    const auto between = [](double k) { return 1000.0 * (k + 0.5) / (kVertices - 1); };
    for (std::int32_t i = 0; i < kCrossings; ++i) {
        const double x = between(10 * i + 5);
        const std::vector<Point> across{{x, kTrack - 0.25}, {x, kTrack + 0.25}};
        crossings.push_back(m_sheet->Add(ObjectKind::Line, "X" + std::to_string(i), across));
        // The near miss starts 0.00005 above the point where the connector passes y = 500.5. That
        // is still below the connector's highest vertices, so the boxes overlap and only the exact
        // test can reject the line.
        const double nx = between(10 * i + 7);
        const std::vector<Point> above{{nx, kTrack + kZigzag / 2}, {nx, kTrack + 0.25}};
        m_sheet->Add(ObjectKind::Line, "N" + std::to_string(i), above);
    }
    Fill();
    m_sheet->BuildIndex();

    Activate();
    PlaceGaps(crossings);

    // The fixed seed repeats the positions from run to run. They stray up to 0.02 from the track,
    // far more than the zigzag's 0.0001.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> along(0.0, 1000.0);
    std::uniform_real_distribution<double> across(-0.02, 0.02);
    for (std::size_t i = 0; i < kPointers; ++i) {
        const double x = along(random);
        m_pointers.push_back({x, kTrack + across(random)});
    }
}

BigSheet::~BigSheet() = default;

void BigSheet::Fill() {
    constexpr ObjectKind kKinds[] = {ObjectKind::Line, ObjectKind::Connector, ObjectKind::Other};
    for (std::int32_t j = 0; j < kGridSize; ++j) {
        for (std::int32_t i = 0; i < kGridSize; ++i) {
            // Row 500 would put strokes at y = 500.1 to 500.25, right up to the lower ends of the
            // crossing lines, so it is left empty.
            if (j == kTrackRow) {
                continue;
            }
            // Stops at the exact total. The 2,001 objects already there leave 997,999 to add, and
            // the grid without its empty row has 999,000 cells, so it cannot run out first.
            if (static_cast<std::int32_t>(m_sheet->Size()) == kObjects) {
                return;
            }
            const std::vector<Point> stroke{{i + 0.1, j + 0.1}, {i + 0.3, j + 0.25}};
            m_sheet->Add(kKinds[(i + j) % 3], "F" + std::to_string(m_sheet->Size()), stroke);
        }
    }
}

void BigSheet::Activate() {
    auto document = std::make_shared<engine::Document>(m_sheet);
    m_application = std::make_shared<engine::Application>(
        document, std::make_shared<engine::Window>(1000, 800));
    // The ribbon bar is there but holds no bar: the hit tests never ask for one.
    m_application->EngineRibbonBars()->Add("Gapping")->EngineControls()->Add(nullptr);
    auto host = std::make_shared<host::HostApplication>(m_application, nullptr);
    m_commandControl = std::make_shared<engine::CommandControl>(host, m_reporter);
    m_mouseControl = std::make_shared<engine::MouseControl>(m_application, m_reporter);
    const GappingSite site{m_commandControl, m_mouseControl, m_reporter, m_messageBox,
                           std::make_shared<host::Screen>()};
    m_command = std::make_unique<Gapping>(site);
    // These parts work on the command's own state, so what activation and binding store there is
    // what the benchmarks read through them.
    m_parts =
        std::make_unique<GappingParts>(m_command->State(), site, EnabledButtons(), *m_command);
    m_commandControl->RaiseInitialize();
    m_command->InitializeMyConnectorObjects(m_connector);
}

void BigSheet::PlaceGaps(const std::vector<platform::Ref<engine::DrawingObject>>& crossings) {
    platform::IConnectorGeometry& geometry = *State().m_oGeometry;
    for (std::int32_t g = 0; g < kGaps / 2; ++g) {
        // With 250 rounds the highest crossing used is 4 * 249 = 996, within the 1,000 available.
        m_parts->edits.AddStandardGap(crossings[static_cast<std::size_t>(4 * g)]);
        // Between two crossings, on no crossing.
        const double x = 4 * g + 2.05;
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;
        // Finds the two ends 0.003 along the connector on either side of x, giving an orphan gap
        // about 0.006 long.
        geometry.PointAlong(x, kTrack, kHalfGap, platform::Along::TowardStart, x1, y1);
        geometry.PointAlong(x, kTrack, kHalfGap, platform::Along::TowardEnd, x2, y2);
        m_gaps->AddGap(x1, y1, x2, y2);
    }
    // Fills the lists for aiming and checks the set-up: 1,000 crossings, 250 orphans and 500 gaps,
    // with no error reported. The count also shows that the gaps added through the command reached
    // this same store.
    m_parts->scan.CheckForIntersections();
    if (State().m_lIntersectCount != kCrossings || State().m_lOrphanCount != kGaps / 2 ||
        m_gaps->Count() != kGaps || !m_reporter->Reports().empty()) {
        throw std::logic_error("the big sheet is not as described");
    }
}

BigSheet& TheBigSheet() {
    // The first caller pays for the whole build, so a benchmark has to ask for the sheet before
    // its timed loop.
    static BigSheet sheet;
    return sheet;
}

}  // namespace morvane::bench
