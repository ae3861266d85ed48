/*
 * Turns the raw fields of a drawing file into checked values, throwing a DrawingFileError that
 * names the place at the first fault. EntryOf checks one object by itself and hands back views
 * into the fields it was given. DrawingOf checks what needs the whole file: the drawing's own
 * fields, unique ids and the selection; it also raises the refusals saved from reading entries and
 * annotations, in a fixed order. Only after that are values brought into metres, and the checks
 * that depend on metres come last.
 */
#include "Host/drawing/DrawingFieldChecks.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>
#include <string_view>

#include "Host/drawing/DrawingExtent.h"
#include "Host/drawing/DrawingUnits.h"

namespace morvane::host {

void Place::Refuse(const std::string& field, const std::string& problem) const {
    throw DrawingFileError(Message(field, problem));
}

std::string Place::Message(const std::string& field, const std::string& problem) const {
    return m_file + ": " + Object() + ": field \"" + field + "\": " + problem;
}

// Without an index the place is the drawing itself. Otherwise the array position is given,
// preceded by the id if known: object "c1" (objects[0]), or just annotations[3].
std::string Place::Object() const {
    if (!m_index) {
        return "drawing";
    }
    std::string position = m_array + ("[" + std::to_string(*m_index) + "]");
    return m_id != nullptr ? "object \"" + *m_id + "\" (" + position + ")" : position;
}

void RefuseRows(const Place& place, const char* field, const RowsField& rows) {
    if (rows.fault == RowsField::Fault::None) {
        return;
    }
    const std::string row = std::string(field) + "[" + std::to_string(rows.faultRow) + "]";
    const std::string number = row + "[" + std::to_string(rows.faultColumn) + "]";
    // Refuse never returns, so the first two cases need no break. A bad row is named as gaps[2], a
    // bad number inside it as gaps[2][3].
    switch (rows.fault) {
        case RowsField::Fault::NotARow:
            place.Refuse(row, "must be an array of " + std::to_string(rows.width) + " numbers");
        case RowsField::Fault::NotANumber:
            place.Refuse(number, "must be a number");
        case RowsField::Fault::None:
            break;
    }
}

// The result refers to the field's own string, so the field must outlive it. An empty string
// passes; callers that need more, as for ids, test for it themselves.
const std::string& TextOf(const Place& place, const char* field, const TextField& text) {
    if (!text.present) {
        place.Refuse(field, "missing");
    }
    if (!text.wellTyped) {
        place.Refuse(field, "must be a string");
    }
    return text.value;
}

namespace {

ObjectKind KindOf(const Place& place, const TextField& field) {
    const std::string& kind = TextOf(place, "kind", field);
    if (kind == "connector") {
        return ObjectKind::Connector;
    }
    if (kind == "line") {
        return ObjectKind::Line;
    }
    if (kind == "other") {
        return ObjectKind::Other;
    }
    place.Refuse("kind", "must be \"connector\", \"line\" or \"other\", not \"" + kind + "\"");
}

std::span<const double> PointsOf(const Place& place, const RowsField& field, ObjectKind kind) {
    if (!field.present) {
        place.Refuse("points", "missing");
    }
    if (!field.isArray) {
        place.Refuse("points", "must be an array of [x, y] pairs");
    }
    // Row faults are refused before counting, because the numbers stop at the first faulty row and
    // a count taken from them would blame the wrong thing.
    RefuseRows(place, "points", field);
    const std::span<const double> numbers(field.numbers.data(), field.numbers.size() / 2 * 2);
    const std::size_t count = numbers.size() / 2;
    if (kind == ObjectKind::Connector && count < 2) {
        place.Refuse("points", "a connector needs at least two points");
    }
    if (kind == ObjectKind::Line && count != 2) {
        place.Refuse("points", "a line has exactly two points");
    }
    // Every point is compared with the first, exactly, so A, A, B passes and A, A does not. An
    // empty list never enters the loop and is refused too, which means objects of kind "other"
    // also need two distinct points.
    bool distinct = false;
    for (std::size_t i = 2; i < numbers.size() && !distinct; i += 2) {
        distinct = numbers[i] != numbers[0] || numbers[i + 1] != numbers[1];
    }
    if (!distinct) {
        place.Refuse("points", "needs at least two distinct points");
    }
    return numbers;
}

// Whether the field is present is left to the caller. An empty array is accepted and yields no
// gaps.
std::span<const double> GapsOf(const Place& place, const RowsField& field) {
    if (!field.isArray) {
        place.Refuse("gaps", "must be an array of [x1, y1, x2, y2] gaps");
    }
    RefuseRows(place, "gaps", field);
    return {field.numbers.data(), field.numbers.size() / 4 * 4};
}

// The format is checked before the version, so a file of another kind is told about its format and
// not about a version number.
void CheckFormat(const Place& place, const DrawingFields& fields) {
    if (!fields.isObject) {
        place.Refuse("format", "the file must hold one JSON object");
    }
    if (TextOf(place, "format", fields.format) != kDrawingFormat) {
        place.Refuse("format", std::string("must be \"") + kDrawingFormat + "\"");
    }
    if (!fields.version.present) {
        place.Refuse("version", "missing");
    }
    if (!fields.version.wellTyped || fields.version.value != kDrawingVersion) {
        place.Refuse("version", "must be " + std::to_string(kDrawingVersion));
    }
}

// Points apart in the file's units may be one in metres, where they are among the smallest.
void CheckDistinctInMetres(const std::string& file, const DrawingSink& entries, const Unit& unit) {
    // With both factors 1 the conversion changes no number, and PointsOf has already compared the
    // points as they stand.
    if (unit.times == 1.0 && unit.over == 1.0) {
        return;
    }
    for (std::size_t index = 0; index < entries.Count(); ++index) {
        // Reading point 0 relies on PointsOf having refused entries without points.
        const Point first = entries.PointAt(index, 0);
        bool distinct = false;
        for (std::size_t k = 1; k < entries.PointCount(index) && !distinct; ++k) {
            distinct = !(entries.PointAt(index, k) == first);
        }
        if (!distinct) {
            const std::string id(entries.Id(index));
            Place(file, index, &id)
                .Refuse("points", "lie too close together to be told apart in metres");
        }
    }
}

// Positions of the entries ordered by id, equal ids in file order.
std::vector<std::uint32_t> ById(const DrawingSink& entries) {
    std::vector<std::uint32_t> order(entries.Count());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t l, std::uint32_t r) {
        return entries.Id(l) < entries.Id(r);
    });
    return order;
}

