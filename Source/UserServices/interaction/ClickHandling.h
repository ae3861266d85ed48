/*
 * Declares the click handler, which reads and writes the shared gapping state and hands work to
 * the geometry, proximity, edit and command objects.
 */
#pragma once

#include <cstdint>

#include "analysis/ConnectorGeometry.h"
#include "analysis/Proximity.h"
#include "edits/GapEdits.h"
#include "interaction/CommandActions.h"
#include "state/GappingContext.h"

namespace morvane {

// Turns clicks into binding, edits and the end of the command.
class ClickHandling {
  public:
    // Keeps references without owning them, so the arguments must outlive this object.
    ClickHandling(GappingContext& context, ConnectorGeometry& geometry, Proximity& proximity,
                  GapEdits& edits, ICommandActions& command)
        : m_context(context),
          m_geometry(geometry),
          m_proximity(proximity),
          m_edits(edits),
          m_command(command) {}

    // Button 1 is left and 2 is right; others do nothing. `located` matters while no connector is
    // bound.
    void MouseClick(std::int16_t button, double x, double y,
                    const platform::Ref<platform::Object>& located);

  private:
    GappingContext& m_context;
    ConnectorGeometry& m_geometry;
    Proximity& m_proximity;
    GapEdits& m_edits;
    ICommandActions& m_command;
};

}  // namespace morvane
