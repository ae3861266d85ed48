#pragma once

#include <string>

class QWidget;

namespace morvane::editor {

enum class ConflictDecision { KeepMine, TakeTheirs };

// Asks the user whose gaps a connector keeps when someone else recorded it after this
// window read it: the gaps shown here, or the ones they recorded. There is no way out
// of the box but the two answers.
ConflictDecision AskAboutConflict(QWidget* parent, const std::string& connector);

}  // namespace morvane::editor
