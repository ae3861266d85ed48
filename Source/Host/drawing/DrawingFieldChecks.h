#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Host/drawing/Drawing.h"
#include "Host/drawing/DrawingFields.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/DrawingSink.h"
#include "Host/drawing/DrawingUnits.h"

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
    // Entry `index` of another array of entries, which have no ids.
    Place(const std::string& file, const char* array, std::size_t index)
        : m_file(file), m_array(array), m_index(index) {}

    [[noreturn]] void Refuse(const std::string& field, const std::string& problem) const;
    // The refusal's text, for a refusal raised as another error.
    std::string Message(const std::string& field, const std::string& problem) const;

  private:
    std::string Object() const;

    const std::string& m_file;
    const char* m_array = "objects";
    std::optional<std::size_t> m_index;
    const std::string* m_id = nullptr;
};

// A text field's value, refused when it is missing or not a string.
const std::string& TextOf(const Place& place, const char* field, const TextField& text);
// Refuses the first faulty row of `rows`, if any.
void RefuseRows(const Place& place, const char* field, const RowsField& rows);

// What the reader found of "annotations": the entries read up to the first refused, in the
// file's units, and that refusal.
struct ReadAnnotations {
    std::vector<Annotation> kept;
    std::optional<DrawingFileError> refused;
};

// The entry of "annotations" as read, in the file's units, or a DrawingFileError naming
// what is wrong.
Annotation AnnotationOf(const std::string& file, const AnnotationFields& entry, std::size_t index);

// The drawing's "sheet" in metres, or a DrawingFileError naming what is wrong.
Sheet SheetOf(const Place& place, const ReadField<SheetFields>& field, const Unit& unit);
void AnnotationsToMetres(std::vector<Annotation>& annotations, const Unit& unit);

// The entry of "objects" as read, once checked (views into `entry`), or a DrawingFileError
// naming what is wrong.
CheckedEntry EntryOf(const std::string& file, const EntryFields& entry, std::size_t index);

// The drawing without its objects, once its own fields, the entries kept (read up to the
// first entry refused) and that refusal have been checked in the order a reader of the file
// expects: the drawing's fields first, then the ids, then the entries, then the annotations
// and the sheet, then the selection. The entries and annotations are then brought into
// metres.
Drawing DrawingOf(const std::string& file, const DrawingFields& fields, DrawingSink& entries,
                  const std::optional<DrawingFileError>& refused, ReadAnnotations& annotations);

}  // namespace morvane::host
