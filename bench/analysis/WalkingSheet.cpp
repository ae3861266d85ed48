/*
 * Answers area queries by testing each object's path against the box, at a cost that grows with
 * the sheet, and passes component creation on to the wrapped sheet.
 */
#include "WalkingSheet.h"

#include <algorithm>
#include <vector>

namespace morvane::bench {

void WalkingSheet::ObjectsInBox(double xlo, double ylo, double xhi, double yhi, bool,
                                const platform::Ref<platform::Object>&,
                                platform::Ref<platform::IQueryResult>& result) {
    // Corners may come in either order: xlo = 5 with xhi = 2 gives a box from 2 to 5.
    const engine::Box box({std::min(xlo, xhi), std::min(ylo, yhi)},
                          {std::max(xlo, xhi), std::max(ylo, yhi)});
    std::vector<platform::Ref<platform::Object>> found;
    for (const platform::Ref<engine::DrawingObject>& object : m_sheet->AllObjects()) {
        if (object->Polyline().GetPath().Meets(box)) {
            found.push_back(object);
        }
    }
    // Nothing found is answered with a null result, which also clears one left from an earlier
    // call.
    result.reset();
    if (!found.empty()) {
        result = std::make_shared<engine::QueryResult>(std::move(found));
    }
}

platform::Ref<platform::Object> WalkingSheet::CreateComponent(const std::string& classId) {
    return m_sheet->CreateComponent(classId);
}

}  // namespace morvane::bench
