/*
 * Holds both sizes of a standard gap change and applies one or the other through
 * OpenDrawing::SetStandardGap.
 */
#include "document/StandardGapChange.h"

#include "document/OpenDrawing.h"

namespace morvane::editor {

StandardGapChange::StandardGapChange(OpenDrawing& drawing, std::optional<double> before,
                                     std::optional<double> after)
    : m_drawing(drawing), m_before(before), m_after(after) {
    setText(QObject::tr("standard gap size"));
}

void StandardGapChange::undo() {
    m_drawing.SetStandardGap(m_before);
}

void StandardGapChange::redo() {
    // Also runs on the push, and that is what first applies the size.
    m_drawing.SetStandardGap(m_after);
}

}  // namespace morvane::editor
