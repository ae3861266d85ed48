/*
 * Keeps one error text per thread, so a failure on one thread cannot overwrite another's.
 */
#include "library/LastError.h"

namespace morvane::server {

namespace {

thread_local std::string t_lastError;

}  // namespace

void SetLastError(std::string text) {
    t_lastError = std::move(text);
}

void ClearLastError() {
    t_lastError.clear();
}

const std::string& LastError() {
    return t_lastError;
}

}  // namespace morvane::server
