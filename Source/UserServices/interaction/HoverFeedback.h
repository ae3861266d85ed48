/*
 * Declares the pointer-move handler, which combines geometry, proximity, preview and pointer
 * picture into one redraw of the dynamic display.
 */
#pragma once

#include "analysis/ConnectorGeometry.h"
#include "analysis/Proximity.h"
#include "edits/PreviewGeometry.h"
#include "interaction/CursorFeedback.h"
#include "state/GappingContext.h"

namespace morvane {

// Rebuilds the preview on every pointer move.
class HoverFeedback {
  public:
    // The references are kept, not owned; the preview and cursor objects should work on the same
    // context, since they add to its display.
    HoverFeedback(GappingContext& context, ConnectorGeometry& geometry, Proximity& proximity,
                  PreviewGeometry& preview, CursorFeedback& cursor)
        : m_context(context),
          m_geometry(geometry),
          m_proximity(proximity),
          m_preview(preview),
          m_cursor(cursor) {}

    // Does nothing while the state holds no connector graphic.
    void MouseMove(double x, double y);

  private:
    GappingContext& m_context;
    ConnectorGeometry& m_geometry;
    Proximity& m_proximity;
    PreviewGeometry& m_preview;
    CursorFeedback& m_cursor;
};

}  // namespace morvane