// The first entry, in file order, whose id an earlier entry has.
std::optional<std::size_t> FirstRepeatedId(const DrawingSink& entries,
                                           const std::vector<std::uint32_t>& byId) {
    std::optional<std::size_t> first;
    for (std::size_t k = 1; k < byId.size(); ++k) {
        const bool repeats = entries.Id(byId[k]) == entries.Id(byId[k - 1]);
        // Only the second holder of each id is a candidate; the smallest such position wins. For
        // ids b, a, b, a, b the sorted positions are 1, 3, 0, 2, 4: the candidates are 3 for a and
        // 2 for b, so the result is 2, and 4 is passed over as the third b.
        const bool secondOfItsId = k < 2 || entries.Id(byId[k - 2]) != entries.Id(byId[k]);
        if (repeats && secondOfItsId && (!first || byId[k] < *first)) {
            first = byId[k];
        }
    }
    return first;
}

// A binary search, so byId must be the id order of these same entries.
bool HasId(const DrawingSink& entries, const std::vector<std::uint32_t>& byId,
           std::string_view id) {
    const auto found = std::lower_bound(byId.begin(), byId.end(), id,
                                        [&](std::uint32_t position, std::string_view wanted) {
                                            return entries.Id(position) < wanted;
                                        });
    return found != byId.end() && entries.Id(*found) == id;
}

std::vector<std::string> SelectionOf(const Place& place, const DrawingFields& fields,
                                     const DrawingSink& entries,
                                     const std::vector<std::uint32_t>& byId) {
    std::vector<std::string> selection;
    if (!fields.selection.present) {
        return selection;
    }
    if (!fields.selection.wellTyped) {
        place.Refuse("selection", "must be an array of object ids");
    }
    // Order and repeats are kept as the file has them, and an unknown id is refused under its own
    // position in the list.
    for (std::size_t i = 0; i < fields.selection.value.size(); ++i) {
        const std::string field = "selection[" + std::to_string(i) + "]";
        const std::string& id = TextOf(place, field.c_str(), fields.selection.value[i]);
        if (!HasId(entries, byId, id)) {
            place.Refuse(field, "no object has the id \"" + id + "\"");
        }
        selection.push_back(id);
    }
    return selection;
}

}  // namespace

