/*
 * Opens a DXF for cutting connectors in place and splices the changed ones back into its text.
 * Reading goes from groups to layout to geometry: pieces that carry the mark of an earlier save
 * are grouped by id and, when they still line up, handed to ReadDxf as one join, and the uncut
 * path and gaps of a connector are kept as its source. Saving compares gaps with that source,
 * turns differences into edits over ranges of groups, and applies them in one pass. Positions are
 * indices into one DxfFile, whose text must stay as it was read.
 */
#include "Host/convert/DxfInPlace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "Host/convert/DxfPieceWriter.h"

namespace morvane::host {

namespace {

// Pieces shorter than this, in the file's units, are not written.
constexpr double kShortestPiece = 1e-9;
// How far a piece may lie from where its gaps put it, relative to the path's size, for
// rounding by a program that saved the file again.
constexpr double kLineUp = 1e-7;

// The largest absolute coordinate of the path, but at least 1, so that the tolerance made from it
// never falls to zero near the origin. A path reaching x = 5000 gives 5000, and with kLineUp a
// tolerance of 0.0005.
double Scale(const DxfPath& path) {
    double scale = 1.0;
    for (const PathVertex& vertex : path.vertices) {
        scale = std::max({scale, std::abs(vertex.at.x), std::abs(vertex.at.y)});
    }
    return scale;
}

// A point of the drawing (metres) in the entity's own plane and the file's units, and back.
Point ToPlane(const Point& metres, const Unit& unit, bool below) {
    // An entity whose extrusion points down has its x axis reversed against the drawing's, so x
    // changes sign and y does not.
    const double x = unit.FromMetres(metres.x);
    return Point{below ? -x : x, unit.FromMetres(metres.y)};
}
// Mirroring is its own inverse, so this serves in both directions; unlike ToPlane it leaves the
// units alone.
Point FromPlane(const Point& point, bool below) {
    return Point{below ? -point.x : point.x, point.y};
}

// Takes gaps as a mark holds them, four numbers apiece in the file's units and the drawing's
// plane, and gives their places along the path in the entity's plane. A remainder of fewer than
// four numbers is ignored.
std::vector<PlaceSpan> SpansOf(const DxfPath& path, const std::vector<double>& gaps, bool below) {
    std::vector<PlaceSpan> spans;
    for (std::size_t k = 0; k + 3 < gaps.size(); k += 4) {
        const Point from = FromPlane({gaps[k], gaps[k + 1]}, below);
        const Point to = FromPlane({gaps[k + 2], gaps[k + 3]}, below);
        spans.emplace_back(path.Locate(from), path.Locate(to));
    }
    return spans;
}

// x1, y1, x2, y2 of each gap in the file's units (the drawing's plane, not the entity's).
std::vector<double> FileGaps(const Gaps& gaps, const Unit& unit) {
    std::vector<double> numbers;
    for (const Gap& gap : gaps) {
        // The order x1, y1, x2, y2 is the one that SpansOf and MetreGaps take apart again.
        numbers.insert(numbers.end(), {unit.FromMetres(gap.x1), unit.FromMetres(gap.y1),
                                       unit.FromMetres(gap.x2), unit.FromMetres(gap.y2)});
    }
    return numbers;
}

// The inverse of FileGaps, for gaps that were read from a mark.
Gaps MetreGaps(const std::vector<double>& numbers, const Unit& unit) {
    Gaps gaps;
    for (std::size_t k = 0; k + 3 < numbers.size(); k += 4) {
        gaps.push_back(Gap{unit.ToMetres(numbers[k]), unit.ToMetres(numbers[k + 1]),
                           unit.ToMetres(numbers[k + 2]), unit.ToMetres(numbers[k + 3])});
    }
    return gaps;
}

// One entity that carries a mark; `entity` is its index in the layout's entities, not its ordinal.
struct MarkedPiece {
    std::size_t entity;
    DxfPieceMark mark;
    EntityPath path;
};

// What LineUp finds. The gaps are still in the file's units, and the ordinals of `join` are left
// for ReadDxfGeometry to fill in, as LineUp knows entities by index alone.
struct Joined {
    DxfJoin join;
    DxfConnectorSource source;
    std::vector<double> gaps;
};

// The vertices of `whole` strictly between two places along it, in the drawing's plane.
Polyline Between(const DxfPath& whole, double from, double to, bool below) {
    // On a closed path the stretch may run over the start. With four vertices and an End() of 4,
    // 3.5 to 0.5 becomes 3.5 to 4.5, so k = 4 is visited and wraps to vertex 0.
    if (whole.closed && to < from) {
        to += whole.End();
    }
    Polyline points;
    const std::size_t count = whole.vertices.size();
    // Starting at floor + 1 and stopping before `to` leaves out vertices at the two places
    // themselves: from 1.0 to 3.0 gives vertex 2 alone.
    for (auto k = static_cast<std::size_t>(std::floor(from)) + 1; static_cast<double>(k) < to;
         ++k) {
        points.push_back(FromPlane(whole.vertices[k % count].at, below));
    }
    return points;
}

// Pieces of one connector that still lie where its gaps cut it: one join; otherwise none.
std::optional<Joined> LineUp(std::vector<MarkedPiece> pieces) {
    // The pieces may stand in any order in the file; the tests below and the join need them in the
    // order of the path. There must be at least one.
    std::sort(pieces.begin(), pieces.end(), [](const MarkedPiece& a, const MarkedPiece& b) {
        return a.mark.index < b.mark.index;
    });
    const DxfPieceMark& first = pieces.front().mark;
    // Write puts the whole path on piece 1 alone, so a missing first piece fails here, as does a
    // wrong number of pieces: two left of a count of 3.
    if (!first.whole || first.count != static_cast<int>(pieces.size())) {
        return std::nullopt;
    }
    const bool below = pieces.front().path.below;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Catches a copied piece that the count misses: indices 1, 2, 2 of 3 fail at the third.
        // The gaps can be compared exactly because the pieces of one save were given the same
        // numbers.
        if (pieces[i].mark.index != static_cast<int>(i) + 1 || pieces[i].path.below != below ||
            pieces[i].mark.gaps != first.gaps) {
            return std::nullopt;
        }
    }
    const DxfPath& whole = *first.whole;
    // Cuts the whole path again with the same shortest length as Write, so that untouched pieces
    // match in number and shape.
    const std::vector<DxfPath> expected =
        CutPath(whole, SpansOf(whole, first.gaps, below), kShortestPiece);
    if (expected.size() != pieces.size()) {
        return std::nullopt;
    }
    const double tolerance = kLineUp * Scale(whole);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        DxfPath actual = pieces[i].path.path;
        if (!SamePath(actual, expected[i], tolerance)) {
            return std::nullopt;
        }
    }
    Joined joined;
    // The uncut path is kept, so that a later change of gaps cuts from it and not from the pieces.
    joined.source.whole = whole;
    joined.source.below = below;
    joined.gaps = first.gaps;
    // The first piece leads the list because Write takes the front entity as the model for what it
    // writes.
    joined.source.entities.push_back(pieces.front().entity);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        joined.source.entities.push_back(pieces[i].entity);
        // The vertices that fell inside a gap belong to no piece, so the join must supply them for
        // the connector to regain its full course.
        joined.join.between.push_back(
            Between(whole, whole.Locate(expected[i - 1].vertices.back().at),
                    whole.Locate(expected[i].vertices.front().at), below));
    }
    return joined;
}

}  // namespace

