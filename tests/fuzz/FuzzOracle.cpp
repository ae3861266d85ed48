/*
 * Holds the checks that the fuzz harnesses share, each ending the process at the first broken
 * promise. A harness passes an accepted drawing through the structural check first and then
 * through the write and read back, so a malformed drawing is reported as such and not as a
 * difference between two texts. Refusals are judged by their message alone. Nothing is kept
 * between calls, so each input is judged by itself.
 */
#include "FuzzOracle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>

#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/DrawingUnits.h"
#include "Host/drawing/DrawingWriter.h"

namespace morvane::fuzz {

using host::Drawing;
using host::DrawingItem;
using host::ObjectKind;

void Fail(const std::string& finding) {
    std::fprintf(stderr, "finding: %s\n", finding.c_str());
    // Abort ends the process with a signal, which a fuzzer records as a crash; an ordinary return
    // would let the run go on.
    std::abort();
}

void CheckNamesInput(std::string_view message) {
    // The colon is part of the check, so a message that merely starts with a longer word is not
    // accepted.
    const std::string start = std::string(kInputName) + ":";
    if (!message.starts_with(start)) {
        Fail("a refusal that does not name the input: " + std::string(message));
    }
}

namespace {

// The box around the coordinates taken so far. One instance serves a whole drawing, because two
// objects can each be finite and still lie too far apart together.
class Extent {
  public:
    void Take(const std::string& id, double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            Fail("object " + id + " has a number that is not finite");
        }
        m_xlo = std::min(m_xlo, x);
        m_xhi = std::max(m_xhi, x);
        m_ylo = std::min(m_ylo, y);
        m_yhi = std::max(m_yhi, y);
        // Finite ends can have an infinite difference: from -1e308 to 1e308 the width is 2e308,
        // which overflows a double.
        if (!std::isfinite(m_xhi - m_xlo) || !std::isfinite(m_yhi - m_ylo)) {
            Fail("object " + id + " makes the extent infinite");
        }
    }

  private:
    // The bounds start inverted, so the first point taken sets both the low and the high side.
    double m_xlo = std::numeric_limits<double>::max();
    double m_xhi = std::numeric_limits<double>::lowest();
    double m_ylo = std::numeric_limits<double>::max();
    double m_yhi = std::numeric_limits<double>::lowest();
};

void CheckPoints(const DrawingItem& item) {
    const std::size_t count = item.points.size();
    if (item.kind == ObjectKind::Connector && count < 2) {
        Fail("connector " + item.id + " has fewer than two points");
    }
    if (item.kind == ObjectKind::Line && count != 2) {
        Fail("line " + item.id + " has " + std::to_string(count) + " points");
    }
    // Looks for a neighbouring pair that differs. Points A, A, B pass; A, A fails, and so does a
    // list of one point or none, whatever the object's kind.
    if (std::adjacent_find(item.points.begin(), item.points.end(), std::not_equal_to<>()) ==
        item.points.end()) {
        Fail("object " + item.id + " has no two distinct points");
    }
    if (item.kind != ObjectKind::Connector && !item.gaps.empty()) {
        Fail("object " + item.id + " has gaps but is no connector");
    }
}

}  // namespace

void CheckDrawing(const Drawing& drawing) {
    if (!host::DrawingUnit(drawing.units)) {
        Fail("unknown units " + drawing.units);
    }
    // The finite test also refuses NaN and infinity; a drawing without a standard gap passes.
    if (drawing.gap && !(std::isfinite(*drawing.gap) && *drawing.gap > 0.0)) {
        Fail("a standard gap that is not a finite number above 0");
    }
    std::set<std::string> ids;
    Extent extent;
    for (const DrawingItem& item : drawing.objects) {
        // The insert both records the id and tells whether it was there before.
        if (item.id.empty() || !ids.insert(item.id).second) {
            Fail("an empty or repeated id \"" + item.id + "\"");
        }
        CheckPoints(item);
        for (const host::Point& point : item.points) {
            extent.Take(item.id, point.x, point.y);
        }
        for (const host::Gap& gap : item.gaps) {
            extent.Take(item.id, gap.x1, gap.y1);
            extent.Take(item.id, gap.x2, gap.y2);
        }
    }
    // Runs after the loop over the objects, since the selection may name any of them and the set
    // must be complete.
    for (const std::string& id : drawing.selection) {
        if (!ids.contains(id)) {
            Fail("the selection names \"" + id + "\", which no object has");
        }
    }
}

void CheckRoundTrip(const Drawing& drawing) {
    const std::string text = host::DrawingText(drawing);
    Drawing again;
    try {
        // Any exception counts here, not only the reader's own refusal: a drawing that was
        // accepted once must be readable after it is written.
        again = host::ParseDrawing(text, kInputName);
    } catch (const std::exception& error) {
        Fail(std::string("the drawing as written is refused: ") + error.what());
    }
    if (again != drawing) {
        Fail("the drawing read back differs from the one written:\n" + text + "\nread back as\n" +
             host::DrawingText(again));
    }
}

std::string ReadOutcome(std::string_view text, std::size_t windowBytes) {
    try {
        // The prefix marks a success, so that a drawing's text is not mistaken for a refusal's
        // message. Exceptions other than the reader's own go on to the caller.
        return "read: " + host::DrawingText(host::ParseDrawing(text, kInputName, windowBytes));
    } catch (const host::DrawingFileError& error) {
        return error.what();
    }
}

}  // namespace morvane::fuzz
