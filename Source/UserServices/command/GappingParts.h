/*
 * Builds the gapping command's parts as one object. `geometry` is the base, the analysis and
 * editing parts use it, and the click, hover and binding parts sit on top of those. They share
 * state through `context`.
 */
#pragma once

#include <utility>

#include "analysis/ConnectorGeometry.h"
#include "analysis/IntersectionScan.h"
#include "analysis/Proximity.h"
#include "command/ConnectorBinding.h"
#include "edits/GapEdits.h"
#include "edits/PreviewGeometry.h"
#include "interaction/ClickHandling.h"
#include "interaction/CommandActions.h"
#include "interaction/CursorFeedback.h"
#include "interaction/HoverFeedback.h"
#include "platform/ControlSites.h"
#include "resources/ImageList.h"
#include "state/GappingContext.h"
#include "state/GappingState.h"

namespace morvane {

// The command's collaborators on one state record, each wired to exactly the others
// it uses; what they ask of the command as a whole goes to `command`.
struct GappingParts {
    GappingParts(GappingState& state, GappingSite sited, ImageList cursorPictures,
                 ICommandActions& command)
        : site(std::move(sited)),
          context{state, site},
          geometry(context),
          scan(context, geometry),
          proximity(context, geometry),
          edits(context, geometry),
          preview(context, geometry),
          cursor(context, std::move(cursorPictures)),
          clicks(context, geometry, proximity, edits, command),
          hover(context, geometry, proximity, preview, cursor),
          binding(context, edits, scan) {}
    // Parts such as GapEdits keep references to `context` and `geometry`, so the parts of a copy
    // would still point into the source object.
    GappingParts(const GappingParts&) = delete;
    GappingParts& operator=(const GappingParts&) = delete;

    // Members are built in this order, whatever the initialiser list says, so a part must stay
    // below the ones its constructor takes; `hover`, for example, needs `preview` and `cursor` to
    // exist first.
    GappingSite site;
    GappingContext context;
    ConnectorGeometry geometry;
    IntersectionScan scan;
    Proximity proximity;
    GapEdits edits;
    PreviewGeometry preview;
    CursorFeedback cursor;
    ClickHandling clicks;
    HoverFeedback hover;
    ConnectorBinding binding;
};

}  // namespace morvane
