#pragma once

#include <string>

namespace morvane::test {

// The shell words that bound a program to about 3 GB of address space, so that reading
// without a bound fails where a bounded read does not; nothing under AddressSanitizer,
// which reserves terabytes of shadow memory as the program starts.
inline std::string BoundedAddressSpace() {
#if defined(__SANITIZE_ADDRESS__)
    return "";
#else
    return "ulimit -v 3000000; ";
#endif
}

}  // namespace morvane::test