DxfFile ReadDxfGroups(std::string text, const std::string& file) {
    DxfFile opened;
    // The text is stored before it is read into pairs, whose offsets Splice later uses to copy
    // from this same string.
    opened.text = std::move(text);
    opened.pairs = ReadDxfPairs(opened.text, file);
    opened.layout = LayOut(opened.pairs);
    return opened;
}

DxfFile OpenDxf(std::string text, const std::string& file, const DxfImportOptions& options) {
    DxfFile opened = ReadDxfGroups(std::move(text), file);
    ReadDxfGeometry(opened, file, options);
    return opened;
}

// Fills the import, sources and notes of a file that ReadDxfGroups has prepared. Marks have to be
// sorted out before ReadDxf runs, since it needs the joins, and sources after it, since they are
// keyed by the ids it gives.
void ReadDxfGeometry(DxfFile& opened, const std::string& file, const DxfImportOptions& options) {
    opened.options = options;
    const std::vector<DxfEntity>& entities = opened.layout.entities;
    std::map<DxfOrdinal, std::string> handles;
    for (const DxfEntity& entity : entities) {
        if (entity.ordinal && entity.handle) {
            handles.emplace(*entity.ordinal, opened.pairs.pairs[*entity.handle].Trimmed());
        }
    }

    // Marked pieces by connector id, and the entities that stand for themselves, from ordinal to
    // index. A marked entity without a usable path goes with the latter.
    std::map<std::string, std::vector<MarkedPiece>> marked;
    std::map<DxfOrdinal, std::size_t> single;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (!entities[i].ordinal) {
            continue;
        }
        std::optional<EntityPath> path = PathOf(opened.pairs, entities[i]);
        std::optional<DxfPieceMark> mark = MarkOf(opened.pairs, entities[i]);
        if (path && mark) {
            marked[mark->id].push_back(MarkedPiece{i, std::move(*mark), std::move(*path)});
        } else {
            single.emplace(*entities[i].ordinal, i);
        }
    }
    std::vector<DxfJoin> joins;
    std::vector<Joined> joined;
    for (auto& [id, pieces] : marked) {
        // LineUp takes a copy of the pieces, which leaves them here for the case that they do not
        // line up.
        if (std::optional<Joined> lined = LineUp(pieces)) {
            const std::vector<std::size_t>& from = lined->source.entities;
            // ReadDxf knows entities by ordinal, so the indices are translated here.
            lined->join.first = *entities[from.front()].ordinal;
            for (std::size_t k = 1; k < from.size(); ++k) {
                lined->join.rest.push_back(*entities[from[k]].ordinal);
            }
            joins.push_back(lined->join);
            joined.push_back(std::move(*lined));
            continue;
        }
        opened.notes.push_back(id + ": its " + std::to_string(pieces.size()) +
                               " pieces no longer lie where its gaps cut it (edited since it "
                               "was gapped?); read as a connector each");
        // Pieces that do not line up become ordinary entities, each with its own path as its
        // source and no gaps.
        for (const MarkedPiece& piece : pieces) {
            single.emplace(*entities[piece.entity].ordinal, piece.entity);
        }
    }

    opened.import = ReadDxf(opened.text, file, options, joins, handles);
    opened.import.drawing.id = opened.layout.fingerprint;
    const Unit& unit = opened.import.unit;
    // Points into the drawing's objects, so none may be added or removed while these pointers are
    // in use.
    std::map<std::string, DrawingItem*> byId;
    for (DrawingItem& item : opened.import.drawing.objects) {
        byId.emplace(item.id, &item);
    }
    // Null when the entity gave no object, or one that is not a connector.
    const auto connector = [&](DxfOrdinal ordinal) -> DrawingItem* {
        const auto id = opened.import.idsOf.find(ordinal);
        if (id == opened.import.idsOf.end()) {
            return nullptr;
        }
        DrawingItem* item = byId.at(id->second);
        return item->kind == ObjectKind::Connector ? item : nullptr;
    };
    for (Joined& one : joined) {
        if (DrawingItem* item = connector(one.join.first)) {
            // Drawing and source receive identical values, so SpliceDxf sees no difference until
            // the gaps are changed.
            item->gaps = MetreGaps(one.gaps, unit);
            one.source.gaps = item->gaps;
            opened.sources.emplace(item->id, std::move(one.source));
        }
    }
    for (const auto& [ordinal, entity] : single) {
        DrawingItem* item = connector(ordinal);
        if (item == nullptr) {
            continue;
        }
        // An entity without a path, such as a circle, gets no source; SpliceDxf then reports its
        // gaps instead of writing them.
        if (std::optional<EntityPath> path = PathOf(opened.pairs, entities[entity])) {
            opened.sources.emplace(
                item->id, DxfConnectorSource{{entity}, std::move(path->path), path->below, {}});
        }
    }
}

