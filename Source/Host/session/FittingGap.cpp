/*
 * Finds a half-width of gap for a drawing that has none, by opening it briefly in the engine.
 */
#include "Host/session/FittingGap.h"

#include "Batch/FittingGap.h"
#include "Host/session/EngineDrawing.h"

namespace morvane::host {

void GiveFittingGap(Drawing& drawing) {
    if (drawing.gap) {
        return;
    }
    const EngineDrawing engine(drawing, {});
    drawing.gap = batch::FittingHalfGap(*engine.Sheet());
}

}  // namespace morvane::host
