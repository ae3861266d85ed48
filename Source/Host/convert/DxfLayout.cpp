/*
 * Finds its way through the groups of a DXF and reads from them what cutting in place needs.
 * LayOut walks the groups once, noting where the sections, the APPID table and the header's
 * variables lie, which handles are taken, and where each entity of ENTITIES begins and ends.
 * PathOf and MarkOf then read one such entity: its geometry as vertices with bulges, and the mark
 * an earlier save left on it. Positions are indices into the pairs, so a layout holds good only
 * for the pairs it was made from.
 */
#include "Host/convert/DxfLayout.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace morvane::host {

namespace {

// Compares without regard to case. The sizes are compared first, because strncasecmp looks at no
// more than the given length and the views need not end in a null.
bool Is(const DxfPair& pair, int code, std::string_view value) {
    const std::string_view trimmed = pair.Trimmed();
    return pair.code == code && trimmed.size() == value.size() &&
           strncasecmp(trimmed.data(), value.data(), value.size()) == 0;
}

// The whole text must be a hexadecimal number that fits: 2F gives 47, while 2G, an empty text or
// an overflow gives none.
std::optional<unsigned long long> HandleValue(const DxfPair& pair) {
    const std::string_view text = pair.Trimmed();
    unsigned long long value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The types that are given ordinals. The set must agree with the path entities ReadDxf numbers, or
// joins and handles would reach the wrong ones.
bool IsPathType(std::string_view type) {
    return type == "LINE" || type == "ARC" || type == "CIRCLE" || type == "POLYLINE" ||
           type == "LWPOLYLINE";
}

// The end of the entity whose 0 group is at `begin`: the next 0 group, or past the SEQEND
// that closes a POLYLINE's vertices.
std::size_t EntityEnd(const std::vector<DxfPair>& pairs, std::size_t begin) {
    const bool polyline = Is(pairs[begin], 0, "POLYLINE");
    std::size_t at = begin + 1;
    while (at < pairs.size()) {
        if (pairs[at].code == 0) {
            if (!polyline || !(Is(pairs[at], 0, "VERTEX") || Is(pairs[at], 0, "SEQEND"))) {
                break;
            }
            // Noted before `at` moves on, because the groups after SEQEND, such as its handle,
            // still belong to the POLYLINE.
            const bool seqend = Is(pairs[at], 0, "SEQEND");
            ++at;
            while (at < pairs.size() && pairs[at].code != 0) {
                ++at;
            }
            if (seqend) {
                break;
            }
            continue;
        }
        ++at;
    }
    return at;
}

// The end of an entity's own groups: before a POLYLINE's first VERTEX.
std::size_t OwnEnd(const std::vector<DxfPair>& pairs, const DxfEntity& entity) {
    std::size_t at = entity.begin + 1;
    while (at < entity.end && pairs[at].code != 0) {
        ++at;
    }
    return at;
}

}  // namespace

// The whole text must be a finite number: 1.5 is read, while 1.5x, an empty text, inf and nan give
// none.
std::optional<double> NumberOf(const DxfPair& pair) {
    const std::string_view text = pair.Trimmed();
    double value = 0.0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Searches in file order. The pointer leads into `entities` and lasts as long as that vector is
// unchanged; null means no entity has the ordinal.
const DxfEntity* DxfLayout::Ordinal(DxfOrdinal ordinal) const {
    const auto found = std::find_if(entities.begin(), entities.end(),
                                    [&](const DxfEntity& e) { return e.ordinal == ordinal; });
    return found == entities.end() ? nullptr : &*found;
}

DxfLayout LayOut(const DxfPairs& read) {
    const std::vector<DxfPair>& pairs = read.pairs;
    DxfLayout layout;
    unsigned long long greatest = 0;
    bool anyHandle = false;
    std::string section;
    bool inAppIds = false;
    bool inLayers = false;
    DxfOrdinal ordinal = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const DxfPair& pair = pairs[i];
        if (Is(pair, 0, "SECTION") && i + 1 < pairs.size() && pairs[i + 1].code == 2) {
            section = std::string(pairs[i + 1].Trimmed());
            // The first section after HEADER and CLASSES is where a TABLES section can be inserted
            // if the file has none.
            if (!layout.afterHeader && section != "HEADER" && section != "CLASSES") {
                layout.afterHeader = i;
            }
            continue;
        }
        if (Is(pair, 0, "ENDSEC")) {
            if (section == "TABLES") {
                layout.tablesEnd = i;
            }
            section.clear();
            continue;
        }
        if (section == "HEADER") {
            if (Is(pair, 9, "$HANDSEED") && i + 1 < pairs.size() && pairs[i + 1].code == 5) {
                // The index of the value's group, not of the variable's name, so that a save can
                // replace that one group.
                layout.handSeed = i + 1;
            }
            if (Is(pair, 9, "$FINGERPRINTGUID") && i + 1 < pairs.size() && pairs[i + 1].code == 2) {
                layout.fingerprint = std::string(pairs[i + 1].Trimmed());
                layout.fingerprintGroup = i + 1;
            }
            // Leaves the header before handles are counted; the seed is also a 5 group but is not
            // a handle in use.
            continue;
        }
        // Group 105 holds the handle of a DIMSTYLE entry, where 5 has another meaning.
        if (pair.code == 5 || pair.code == 105) {
            if (const auto value = HandleValue(pair)) {
                anyHandle = true;
                greatest = std::max(greatest, *value);
            }
        }
        if (section == "TABLES") {
            if (pair.code == 0) {
                // Set by a layer's own entry and not by the table's head, whose 0 group is TABLE.
                // It is cleared after the first name, so an entry gives one layer.
                inLayers = Is(pair, 0, "LAYER");
            } else if (inLayers && pair.code == 2) {
                layout.layers.push_back(std::string(pair.Trimmed()));
                inLayers = false;
            }
            if (Is(pair, 0, "TABLE") && i + 1 < pairs.size() && Is(pairs[i + 1], 2, "APPID")) {
                layout.appIdTable = i;
                inAppIds = true;
            } else if (inAppIds && Is(pair, 0, "ENDTAB")) {
                // The ENDTAB group itself, so inserting at this index adds an entry at the end of
                // the table.
                layout.appIdEnd = i;
                inAppIds = false;
            } else if (inAppIds && Is(pair, 2, kDxfApplication)) {
                layout.registered = true;
            }
            continue;
        }
        if (section == "ENTITIES" && pair.code == 0) {
            DxfEntity entity;
            entity.type = std::string(pair.Trimmed());
            entity.begin = i;
            entity.end = EntityEnd(pairs, i);
            const std::size_t own = OwnEnd(pairs, entity);
            for (std::size_t k = i + 1; k < own; ++k) {
                // The search stops at the entity's own groups, since the vertices of a POLYLINE
                // have handles and layers of their own. The first of each code counts.
                if (pairs[k].code == 5 && !entity.handle) {
                    entity.handle = k;
                } else if (pairs[k].code == 8 && entity.layer.empty()) {
                    entity.layer = std::string(pairs[k].Trimmed());
                }
            }
            if (IsPathType(entity.type)) {
                // Given by type alone, so a POLYLINE that PathOf refuses still takes a number and
                // those after it keep theirs.
                entity.ordinal = ordinal++;
            }
            layout.entities.push_back(std::move(entity));
            const std::size_t last = layout.entities.back().end;
            // The outer loop jumps over the entity, so its handles are counted here, including
            // those of vertices and SEQEND.
            for (std::size_t k = i + 1; k < last; ++k) {
                if (pairs[k].code == 5) {
                    if (const auto value = HandleValue(pairs[k])) {
                        anyHandle = true;
                        greatest = std::max(greatest, *value);
                    }
                }
            }
            // The loop's own increment then lands on the group after the entity.
            i = last - 1;
        }
    }
    // One above the greatest handle found, so 2F gives 30; 0 stands for a file without handles.
    layout.nextHandle = anyHandle ? greatest + 1 : 0;
    return layout;
}

namespace {

// A window on the groups from `at` up to `end`, searched by code.
struct Reading {
    const std::vector<DxfPair>& pairs;
    std::size_t at;
    std::size_t end;

