#pragma once

#include <cstdint>

// What keeps the library loaded: control objects alive and class factories locked.
namespace morvane::server {

void ObjectCreated();
void ObjectDestroyed();
void FactoryLocked();
// An unlock without a lock is passed over: the count never goes below zero.
void FactoryUnlocked();
std::int32_t LiveObjectCount();
std::int32_t FactoryLockCount();
bool CanUnload();

}  // namespace morvane::server
