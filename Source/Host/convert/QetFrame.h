#pragma once

#include <vector>

#include "Host/convert/QetProject.h"
#include "Host/drawing/Annotation.h"

namespace morvane::host {

// A folio's frame as annotations in scene coordinates (y down): its border, the headers
// that number its columns and letter its rows, and below them the title block with the
// folio's title, author, date, revision, file, place and number ("3/12") and the project's
// own properties.
std::vector<Annotation> QetFolioFrame(const QetProject& project, int number);

}  // namespace morvane::host
