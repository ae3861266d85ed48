#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "Host/session/DrawingFormats.h"

namespace morvane::editor {

// Asks which folio of a QElectroTech project to open, listed by number and title; none
// when the user cancels. A project of one folio is not asked about.
std::optional<int> ChooseFolio(QWidget* parent, const std::vector<host::QetFolioEntry>& folios);

}  // namespace morvane::editor
