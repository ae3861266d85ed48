#pragma once

#include <QWidget>
#include <cstddef>

class QLabel;
class QPushButton;

namespace morvane::editor {

// The status bar's notice, on opening a drawing, that some of its recorded gaps lie off
// the crossings they were made for, with a Refresh button that brings them back. Nothing
// moves until it is pressed (or Tools > Refresh Gaps chosen).
class OffCrossingsBar final : public QWidget {
    Q_OBJECT

  public:
    explicit OffCrossingsBar(QWidget* parent = nullptr);

    // `off` gaps lie off their crossings; none hides the notice.
    void Show(std::size_t off);

  signals:
    void RefreshRequested();

  private:
    QLabel* m_text;
    QPushButton* m_refresh;
};

}  // namespace morvane::editor