namespace {

// Replaces the groups from `begin` up to but not including `end` by `text`. Equal bounds insert
// before `begin`; an empty text deletes.
struct Edit {
    std::size_t begin;
    std::size_t end;
    std::string text;
};

// Collects edits against a file it refers to and does not own, then applies them in Result. Result
// adds edits of its own, so it is to be called once, last.
class Splice {
  public:
    explicit Splice(const DxfFile& file) : m_file(file), m_handles(file.layout.nextHandle) {
        if (const auto seed = file.layout.handSeed) {
            unsigned long long value = 0;
            const std::string_view text = file.pairs.pairs[*seed].Trimmed();
            std::from_chars(text.data(), text.data() + text.size(), value, 16);
            // New handles start above both the header's seed and the greatest handle in use: a
            // seed of 2F with handles up to 40 starts at 41. A seed that cannot be read counts as
            // 0.
            m_handles = DxfHandles(std::max(value, file.layout.nextHandle));
        }
    }

    // Cuts the uncut path afresh, whatever pieces the file holds now, and puts the result in place
    // of the first entity.
    void Write(const std::string& id, const DxfConnectorSource& source, const Gaps& gaps) {
        const Unit& unit = m_file.import.unit;
        std::vector<double> numbers = FileGaps(gaps, unit);
        std::vector<PlaceSpan> spans;
        for (const Gap& gap : gaps) {
            spans.emplace_back(source.whole.Locate(ToPlane({gap.x1, gap.y1}, unit, source.below)),
                               source.whole.Locate(ToPlane({gap.x2, gap.y2}, unit, source.below)));
        }
        // Without gaps the whole path is written as a single unmarked entity, which is how a
        // connector is healed.
        const std::vector<DxfPath> pieces = gaps.empty()
                                                ? std::vector<DxfPath>{source.whole}
                                                : CutPath(source.whole, spans, kShortestPiece);
        const std::vector<DxfEntity>& entities = m_file.layout.entities;
        const DxfEntity& model = entities[source.entities.front()];
        const bool handles = model.handle.has_value();
        std::string text;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // The first piece is passed no new handle, so that the connector's id can last over
            // saves; the others draw new ones where the model has a handle.
            DxfPiece piece{
                pieces[i], i == 0 || !handles ? std::string() : m_handles.Next(), {}, i == 0};
            if (!gaps.empty()) {
                // Indices count from 1 and the first piece alone carries the whole path, as LineUp
                // expects. One gap inside a line gives 1 of 2 and 2 of 2.
                piece.mark = DxfPieceMark{
                    id, static_cast<int>(i) + 1, static_cast<int>(pieces.size()), numbers,
                    i == 0 ? std::optional<DxfPath>(source.whole) : std::nullopt};
                m_marked = true;
            }
            text += WritePiece(m_file.pairs, model, piece, m_handles);
        }
        m_edits.push_back(Edit{model.begin, model.end, std::move(text)});
        // The other old pieces are deleted, since their replacements now stand at the first one's
        // place.
        for (std::size_t k = 1; k < source.entities.size(); ++k) {
            const DxfEntity& piece = entities[source.entities[k]];
            m_edits.push_back(Edit{piece.begin, piece.end, {}});
        }
    }

