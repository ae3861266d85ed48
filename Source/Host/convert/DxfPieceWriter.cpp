/*
 * Writes one piece of a connector as a DXF entity by replaying the groups of the entity it was cut
 * from, with new geometry, handle and mark put in their places. WritePiece has Own part those
 * groups into body and xdata, then picks the routine for the entity's type; groups that the
 * routine does not handle pass through in their order. The text gathers in a Writer, which spells
 * groups as the file does. New handles for VERTEX and SEQEND come from the caller's DxfHandles,
 * which counts up, so pieces that share one get distinct handles.
 */
#include "Host/convert/DxfPieceWriter.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <set>

namespace morvane::host {

namespace {

std::string Hex(unsigned long long value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, 16).ptr;
    std::string text(buffer, end);
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    return text;
}

// Brings an angle onto the positive turn: -pi/2 gives 270 and 5*pi/2 gives 90.
double Degrees(double radians) {
    const double degrees = std::fmod(radians * 180 / std::numbers::pi, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// Letter case is ignored, as DXF names do not depend on it.
bool IsOurs(const DxfPair& pair) {
    return pair.code == 1001 &&
           strcasecmp(std::string(pair.Trimmed()).c_str(), kDxfApplication) == 0;
}

// An entity's own groups (a POLYLINE's without its vertices): the body, and the xdata of
// other applications than ours.
struct OwnGroups {
    std::vector<const DxfPair*> body;
    std::vector<const DxfPair*> xdata;
};

OwnGroups Own(const std::vector<DxfPair>& pairs, std::size_t begin, std::size_t end) {
    OwnGroups groups;
    bool ours = false;
    // Starts after the entity's 0 group and stops at the next, which for a POLYLINE is its first
    // VERTEX. The pointers collected refer into `pairs`, which must stay unchanged while they are
    // used.
    for (std::size_t k = begin + 1; k < end && pairs[k].code != 0; ++k) {
        const DxfPair& pair = pairs[k];
        if (pair.code == 1001) {
            // A 1001 group names the application for all the xdata up to the next 1001, so the
            // flag holds until then. That drops a whole earlier mark of ours, and Mark can write a
            // new one without doubling it.
            ours = IsOurs(pair);
        }
        if (pair.code >= 1000) {
            if (!ours) {
                groups.xdata.push_back(&pair);
            }
        } else {
            groups.body.push_back(&pair);
        }
    }
    return groups;
}

class Writer {
  public:
    explicit Writer(const DxfPairs& pairs) : m_pairs(pairs) {}

    void Put(int code, std::string_view value) { m_text += m_pairs.Spell(code, value); }
    void Put(const DxfPair& pair) { Put(pair.code, pair.value); }
    void Put(int code, double value) { Put(code, DxfNumber(value)); }

    // The groups are told apart by order alone, since 1070 serves for index, count and closed
    // flag, and 1040 for gaps and vertices. Any change here has to be matched where marks are
    // read.
    void Mark(const std::optional<DxfPieceMark>& mark) {
        if (!mark) {
            return;
        }
        Put(1001, kDxfApplication);
        Put(1000, mark->id);
        Put(1070, std::to_string(mark->index));
        Put(1070, std::to_string(mark->count));
        // The gap braces are written even with no gaps, so a second pair of braces can only hold
        // the whole path.
        Put(1002, "{");
        for (const double value : mark->gaps) {
            Put(1040, value);
        }
        Put(1002, "}");
        if (mark->whole) {
            Put(1002, "{");
            Put(1070, mark->whole->closed ? "1" : "0");
            for (const PathVertex& vertex : mark->whole->vertices) {
                Put(1040, vertex.at.x);
                Put(1040, vertex.at.y);
                Put(1040, vertex.bulge);
            }
            Put(1002, "}");
        }
    }

    // Has to follow the entity's ordinary groups, since DXF places xdata last in an entity.
    void Xdata(const OwnGroups& groups, const std::optional<DxfPieceMark>& mark) {
        for (const DxfPair* pair : groups.xdata) {
            Put(*pair);
        }
        Mark(mark);
    }

    std::string Take() { return std::move(m_text); }

  private:
    const DxfPairs& m_pairs;
    std::string m_text;
};

void WriteLine(Writer& out, const OwnGroups& own, const DxfPiece& piece) {
    const Point& from = piece.path.vertices.front().at;
    const Point& to = piece.path.vertices.back().at;
    for (const DxfPair* pair : own.body) {
        switch (pair->code) {
            case 5:
                // An empty piece.handle keeps the original one. Handles are unique in a drawing,
                // so at most one piece of an entity may go without its own.
                out.Put(5, piece.handle.empty() ? pair->value : piece.handle);
                break;
            case 10:
                out.Put(10, from.x);
                break;
            case 20:
                out.Put(20, from.y);
                break;
            case 11:
                out.Put(11, to.x);
                break;
            case 21:
                out.Put(21, to.y);
                break;
            default:
                out.Put(*pair);
        }
    }
}

void WriteArc(Writer& out, const OwnGroups& own, const DxfPiece& piece) {
    ArcOfBulge arc;
    const PathVertex& from = piece.path.vertices.front();
    // Relies on a piece with a bulge and two distinct ends; for any other, ArcOf fills in nothing
    // and the radius would be 0.
    ArcOf(from.at, from.bulge, piece.path.vertices.back().at, arc);
    const double start = Degrees(arc.start);
    // An ARC runs counter-clockwise from code 50 to code 51, so the end may be the smaller number:
    // a start of -10 degrees with a sweep of 20 gives 350 and 10.
    const double end = Degrees(arc.start + arc.sweep);
    for (const DxfPair* pair : own.body) {
        switch (pair->code) {
            case 5:
                out.Put(5, piece.handle.empty() ? pair->value : piece.handle);
                break;
            case 10:
                out.Put(10, arc.centre.x);
                break;
            case 20:
                out.Put(20, arc.centre.y);
                break;
            case 40:
                out.Put(40, arc.radius);
                break;
            case 50:
                out.Put(50, start);
                break;
            case 51:
                out.Put(51, end);
                break;
            default:
                out.Put(*pair);
        }
    }
}

// Clears the closed bit, since a piece is written as an open polyline, and keeps the rest: 129
// becomes 128. A value that is no number counts as 0.
int OpenFlags(const DxfPair& pair) {
    return static_cast<int>(NumberOf(pair).value_or(0)) & ~1;
}

bool IsLightVertexCode(int code) {
    return code == 10 || code == 20 || code == 91 || code == 40 || code == 41 || code == 42;
}

// Treats the body as three parts: the groups before the first code 10, the run of vertex groups,
// and the tail from the first code that is not a vertex's. Only the middle is rebuilt. Without a
// code 10 the first part is the whole body and the new points follow it.
void WriteLight(Writer& out, const OwnGroups& own, const DxfPiece& piece) {
    const auto first = std::find_if(own.body.begin(), own.body.end(),
                                    [](const DxfPair* p) { return p->code == 10; });
    auto after = first;
    std::vector<std::vector<const DxfPair*>> vertices;
    for (; after != own.body.end() && IsLightVertexCode((*after)->code); ++after) {
        if ((*after)->code == 10 || vertices.empty()) {
            vertices.emplace_back();
        }
        vertices.back().push_back(*after);
    }
    for (auto it = own.body.begin(); it != first; ++it) {
        const DxfPair& pair = **it;
        if (pair.code == 5) {
            out.Put(5, piece.handle.empty() ? pair.value : piece.handle);
        } else if (pair.code == 90) {
            // The count must equal the number of vertices written below, because readers rely on
            // it.
            out.Put(90, std::to_string(piece.path.vertices.size()));
        } else if (pair.code == 70) {
            out.Put(70, std::to_string(OpenFlags(pair)));
        } else {
            out.Put(pair);
        }
    }
    for (const PathVertex& vertex : piece.path.vertices) {
        out.Put(10, vertex.at.x);
        out.Put(20, vertex.at.y);
        if (!vertices.empty()) {
            // Each new vertex takes its widths and code 91 from the original vertex whose stretch
            // it lies on. The old 42 is left out, as the bulge of a cut stretch differs.
            for (const DxfPair* pair : vertices[std::min(vertex.source, vertices.size() - 1)]) {
                if (pair->code == 91 || pair->code == 40 || pair->code == 41) {
                    out.Put(*pair);
                }
            }
        }
        if (vertex.bulge != 0.0) {
            out.Put(42, vertex.bulge);
        }
    }
    for (auto it = after; it != own.body.end(); ++it) {
        out.Put(**it);
    }
}

// A POLYLINE's VERTEX and SEQEND entities, each as its groups after its 0 group.
struct SubEntities {
    std::vector<std::vector<const DxfPair*>> vertices;
    std::vector<const DxfPair*> seqend;
};

SubEntities SubEntitiesOf(const std::vector<DxfPair>& pairs, const DxfEntity& entity) {
    SubEntities found;
    std::vector<const DxfPair*>* current = nullptr;
    std::size_t k = entity.begin + 1;
    // Skipping the polyline's own groups makes the next loop begin on a 0 group, which sets
    // `current` before anything is added through it.
    while (k < entity.end && pairs[k].code != 0) {
        ++k;
    }
    for (; k < entity.end; ++k) {
        const DxfPair& pair = pairs[k];
        if (pair.code == 0) {
            // Adding a vertex may move the earlier ones in memory; `current` stays valid because
            // it is replaced in the same step. Anything but a VERTEX is gathered as SEQEND.
            current = pair.Trimmed() == "VERTEX" ? &found.vertices.emplace_back() : &found.seqend;
            continue;
        }
        current->push_back(&pair);
    }
    return found;
}

// Serves one piece only: m_kept remembers which original vertices have already passed on their
// handle.
class PolylineWriter {
  public:
    PolylineWriter(Writer& out, const DxfPiece& piece, const std::string& owner,
                   DxfHandles& handles)
        : m_out(out), m_piece(piece), m_owner(owner), m_handles(handles) {}

    void Vertex(const std::vector<const DxfPair*>& groups, const PathVertex& vertex,
                std::size_t templateIndex) {
        m_out.Put(0, "VERTEX");
        // A vertex that had no bulge and gets one takes it after its point.
        const bool addBulge =
            vertex.bulge != 0.0 && std::none_of(groups.begin(), groups.end(),
                                                [](const DxfPair* p) { return p->code == 42; });
        // Finds the last of the coordinate groups: with codes 8, 10, 20, 30, 70, an added 42 goes
        // between 30 and 70.
        std::size_t point = 0;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (groups[i]->code == 10 || groups[i]->code == 20 || groups[i]->code == 30) {
                point = i;
            }
        }
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const DxfPair& pair = *groups[i];
            switch (pair.code) {
                case 5:
                    m_out.Put(5, HandleFor(pair, templateIndex));
                    break;
                case 330:
                    // Code 330 points to the owner, so it must follow the polyline's handle; with
                    // no owner handle the old value stays.
                    m_out.Put(330, m_owner.empty() ? pair.value : m_owner);
                    break;
                case 10:
                    m_out.Put(10, vertex.at.x);
                    break;
                case 20:
                    m_out.Put(20, vertex.at.y);
                    break;
                case 42:
                    m_out.Put(42, vertex.bulge);
                    break;
                default:
                    m_out.Put(pair);
            }
            if (addBulge && i == point) {
                m_out.Put(42, vertex.bulge);
            }
        }
    }

    void Seqend(const std::vector<const DxfPair*>& groups) {
        m_out.Put(0, "SEQEND");
        for (const DxfPair* pair : groups) {
            if (pair->code == 5) {
                m_out.Put(5, m_piece.keepVertexHandles ? pair->value : m_handles.Next());
            } else if (pair->code == 330) {
                m_out.Put(330, m_owner.empty() ? pair->value : m_owner);
            } else {
                m_out.Put(*pair);
            }
        }
    }

  private:
    std::string HandleFor(const DxfPair& pair, std::size_t templateIndex) {
        // Two new vertices can come from one original: a piece from place 1.2 to 1.7 has both ends
        // on stretch 1. The first keeps the handle and the second gets a new one, so no handle
        // appears twice.
        if (m_piece.keepVertexHandles && m_kept.insert(templateIndex).second) {
            return pair.value;
        }
        return m_handles.Next();
    }

    Writer& m_out;
    const DxfPiece& m_piece;
    const std::string& m_owner;
    DxfHandles& m_handles;
    std::set<std::size_t> m_kept;
};

void WritePolyline(Writer& out, const std::vector<DxfPair>& pairs, const DxfEntity& entity,
                   const OwnGroups& own, const DxfPiece& piece, DxfHandles& handles) {
    std::string owner;
    for (const DxfPair* pair : own.body) {
        if (pair->code == 5) {
            // Kept for the 330 groups of the vertices and SEQEND written later, and left empty
            // when the entity has no code 5.
            owner = piece.handle.empty() ? std::string(pair->Trimmed()) : piece.handle;
            out.Put(5, owner);
        } else if (pair->code == 70) {
            out.Put(70, std::to_string(OpenFlags(*pair)));
        } else {
            out.Put(*pair);
        }
    }
    // Must come before the first VERTEX, as after that 0 group the xdata would belong to the
    // vertex.
    out.Xdata(own, piece.mark);
    const SubEntities sub = SubEntitiesOf(pairs, entity);
    PolylineWriter polyline(out, piece, owner, handles);
    if (!sub.vertices.empty()) {
        for (const PathVertex& vertex : piece.path.vertices) {
            const std::size_t index = std::min(vertex.source, sub.vertices.size() - 1);
            polyline.Vertex(sub.vertices[index], vertex, index);
        }
    }
    polyline.Seqend(sub.seqend);
}

}  // namespace

std::string DxfHandles::Next() {
    m_issued = true;
    // Returns the current number and steps past it: 2F, then 30.
    return Hex(m_next++);
}

std::string DxfNumber(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    // Makes a whole number read as a real: 5 becomes "5.0". The letters e and n catch exponents,
    // inf and nan, which take no suffix.
    if (text.find_first_of(".en") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string WritePiece(const DxfPairs& pairs, const DxfEntity& entity, const DxfPiece& piece,
                       DxfHandles& handles) {
    const OwnGroups own = Own(pairs.pairs, entity.begin, entity.end);
    Writer out(pairs);
    out.Put(pairs.pairs[entity.begin]);
    if (entity.type == "POLYLINE") {
        WritePolyline(out, pairs.pairs, entity, own, piece, handles);
        // Returns early because WritePolyline has already placed the xdata ahead of the vertices.
        return out.Take();
    }
    if (entity.type == "LINE") {
        WriteLine(out, own, piece);
    } else if (entity.type == "ARC") {
        WriteArc(out, own, piece);
    } else {
        WriteLight(out, own, piece);
    }
    out.Xdata(own, piece.mark);
    return out.Take();
}

}  // namespace morvane::host
