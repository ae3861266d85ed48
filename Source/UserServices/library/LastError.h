#pragma once

#include <string>

// The text behind an entry point's failure, for the host to read (MorvaneLastError).
namespace morvane::server {

void SetLastError(std::string text);
void ClearLastError();
const std::string& LastError();

}  // namespace morvane::server
