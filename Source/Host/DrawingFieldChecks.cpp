/*
 * Turns the raw fields read from a drawing file into checked values, or throws a DrawingFileError
 * that names the file, the object and the field at fault. ItemOf builds one item from one entry of
 * "objects"; DrawingOf then takes the finished items together with the drawing's own fields and
 * checks what spans several of them, such as repeated ids and the selection. A Place carries the
 * position that a refusal reports. Item coordinates keep the file's units until DrawingOf converts
 * them near its end, after which the checks in metres run.
 */
#include "Host/DrawingFieldChecks.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>

#include "Host/DrawingExtent.h"
#include "Host/DrawingUnits.h"

namespace morvane::host {

// Callers count on this never returning: KindOf, for one, has no return statement after its last
// call. A message reads like `a.json: object "c1" (objects[0]): field "points": missing`.
void Place::Refuse(const std::string& field, const std::string& problem) const {
    throw DrawingFileError(m_file + ": " + Object() + ": field \"" + field + "\": " + problem);
}

// Without an index the fault lies in the drawing itself; without an id only the position can name
// the object.
std::string Place::Object() const {
    if (!m_index) {
        return "drawing";
    }
    std::string position = "objects[" + std::to_string(*m_index) + "]";
    return m_id != nullptr ? "object \"" + *m_id + "\" (" + position + ")" : position;
}

namespace {

// Leaves before any text is built when the rows are sound. Otherwise a bad row 2 is named
// "points[2]", and a bad number in its column 1 "points[2][1]". The cases need no break, as Refuse
// throws.
void RefuseRows(const Place& place, const char* field, const RowsField& rows) {
    if (rows.fault == RowsField::Fault::None) {
        return;
    }
    const std::string row = std::string(field) + "[" + std::to_string(rows.faultRow) + "]";
    const std::string number = row + "[" + std::to_string(rows.faultColumn) + "]";
    switch (rows.fault) {
        case RowsField::Fault::NotARow:
            place.Refuse(row, "must be an array of " + std::to_string(rows.width) + " numbers");
        case RowsField::Fault::NotANumber:
            place.Refuse(number, "must be a number");
        case RowsField::Fault::None:
            break;
    }
}

// The result refers into `text`, so it is valid only as long as that field is.
const std::string& TextOf(const Place& place, const char* field, const TextField& text) {
    if (!text.present) {
        place.Refuse(field, "missing");
    }
    if (!text.wellTyped) {
        place.Refuse(field, "must be a string");
    }
    return text.value;
}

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

// Comparing neighbours is enough, for if no point differs from the next, all are equal. A path
// that returns to its start still passes, while an empty list or a single point fails.
bool HasTwoDistinct(const std::vector<Point>& points) {
    return std::adjacent_find(points.begin(), points.end(), std::not_equal_to<>()) != points.end();
}

std::vector<Point> PointsOf(const Place& place, const RowsField& field, ObjectKind kind) {
    if (!field.present) {
        place.Refuse("points", "missing");
    }
    if (!field.isArray) {
        place.Refuse("points", "must be an array of [x, y] pairs");
    }
    // Must come before the numbers are used: they stop at the first faulty row, so a shortened
    // path would otherwise pass as the whole one.
    RefuseRows(place, "points", field);
    std::vector<Point> points;
    points.reserve(field.numbers.size() / 2);
    // The numbers lie flat, so 0, 0, 5, 0 become (0, 0) and (5, 0). Adding to `i` rather than
    // subtracting from the unsigned size keeps an empty list from wrapping round.
    for (std::size_t i = 0; i + 1 < field.numbers.size(); i += 2) {
        points.push_back(Point{field.numbers[i], field.numbers[i + 1]});
    }
    if (kind == ObjectKind::Connector && points.size() < 2) {
        place.Refuse("points", "a connector needs at least two points");
    }
    if (kind == ObjectKind::Line && points.size() != 2) {
        place.Refuse("points", "a line has exactly two points");
    }
    if (!HasTwoDistinct(points)) {
        place.Refuse("points", "needs at least two distinct points");
    }
    return points;
}

// Presence is left to the caller, since gaps are optional. An empty array is accepted and gives no
// gaps.
Gaps GapsOf(const Place& place, const RowsField& field) {
    if (!field.isArray) {
        place.Refuse("gaps", "must be an array of [x1, y1, x2, y2] gaps");
    }
    RefuseRows(place, "gaps", field);
    Gaps gaps;
    gaps.reserve(field.numbers.size() / 4);
    for (std::size_t i = 0; i + 3 < field.numbers.size(); i += 4) {
        const double* ends = &field.numbers[i];
        gaps.push_back(Gap{ends[0], ends[1], ends[2], ends[3]});
    }
    return gaps;
}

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
    // The type is tested first, so that the value counts only when it was read as a version.
    if (!fields.version.wellTyped || fields.version.value != kDrawingVersion) {
        place.Refuse("version", "must be " + std::to_string(kDrawingVersion));
    }
}

// Points apart in the file's units may be one in metres, where they are among the smallest.
void CheckDistinctInMetres(const std::string& file, const Drawing& drawing, const Unit& unit) {
    if (unit.times == 1.0 && unit.over == 1.0) {
        return;
    }
    for (std::size_t index = 0; index < drawing.objects.size(); ++index) {
        const DrawingItem& item = drawing.objects[index];
        if (!HasTwoDistinct(item.points)) {
            Place(file, index, &item.id)
                .Refuse("points", "lie too close together to be told apart in metres");
        }
    }
}

// Positions of the items ordered by id, equal ids in file order.
std::vector<std::uint32_t> ById(const std::vector<DrawingItem>& items) {
    // Positions are sorted instead of the items, which must stay in file order because their index
    // names them in messages.
    std::vector<std::uint32_t> order(items.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t l, std::uint32_t r) { return items[l].id < items[r].id; });
    return order;
}

