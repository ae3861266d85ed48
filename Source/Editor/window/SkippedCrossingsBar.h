#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "document/BatchTools.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace morvane::editor {

// The status bar's account of the crossings Gap All Crossings skipped: why, the one
// click that fixes the commonest reason (a gap that fits the drawing), and the list of
// them, where choosing one shows it. Hidden while nothing is skipped.
class SkippedCrossingsBar final : public QWidget {
    Q_OBJECT

  public:
    explicit SkippedCrossingsBar(QWidget* parent = nullptr);

    // The skipped crossings of one run, lengths in the drawing's `units`.
    void Show(const GapAllOutcome& outcome, const std::string& units);
    void Clear();

  signals:
    // The drawing's own gap is to be this half-width, in metres.
    void FittingGapChosen(double half);
    void CrossingChosen(engine::Point at);

  private:
    QLabel* m_reason;
    QPushButton* m_fit;
    QComboBox* m_list;
    std::optional<double> m_fitting;
    std::vector<engine::Point> m_at;
};

}  // namespace morvane::editor
