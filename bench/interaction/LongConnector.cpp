/*
 * Builds one drawing twice from the same numbers, as engine objects and as plain vectors, so that
 * the command and a brute-force calculation can run on equal input. The constructor lays out the
 * connector, crosses it with lines, gaps every other crossing, then selects the connector and
 * starts the command on it. It ends by checking what the command bound and by choosing the pointer
 * positions, so a finished object is ready for moves.
 */
#include "LongConnector.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "Host/session/HostApplication.h"
#include "Host/session/MessageBox.h"
#include "Host/session/Screen.h"
#include "analysis/GapMath.h"
#include "platform/Reference.h"

namespace morvane::bench {

namespace {

constexpr double kVertexSpacing = 0.001;
constexpr double kWaveHeight = 0.02;
// Ten vertex spacings, so every crossing lies as far past its nearest vertex as the first one
// does, 0.0003.
constexpr double kCrossingSpacing = 0.01;
// Off the vertices, so that each line crosses one segment.
constexpr double kFirstCrossing = 0.0053;
// More than the wave height of 0.02, so each line reaches past the connector on both sides.
constexpr double kLineHalfLength = 0.05;
constexpr std::size_t kSampleSize = 64;

// A full wave takes 2 units of x, so the 9.999 units between the first and last vertex hold about
// five.
double WaveAt(double x) {
    return kWaveHeight * std::sin(std::numbers::pi * x);
}

}  // namespace

// A bar that only answers the gap size.
class LongConnector::Bar final : public IGapBar {
  public:
    std::int32_t size = 0;

    bool RibbonBar() override { return false; }
    void SetRibbonBar(bool) override {}
    std::string Caption() override { return {}; }
    void SetCaption(const std::string&) override {}
    std::int32_t PreferredWidth() override { return 0; }
    void SetPreferredWidth(std::int32_t) override {}
    std::int32_t PreferredHeight() override { return 0; }
    void SetPreferredHeight(std::int32_t) override {}
    std::int32_t PreferredDockState() override { return 0; }
    void SetPreferredDockState(std::int32_t) override {}
    bool GappingEnabled() override { return true; }
    std::int32_t GapSize() override { return size; }
    void EnableHealButton(bool) override {}
    void Advise(IGapBarEvents*) override {}
    void Unadvise(IGapBarEvents*) override {}
};

LongConnector::LongConnector()
    : m_reporter(std::make_shared<host::ErrorReporter>()),
      m_store(std::make_shared<host::GapStore>()),
      m_bar(std::make_shared<Bar>()) {
    auto sheet = std::make_shared<engine::Sheet>();
    for (std::int32_t i = 0; i < kVertices; ++i) {
        const double x = i * kVertexSpacing;
        m_plain.vertices.push_back({x, WaveAt(x)});
    }
    const auto wire = sheet->Add(engine::ObjectKind::Connector, "W", m_plain.vertices);
    const auto wireGeometry = platform::As<platform::IConnectorGeometry>(wire->Geometry());

    for (std::int32_t k = 0; k < kCrossings; ++k) {
        // The last crossing, k = 999, falls at 9.9953, still short of the last vertex at 9.999.
        const double x = kFirstCrossing + k * kCrossingSpacing;
        const Segment line{{x, -kLineHalfLength}, {x, kLineHalfLength}};
        m_plain.crossings.push_back(line);
        const std::vector<engine::Point> ends{line.from, line.to};
        const auto object = sheet->Add(engine::ObjectKind::Line, "L" + std::to_string(k), ends);
        if (k % 2 == 0) {
            std::int32_t count = 0;
            std::vector<double> points;
            std::vector<bool> flags;
            // The gap is centred on the engine's own intersection and not on WaveAt(x), because
            // the connector runs straight between vertices. If no intersection came back, at(0)
            // would throw.
            wireGeometry->Intersections(object->Geometry(), count, points, flags);
            GapEnds gap{};
            wireGeometry->PointAlong(points.at(0), points.at(1), kHalfGap,
                                     platform::Along::TowardStart, gap.x1, gap.y1);
            wireGeometry->PointAlong(points.at(0), points.at(1), kHalfGap,
                                     platform::Along::TowardEnd, gap.x2, gap.y2);
            m_store->AddGap(gap.x1, gap.y1, gap.x2, gap.y2);
            m_plain.gaps.push_back(gap);
        }
    }
    m_store->Attach(wire);

    auto document = std::make_shared<engine::Document>(sheet);
    // The selection must be in place before RaiseInitialize, as the check after it expects the
    // connector to be bound by then.
    document->EngineSelectSet()->Replace({wire});
    auto window = std::make_shared<engine::Window>(1000, 800, 0.0002, engine::Point{5.0, 0.0});
    m_application = std::make_shared<engine::Application>(document, window);
    m_application->EngineRibbonBars()->Add("Gapping")->EngineControls()->Add(m_bar);
    auto host = std::make_shared<host::HostApplication>(m_application, nullptr);

    m_commandControl = std::make_shared<engine::CommandControl>(host, m_reporter);
    m_mouse = std::make_shared<engine::MouseControl>(m_application, m_reporter);
    m_command = std::make_unique<Gapping>(GappingSite{m_commandControl, m_mouse, m_reporter,
                                                      std::make_shared<host::MessageBox>(),
                                                      std::make_shared<host::Screen>()});
    m_commandControl->RaiseInitialize();
    const GappingState& s = m_command->State();
    // A different binding would mean timing a different amount of work, so the setup stops here.
    if (!m_reporter->Reports().empty() || s.m_lVertexCount != kVertices ||
        s.m_lIntersectCount != kCrossings || s.m_lOrphanCount != 0) {
        throw std::logic_error("the long connector was not bound as planned");
    }

    for (std::size_t i = 0; i < kSampleSize; ++i) {
        // The crossing number i * 15 + 7 runs from 7 to 952, within the 1,000 made. It is odd for
        // even i and even for odd i, so the pointers alternate between ungapped and gapped
        // crossings.
        const double x = kFirstCrossing + static_cast<double>(i * 15 + 7) * kCrossingSpacing;
        m_sample.push_back({x + 0.0004, WaveAt(x) + 0.0006});
    }
}

// The ribbon bar was given this same object, so the size can change between benchmarks without
// building the drawing again.
void LongConnector::UseSize(std::int32_t size) {
    m_bar->size = size;
}

}  // namespace morvane::bench
