#pragma once

#include <cstdint>
#include <vector>

namespace morvane::host {

// The places of the objects of one sheet that were given a gap store, told as each store
// is attached, so that the stores are found without walking every object of the sheet.
class StoredObjects {
  public:
    void Add(std::uint32_t place);
    // The places told so far, each once, in the order of the sheet.
    const std::vector<std::uint32_t>& Places() const;

  private:
    // Places told in order (as a drawing is read or gapped whole) go straight to the end;
    // the others wait in m_unsorted until the places are next read.
    mutable std::vector<std::uint32_t> m_places;
    mutable std::vector<std::uint32_t> m_unsorted;
};

}  // namespace morvane::host
