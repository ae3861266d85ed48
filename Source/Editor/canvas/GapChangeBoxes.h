#pragma once

#include <span>
#include <vector>

#include "Engine/Point.h"
#include "Host/drawing/Gap.h"

namespace morvane::editor {

// Where a connector through `vertices` looks otherwise with the gaps `after` than with
// `before`: for each gap that only one of them holds, the box of its ends and of the
// stretch it cuts out of the connector, grown by half its length (as high as a hop over
// it rises). Outside these boxes the connector looks the same.
std::vector<engine::Box> GapChangeBoxes(std::span<const engine::Point> vertices,
                                        const host::Gaps& before, const host::Gaps& after);

}  // namespace morvane::editor
