#pragma once

#include "command/Gapping.h"
#include "gapbar/GapBar.h"
#include "library/MemberTable.h"

namespace morvane::server {

// The members of _Gapping and of _GapBar, each in its published order.
const PublishedMembers<Gapping>& GappingMembers();
const PublishedMembers<GapBar>& GapBarMembers();

}  // namespace morvane::server
