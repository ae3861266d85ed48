#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

namespace morvane::editor {

class OpenDrawing;

// The open drawing's properties: its identity and units as they are, and its own
// standard gap, which the user may set or clear back to the standard. Accepting
// changes the gap as one undo step; a number that is no positive size is refused
// with the reason, and the dialog stays open.
class DrawingPropertiesDialog final : public QDialog {
    Q_OBJECT

  public:
    DrawingPropertiesDialog(OpenDrawing& drawing, QWidget* parent = nullptr);

    void accept() override;

  private:
    OpenDrawing& m_drawing;
    QLineEdit* m_gap;
    // The gap as first shown: left as it was, it keeps the drawing's value to the bit.
    QString m_shown;
    QLabel* m_problem;
};

}  // namespace morvane::editor
