#pragma once

#include "library/ComServer.h"
#include "platform/Object.h"

// What an object value of the binary interface points to: host, engine and library are
// C++ on this platform, so an object crosses as a counted reference.
struct MvObjectRef {
    morvane::platform::Ref<morvane::platform::Object> object;
};
