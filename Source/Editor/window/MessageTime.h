#pragma once

namespace morvane::editor {

// How long the status bar tells what an action did, in milliseconds.
constexpr int kMessageTime = 8000;

}  // namespace morvane::editor