    // The first group with the code decides: if it cannot be read, `otherwise` is returned and
    // later ones are not tried.
    double Number(int code, double otherwise) const {
        for (std::size_t k = at; k < end; ++k) {
            if (pairs[k].code == code) {
                return NumberOf(pairs[k]).value_or(otherwise);
            }
        }
        return otherwise;
    }
};

// The vertices of an LWPOLYLINE: each 10 group starts one, whose 20 and 42 follow it.
std::vector<PathVertex> LightVertices(const std::vector<DxfPair>& pairs, std::size_t begin,
                                      std::size_t end) {
    std::vector<PathVertex> vertices;
    for (std::size_t k = begin; k < end; ++k) {
        const DxfPair& pair = pairs[k];
        if (pair.code == 10) {
            // y and bulge stay 0 until their groups turn up, so a vertex without a 42 group begins
            // a straight segment. The last member is the vertex's index.
            vertices.push_back(
                PathVertex{Point{NumberOf(pair).value_or(0.0), 0.0}, 0.0, vertices.size()});
        } else if (!vertices.empty() && pair.code == 20) {
            vertices.back().at.y = NumberOf(pair).value_or(0.0);
        } else if (!vertices.empty() && pair.code == 42) {
            vertices.back().bulge = NumberOf(pair).value_or(0.0);
        }
    }
    return vertices;
}

}  // namespace

// Gives the path in the file's units and the entity's own plane, with `below` telling that this
// plane is seen from behind. None means that the entity cannot be cut in place.
std::optional<EntityPath> PathOf(const DxfPairs& read, const DxfEntity& entity) {
    const std::vector<DxfPair>& pairs = read.pairs;
    const std::size_t own = OwnEnd(pairs, entity);
    const Reading body{pairs, entity.begin + 1, own};
    EntityPath result;
    result.below = body.Number(230, 1.0) < 0.0;
    if (entity.type == "LINE") {
        // The ends of a LINE are given in world coordinates, so its extrusion does not mirror
        // them.
        result.below = false;
        result.path.vertices = {PathVertex{Point{body.Number(10, 0), body.Number(20, 0)}, 0.0, 0},
                                PathVertex{Point{body.Number(11, 0), body.Number(21, 0)}, 0.0, 1}};
        return result;
    }
    if (entity.type == "ARC") {
        const double cx = body.Number(10, 0), cy = body.Number(20, 0), r = body.Number(40, 0);
        const double from = body.Number(50, 0), to = body.Number(51, 0);
        // An ARC runs counterclockwise from its start angle to its end angle. From 350 to 10
        // degrees the remainder is -340, and adding 360 gives a sweep of 20.
        double sweep = std::fmod(to - from, 360.0);
        if (sweep <= 0.0) {
            sweep += 360.0;
        }
        const double a = from * std::numbers::pi / 180, b = to * std::numbers::pi / 180;
        // The arc becomes two vertices, the first with the bulge, the tangent of a quarter of the
        // sweep: 90 degrees gives tan 22.5, about 0.414.
        result.path.vertices = {
            PathVertex{Point{cx + r * std::cos(a), cy + r * std::sin(a)},
                       std::tan(sweep * std::numbers::pi / 180 / 4), 0},
            PathVertex{Point{cx + r * std::cos(b), cy + r * std::sin(b)}, 0.0, 1}};
        return result;
    }
    const int flags = static_cast<int>(body.Number(70, 0));
    result.path.closed = (flags & 1) != 0;
    if (entity.type == "LWPOLYLINE") {
        result.path.vertices = LightVertices(pairs, entity.begin + 1, own);
    } else if (entity.type == "POLYLINE") {
        // Fitted to a curve or a spline, 3D, a mesh or a polyface mesh.
        constexpr int kNotPlain = 2 | 4 | 8 | 16 | 64;
        if ((flags & kNotPlain) != 0) {
            return std::nullopt;
        }
        for (std::size_t k = own; k < entity.end; ++k) {
            if (!Is(pairs[k], 0, "VERTEX")) {
                continue;
            }
            std::size_t stop = k + 1;
            while (stop < entity.end && pairs[stop].code != 0) {
                ++stop;
            }
            // Reading stops at this vertex's last group, so a missing bulge becomes 0 and is not
            // taken from the next vertex.
            const Reading vertex{pairs, k + 1, stop};
            result.path.vertices.push_back(
                PathVertex{Point{vertex.Number(10, 0), vertex.Number(20, 0)}, vertex.Number(42, 0),
                           result.path.vertices.size()});
        }
    } else {
        // A CIRCLE ends up here: it has an ordinal but no path to cut.
        return std::nullopt;
    }
    if (result.path.vertices.size() < 2) {
        return std::nullopt;
    }
    return result;
}

// Reads back the mark that a save puts on a piece. Groups that depart from its layout give none,
// and the entity is then treated as unmarked.
std::optional<DxfPieceMark> MarkOf(const DxfPairs& read, const DxfEntity& entity) {
    const std::vector<DxfPair>& pairs = read.pairs;
    const std::size_t own = OwnEnd(pairs, entity);
    std::size_t at = entity.begin + 1;
    while (at < own && !Is(pairs[at], 1001, kDxfApplication)) {
        ++at;
    }
    if (at == own) {
        return std::nullopt;
    }
    ++at;
    std::size_t stop = at;
    // Another 1001 group begins the data of a different application.
    while (stop < own && pairs[stop].code != 1001) {
        ++stop;
    }
    // The groups in the order they are written; anything else is not our mark.
    std::vector<const DxfPair*> groups;
    for (std::size_t k = at; k < stop; ++k) {
        groups.push_back(&pairs[k]);
    }
    // The shortest mark has five groups: the id, the index, the count and a pair of braces with no
    // numbers between them.
    if (groups.size() < 5 || groups[0]->code != 1000 || groups[1]->code != 1070 ||
        groups[2]->code != 1070 || !Is(*groups[3], 1002, "{")) {
        return std::nullopt;
    }
    DxfPieceMark mark;
    mark.id = std::string(groups[0]->Trimmed());
    mark.index = static_cast<int>(NumberOf(*groups[1]).value_or(0));
    mark.count = static_cast<int>(NumberOf(*groups[2]).value_or(0));
    std::size_t k = 4;
    for (; k < groups.size() && groups[k]->code == 1040; ++k) {
        const auto value = NumberOf(*groups[k]);
        if (!value) {
            return std::nullopt;
        }
        mark.gaps.push_back(*value);
    }
    // A gap takes four numbers, so a list of six, for instance, is refused.
    if (k == groups.size() || !Is(*groups[k], 1002, "}") || mark.gaps.size() % 4 != 0) {
        return std::nullopt;
    }
    ++k;
    // The second pair of braces holds the uncut path and is optional: later pieces lack it and
    // leave `whole` unset.
    if (k + 1 < groups.size() && Is(*groups[k], 1002, "{") && groups[k + 1]->code == 1070) {
        DxfPath whole;
        whole.closed = NumberOf(*groups[k + 1]).value_or(0) != 0;
        k += 2;
        std::vector<double> numbers;
        for (; k < groups.size() && groups[k]->code == 1040; ++k) {
            numbers.push_back(NumberOf(*groups[k]).value_or(0.0));
        }
        if (k == groups.size() || !Is(*groups[k], 1002, "}") || numbers.size() % 3 != 0) {
            return std::nullopt;
        }
        // Three numbers make a vertex: x, y and bulge. Six numbers are therefore a path of two
        // vertices.
        for (std::size_t n = 0; n < numbers.size(); n += 3) {
            whole.vertices.push_back(PathVertex{Point{numbers[n], numbers[n + 1]}, numbers[n + 2],
                                                whole.vertices.size()});
        }
        mark.whole = std::move(whole);
    }
    return mark;
}

}  // namespace morvane::host
