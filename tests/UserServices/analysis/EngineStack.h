/*
 * Declares a test stack that joins the real engine classes to fakes sharing one journal, so calls
 * on different services can be compared in order. Tests draw on the sheet, bind a connector, move
 * the pointer, and then read the command's state, the journal or the fakes. The public members are
 * the live objects the command works with, so a change made through them takes effect on the
 * running command.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/CommandControl.h"
#include "Engine/DrawingObject.h"
#include "Engine/MouseControl.h"
#include "Engine/Sheet.h"
#include "command/Gapping.h"
#include "command/GappingParts.h"
#include "resources/Pictures.h"
#include "support/GapBar.h"
#include "support/HostServices.h"
#include "support/Journal.h"

namespace morvane::test {

// The command activated on the real engine with nothing selected. The host's
// services are recording fakes; connectors without gaps get a fake store on binding.
class EngineStack {
  public:
    EngineStack();

    platform::Ref<engine::DrawingObject> Add(engine::ObjectKind kind, const std::string& id,
                                             const std::vector<engine::Point>& vertices);
    platform::Ref<engine::DrawingObject> AddLine(const std::string& id, engine::Point from,
                                                 engine::Point to);
    // A connector on the sheet holding these gaps.
    platform::Ref<engine::DrawingObject> AddConnector(const std::string& id,
                                                      const std::vector<engine::Point>& vertices,
                                                      std::vector<fake::Gap> gaps = {});
    // Gives `object` a store with these gaps.
    platform::Ref<fake::GapStore> GiveGaps(const platform::Ref<engine::DrawingObject>& object,
                                           std::vector<fake::Gap> gaps);

    // Hands the connector straight to the command, without going through a selection. The
    // connector should already be on the sheet.
    void Bind(const platform::Ref<engine::DrawingObject>& connector);
    // Moves the pointer there (the command hears the move).
    void PointerAt(double x, double y);

    // Must stay the first member: the default initialisers of the fakes below take it, and members
    // are initialised in declaration order.
    std::shared_ptr<fake::Journal> journal = std::make_shared<fake::Journal>();
    platform::Ref<engine::Sheet> sheet = std::make_shared<engine::Sheet>();
    platform::Ref<engine::Application> application;
    platform::Ref<fake::ErrorReporter> reporter = std::make_shared<fake::ErrorReporter>(journal);
    platform::Ref<fake::MessageBox> messageBox = std::make_shared<fake::MessageBox>(journal);
    platform::Ref<fake::GapBar> bar = std::make_shared<fake::GapBar>(journal);
    // Null until the constructor body fills it, as are application, mouseControl, command and
    // parts.
    platform::Ref<engine::CommandControl> commandControl;
    platform::Ref<engine::MouseControl> mouseControl;
    // Declared before parts, which is built from this command and its state. Destruction runs in
    // reverse order, so parts goes first.
    std::unique_ptr<Gapping> command;
    std::unique_ptr<GappingParts> parts;

    GappingState& State() { return command->State(); }
    GappingParts& Parts() { return *parts; }

  private:
    // Call this after both controls are made; it passes on whatever they hold at that moment.
    GappingSite Site() const;

    platform::Ref<fake::Screen> m_screen = std::make_shared<fake::Screen>(journal);
    platform::Ref<fake::DatabaseServer> m_database =
        std::make_shared<fake::DatabaseServer>(journal);
    platform::Ref<fake::RecordLookup> m_lookup = std::make_shared<fake::RecordLookup>(journal);
    platform::Ref<fake::DocumentRecord> m_documentRecord =
        std::make_shared<fake::DocumentRecord>(journal);
    platform::Ref<fake::HostApplication> m_host = std::make_shared<fake::HostApplication>(journal);
};

}  // namespace morvane::test
