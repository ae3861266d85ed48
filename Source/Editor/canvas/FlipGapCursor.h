#pragma once

#include <QCursor>

namespace morvane::editor {

// The pointer while Flip Gap waits for its click: an arrow with a badge beside it, as
// the gapping command shows its gap and heal pictures, of a gap moving from one wire
// of a crossing to the other.
QCursor FlipGapCursor();

}  // namespace morvane::editor
