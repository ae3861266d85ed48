#pragma once

class QString;
class QWidget;

namespace morvane::editor {

// Tells the user what went wrong in a message box, or on the standard error while a
// script plays, where nobody is there to close one.
void Warn(QWidget& parent, bool playing, const QString& text);

}  // namespace morvane::editor
