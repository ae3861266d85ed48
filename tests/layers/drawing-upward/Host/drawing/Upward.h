#pragma once

// The drawing file knows nothing of the records kept of it.
#include "Host/drawing/Drawing.h"
#include "Host/records/GapDatabase.h"