    void Fingerprint(const std::string& fingerprint) {
        if (const auto group = m_file.layout.fingerprintGroup) {
            // Replaces the value group alone; a header without the variable is left as it is.
            m_edits.push_back(Edit{*group, *group + 1, m_file.pairs.Spell(2, fingerprint)});
        }
    }

    std::string Result() {
        // Registering draws handles, so it comes before the seed is written. A save that merely
        // heals connectors adds no marks and needs no registration.
        if (m_marked && !m_file.layout.registered) {
            Register();
        }
        if (m_handles.Issued() && m_file.layout.handSeed) {
            const std::size_t seed = *m_file.layout.handSeed;
            // A second counter spells the next free handle without using it up in m_handles.
            DxfHandles next(m_handles.Peek());
            m_edits.push_back(Edit{seed, seed + 1, m_file.pairs.Spell(5, next.Next())});
        }
        // The pass below only moves forward, so edits must be in order of position and must not
        // overlap.
        std::stable_sort(m_edits.begin(), m_edits.end(),
                         [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
        const DxfPairs& pairs = m_file.pairs;
        const auto offset = [&](std::size_t index) {
            // An edit may end past the last group, where there is no pair to ask for an offset.
            return index < pairs.pairs.size() ? pairs.pairs[index].offset : pairs.end;
        };
        std::string out;
        out.reserve(m_file.text.size() + 4096);
        std::size_t at = 0;
        for (const Edit& edit : m_edits) {
            // Copies the untouched text up to the edit, then resumes after the groups it replaces.
            // With no edits, the result is the file's text unchanged.
            out.append(m_file.text, at, offset(edit.begin) - at);
            out += edit.text;
            at = offset(edit.end);
        }
        out.append(m_file.text, at);
        return out;
    }

  private:
    std::string Spell(std::initializer_list<std::pair<int, std::string>> groups) const {
        std::string text;
        for (const auto& [code, value] : groups) {
            text += m_file.pairs.Spell(code, value);
        }
        return text;
    }

    // Our application name in the APPID table, which xdata must name; a file without the
    // table (or without TABLES) gets one.
    void Register() {
        const DxfLayout& layout = m_file.layout;
        const std::vector<DxfPair>& pairs = m_file.pairs.pairs;
        const bool handles = layout.HasHandles();
        if (layout.appIdTable && layout.appIdEnd) {
            std::string owner;
            bool subclasses = false;
            // Starts after the TABLE and APPID groups and stops at the first 0 group, so it sees
            // the table's own groups and not those of its entries.
            for (std::size_t k = *layout.appIdTable + 2; k < *layout.appIdEnd; ++k) {
                if (pairs[k].code == 0) {
                    break;
                }
                if (pairs[k].code == 5) {
                    owner = std::string(pairs[k].Trimmed());
                } else if (pairs[k].code == 100) {
                    // The table has subclass markers, so the new entry gets them too.
                    subclasses = true;
                } else if (pairs[k].code == 70) {
                    // The table's entry count goes up by one; a count that cannot be read is taken
                    // as 0.
                    const int count = static_cast<int>(NumberOf(pairs[k]).value_or(0));
                    m_edits.push_back(
                        Edit{k, k + 1, m_file.pairs.Spell(70, std::to_string(count + 1))});
                }
            }
            m_edits.push_back(
                Edit{*layout.appIdEnd, *layout.appIdEnd, Entry(handles, subclasses, owner)});
            return;
        }
        std::string table;
        std::string owner;
        if (handles) {
            // The table's handle is drawn before its entry's, because the entry names it as owner.
            owner = m_handles.Next();
            table = Spell({{0, "TABLE"},
                           {2, "APPID"},
                           {5, owner},
                           {330, "0"},
                           {100, "AcDbSymbolTable"},
                           {70, "1"}});
        } else {
            table = Spell({{0, "TABLE"}, {2, "APPID"}, {70, "1"}});
        }
        table += Entry(handles, handles, owner) + Spell({{0, "ENDTAB"}});
        if (layout.tablesEnd) {
            // tablesEnd is the ENDSEC group itself, so the table lands as the last one of the
            // section.
            m_edits.push_back(Edit{*layout.tablesEnd, *layout.tablesEnd, table});
        } else if (layout.afterHeader) {
            m_edits.push_back(
                Edit{*layout.afterHeader, *layout.afterHeader,
                     Spell({{0, "SECTION"}, {2, "TABLES"}}) + table + Spell({{0, "ENDSEC"}})});
        }
    }

    // Draws a new handle when `handles` is set, so each call spells a different entry. An empty
    // owner is written as 0.
    std::string Entry(bool handles, bool subclasses, const std::string& owner) {
        std::string entry = Spell({{0, "APPID"}});
        if (handles) {
            entry += Spell({{5, m_handles.Next()}, {330, owner.empty() ? "0" : owner}});
        }
        if (subclasses) {
            entry += Spell({{100, "AcDbSymbolTableRecord"}, {100, "AcDbRegAppTableRecord"}});
        }
        return entry + Spell({{2, kDxfApplication}, {70, "0"}});
    }

    const DxfFile& m_file;
    DxfHandles m_handles;
    std::vector<Edit> m_edits;
    bool m_marked = false;
};

}  // namespace

// Works from the connectors in `drawing`; an entity whose object is no longer there stays in the
// text. Notes are added to those already given.
std::string SpliceDxf(const DxfFile& file, const Drawing& drawing, std::vector<std::string>& notes,
                      const std::string& fingerprint) {
    Splice splice(file);
    if (!fingerprint.empty()) {
        splice.Fingerprint(fingerprint);
    }
    for (const DrawingItem& item : drawing.objects) {
        if (item.kind != ObjectKind::Connector) {
            continue;
        }
        const auto source = file.sources.find(item.id);
        if (source == file.sources.end()) {
            if (item.gaps.empty()) {
                continue;
            }
            const auto block = file.import.inBlocks.find(item.id);
            notes.push_back(block != file.import.inBlocks.end()
                                ? item.id + " lies inside block " + block->second +
                                      "; explode the block to gap it"
                                : item.id +
                                      " is drawn by an entity that is not cut in place; "
                                      "its gaps are not written");
            continue;
        }
        // An exact comparison, so a connector with unchanged gaps keeps its text byte for byte.
        if (item.gaps != source->second.gaps) {
            splice.Write(item.id, source->second, item.gaps);
        }
    }
    return splice.Result();
}

}  // namespace morvane::host
