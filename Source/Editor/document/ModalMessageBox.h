#pragma once

#include <cstdint>

#include "Host/session/MessageBox.h"

class QWidget;

namespace morvane::editor {

// Shows a message of the command as a modal QMessageBox with the title, text, icon
// and buttons its style asks for, and answers the button pressed. When the editor
// plays a script nobody presses one: the box answers its default button once it is up.
std::int32_t ShowModal(QWidget* parent, const host::ShownMessage& message, bool pressDefault);

}  // namespace morvane::editor