// The first item, in file order, whose id an earlier item has.
std::optional<std::size_t> FirstRepeatedId(const std::vector<DrawingItem>& items,
                                           const std::vector<std::uint32_t>& byId) {
    std::optional<std::size_t> first;
    for (std::size_t k = 1; k < byId.size(); ++k) {
        const bool repeats = items[byId[k]].id == items[byId[k - 1]].id;
        // Only the second holder of an id can be the earliest repeat, so later ones are passed
        // over. With ids a, b, b, a the order is 0, 3, 1, 2: position 3 is found first as the
        // repeat of a, then position 2 as that of b, and 2 is returned.
        const bool secondOfItsId = k < 2 || items[byId[k - 2]].id != items[byId[k]].id;
        if (repeats && secondOfItsId && (!first || byId[k] < *first)) {
            first = byId[k];
        }
    }
    return first;
}

// A binary search, which needs `byId` to be the order ById gave for these same items.
bool HasId(const std::vector<DrawingItem>& items, const std::vector<std::uint32_t>& byId,
           const std::string& id) {
    const auto found = std::lower_bound(byId.begin(), byId.end(), id,
                                        [&](std::uint32_t position, const std::string& wanted) {
                                            return items[position].id < wanted;
                                        });
    return found != byId.end() && items[*found].id == id;
}

// Keeps the file's order, and an id listed twice stays twice. A missing selection is an empty one.
std::vector<std::string> SelectionOf(const Place& place, const DrawingFields& fields,
                                     const std::vector<DrawingItem>& items,
                                     const std::vector<std::uint32_t>& byId) {
    std::vector<std::string> selection;
    if (!fields.selection.present) {
        return selection;
    }
    if (!fields.selection.wellTyped) {
        place.Refuse("selection", "must be an array of object ids");
    }
    for (std::size_t i = 0; i < fields.selection.value.size(); ++i) {
        const std::string field = "selection[" + std::to_string(i) + "]";
        const std::string& id = TextOf(place, field.c_str(), fields.selection.value[i]);
        if (!HasId(items, byId, id)) {
            place.Refuse(field, "no object has the id \"" + id + "\"");
        }
        selection.push_back(id);
    }
    return selection;
}

}  // namespace

DrawingItem ItemOf(const std::string& file, const EntryFields& entry, std::size_t index) {
    // Until the id is known to be a non-empty string, a refusal can name the entry by its position
    // only.
    Place unnamed(file, index);
    if (!entry.isObject) {
        unnamed.Refuse("objects", "each object must be a JSON object");
    }
    DrawingItem item;
    item.id = TextOf(unnamed, "id", entry.id);
    if (item.id.empty()) {
        unnamed.Refuse("id", "must not be empty");
    }
    // Refers to `item.id` rather than copying it, so the id must stay as it is from here on.
    Place place(file, index, &item.id);
    item.kind = KindOf(place, entry.kind);
    item.points = PointsOf(place, entry.points, item.kind);
    // Gaps given for a line or other object are ignored without being checked, even when
    // malformed.
    if (item.kind == ObjectKind::Connector && entry.gaps.present) {
        item.gaps = GapsOf(place, entry.gaps);
    }
    if (entry.layer.present) {
        item.layer = TextOf(place, "layer", entry.layer);
    }
    return item;
}

// `items` must be the entries before the first refused one, without omissions, as an item's index
// serves as its position in the file. `refused` is that entry's error, held back so that faults in
// the drawing's own fields are reported first.
Drawing DrawingOf(const std::string& file, const DrawingFields& fields,
                  std::vector<DrawingItem> items, const std::optional<DrawingFileError>& refused) {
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
    const std::vector<std::uint32_t> byId = ById(items);
    // Comes before `refused` is thrown, because the items at hand all precede the refused entry.
    if (const auto repeated = FirstRepeatedId(items, byId)) {
        Place(file, *repeated, &items[*repeated].id).Refuse("id", "another object has this id");
    }
    // Has to precede the selection, which may name an object at or after the refused entry and
    // would then be blamed for an unknown id.
    if (refused) {
        throw *refused;
    }
    // Reads the items through `byId`, so it must run before they are moved into the drawing.
    drawing.selection = SelectionOf(place, fields, items, byId);
    drawing.objects = std::move(items);
    // The conversion needs the objects in place, and the check for distinct points after it has to
    // see the converted values.
    ToMetres(drawing, *unit);
    CheckDistinctInMetres(file, drawing, *unit);
    CheckExtent(file, drawing);
    return drawing;
}

}  // namespace morvane::host
