#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Application.h"
#include "Engine/CommandControl.h"
#include "Engine/DrawingObject.h"
#include "Engine/MouseControl.h"
#include "Engine/Sheet.h"
#include "Host/session/ErrorReporter.h"
#include "Host/records/GapStore.h"
#include "Host/session/MessageBox.h"
#include "WalkingSheet.h"
#include "command/Gapping.h"
#include "command/GappingParts.h"

namespace morvane::bench {

// A sheet of 1,000,000 objects made through the engine, and the command activated
// on it with its one long connector bound:
// - the connector: 10,000 vertices zigzagging by 0.0001 about y = 500.5, x 0 to 1000;
// - 1,000 lines crossing it, at x = i + 0.55;
// - 1,000 lines inside its range box that do not touch it;
// - 500 gaps: standard gaps on every fourth crossing and as many orphans between;
// - short lines, connectors and other outlines on a 1,000 by 1,000 grid around it.
class BigSheet {
  public:
    static constexpr std::int32_t kObjects = 1'000'000;
    static constexpr std::int32_t kCrossings = 1'000;
    static constexpr std::int32_t kGaps = 500;

    BigSheet();
    ~BigSheet();
    BigSheet(const BigSheet&) = delete;
    BigSheet& operator=(const BigSheet&) = delete;

    GappingParts& Parts() { return *m_parts; }
    GappingState& State() { return m_command->State(); }
    const platform::Ref<engine::Sheet>& Sheet() const { return m_sheet; }
    const platform::Ref<engine::DrawingObject>& Connector() const { return m_connector; }
    const platform::Ref<host::GapStore>& Gaps() const { return m_gaps; }
    const host::ErrorReporter& Errors() const { return *m_reporter; }

    // The area query the scan runs on: the engine's indexed sheet, or a walk over it.
    void QueryIndexed() { State().m_oSheet = m_sheet; }
    void QueryByWalking() { State().m_oSheet = m_walking; }

    // Pointer positions along the connector, the same on every run.
    const std::vector<engine::Point>& Pointers() const { return m_pointers; }

  private:
    void Fill();
    void Activate();
    void PlaceGaps(const std::vector<platform::Ref<engine::DrawingObject>>& crossings);

    platform::Ref<engine::Sheet> m_sheet = std::make_shared<engine::Sheet>();
    platform::Ref<WalkingSheet> m_walking = std::make_shared<WalkingSheet>(m_sheet);
    platform::Ref<engine::DrawingObject> m_connector;
    platform::Ref<host::GapStore> m_gaps = std::make_shared<host::GapStore>();
    platform::Ref<host::ErrorReporter> m_reporter = std::make_shared<host::ErrorReporter>();
    platform::Ref<host::MessageBox> m_messageBox = std::make_shared<host::MessageBox>();
    platform::Ref<engine::Application> m_application;
    platform::Ref<engine::CommandControl> m_commandControl;
    platform::Ref<engine::MouseControl> m_mouseControl;
    std::unique_ptr<Gapping> m_command;
    std::unique_ptr<GappingParts> m_parts;
    std::vector<engine::Point> m_pointers;
};

// Built on first use, kept for the whole run.
BigSheet& TheBigSheet();

}  // namespace morvane::bench
