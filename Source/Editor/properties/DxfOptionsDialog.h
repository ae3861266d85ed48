#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "Host/session/DrawingFormats.h"

class QLineEdit;

namespace morvane::editor {

// How a DXF opened for the first time is read: which of its layers (named beside) hold
// connectors and which plain lines, as names or shell patterns of any case.
class DxfOptionsDialog final : public QDialog {
    Q_OBJECT

  public:
    DxfOptionsDialog(const std::string& file, const std::vector<std::string>& layers,
                     QWidget* parent = nullptr);

    host::DxfImportOptions Options() const;

  private:
    QLineEdit* m_connectors;
    QLineEdit* m_lines;
};

}  // namespace morvane::editor
