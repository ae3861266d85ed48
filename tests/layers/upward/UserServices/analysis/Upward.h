#pragma once

// An analysis header that reaches up to the command: the layer check refuses it.
#include "command/Gapping.h"
