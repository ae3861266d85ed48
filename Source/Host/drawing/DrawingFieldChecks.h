#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Host/drawing/Drawing.h"
#include "Host/drawing/DrawingFields.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/DrawingSink.h"

namespace morvane::host {

// Where a fault lies: the file, then the object (or the drawing itself). The description
// is put together only when something is refused.
class Place {
  public:
    // The drawing itself.
    explicit Place(const std::string& file) : m_file(file) {}
    // Entry `index` of "objects", named by its id when there is one.
    Place(const std::string& file, std::size_t index, const std::string* id = nullptr)
        : m_file(file), m_index(index), m_id(id) {}

    [[noreturn]] void Refuse(const std::string& field, const std::string& problem) const;

  private:
    std::string Object() const;

    const std::string& m_file;
    std::optional<std::size_t> m_index;
    const std::string* m_id = nullptr;
};

// The entry of "objects" as read, once checked (views into `entry`), or a DrawingFileError
// naming what is wrong.
CheckedEntry EntryOf(const std::string& file, const EntryFields& entry, std::size_t index);

// The drawing without its objects, once its own fields, the entries kept (read up to the
// first entry refused) and that refusal have been checked in the order a reader of the file
// expects: the drawing's fields first, then the ids, then the entries, then the selection.
// The entries are then brought into metres.
Drawing DrawingOf(const std::string& file, const DrawingFields& fields, DrawingSink& entries,
                  const std::optional<DrawingFileError>& refused);

}  // namespace morvane::host