CheckedEntry EntryOf(const std::string& file, const EntryFields& entry, std::size_t index) {
    // Until the id has been checked, faults can be named by position only; afterwards `place`
    // names the object by its id as well.
    Place unnamed(file, index);
    if (!entry.isObject) {
        unnamed.Refuse("objects", "each object must be a JSON object");
    }
    const std::string& id = TextOf(unnamed, "id", entry.id);
    if (id.empty()) {
        unnamed.Refuse("id", "must not be empty");
    }
    Place place(file, index, &id);
    CheckedEntry checked;
    checked.id = id;
    checked.kind = KindOf(place, entry.kind);
    checked.points = PointsOf(place, entry.points, checked.kind);
    // Gaps on an object that is not a connector are ignored without being checked, even when
    // malformed.
    if (checked.kind == ObjectKind::Connector && entry.gaps.present) {
        checked.gaps = GapsOf(place, entry.gaps);
    }
    if (entry.layer.present) {
        checked.layer = TextOf(place, "layer", entry.layer);
    }
    return checked;
}

Drawing DrawingOf(const std::string& file, const DrawingFields& fields, DrawingSink& entries,
                  const std::optional<DrawingFileError>& refused, ReadAnnotations& annotations) {
    const Place place(file);
    CheckFormat(place, fields);
    Drawing drawing;
    drawing.units = TextOf(place, "units", fields.units);
    const std::optional<Unit> unit = DrawingUnit(drawing.units);
    if (!unit) {
        place.Refuse("units", "must be \"m\", \"mm\" or \"in\", not \"" + drawing.units + "\"");
    }
    if (fields.gap.present) {
        // Above 0 in metres too, which a value of the file's smallest may not be.
        if (!fields.gap.wellTyped || !(unit->ToMetres(fields.gap.value) > 0.0)) {
            place.Refuse("gap", "must be a number above 0 (the half-width of the standard gap)");
        }
        drawing.gap = unit->ToMetres(fields.gap.value);
    }
    if (fields.id.present) {
        drawing.id = TextOf(place, "id", fields.id);
        if (drawing.id.empty()) {
            place.Refuse("id", "must not be empty");
        }
    }
    if (!fields.objects.present) {
        place.Refuse("objects", "missing");
    }
    if (!fields.objects.wellTyped) {
        place.Refuse("objects", "must be an array");
    }
    // Built once and used twice, for the repeated ids here and for the selection below.
    const std::vector<std::uint32_t> byId = ById(entries);
    if (const auto repeated = FirstRepeatedId(entries, byId)) {
        const std::string id(entries.Id(*repeated));
        Place(file, *repeated, &id).Refuse("id", "another object has this id");
    }
    // The refusal of an entry waits until here so that faults in the drawing's own fields, and ids
    // repeated among the entries kept before it, are reported first.
    if (refused) {
        throw *refused;
    }
    if (fields.annotations.present && !fields.annotations.wellTyped) {
        place.Refuse("annotations", "must be an array");
    }
    if (annotations.refused) {
        throw *annotations.refused;
    }
    if (fields.sheet.present) {
        drawing.sheet = SheetOf(place, fields.sheet, *unit);
    }
    drawing.selection = SelectionOf(place, fields, entries, byId);
    drawing.others = fields.others;
    // Takes the annotations out of the caller's struct, which should not be read for them
    // afterwards.
    drawing.annotations = std::move(annotations.kept);
    AnnotationsToMetres(drawing.annotations, *unit);
    // The two checks below read the entries in metres, so they must follow this conversion. Points
    // that differ in the file's units can round to the same value here, and a number within the
    // bound in metres may have been far above it in millimetres.
    entries.ToMetres(*unit);
    CheckDistinctInMetres(file, entries, *unit);
    CheckExtent(file, entries, drawing.annotations, drawing.sheet);
    return drawing;
}

}  // namespace morvane::host
