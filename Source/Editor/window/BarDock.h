#pragma once

#include <QDockWidget>
#include <QList>
#include <QPointer>

namespace morvane::editor {

// The dock that holds the command's ribbon bar while the command runs. The bar's
// widget belongs to the bar's control, so the dock hands it back before the control
// goes.
class BarDock final : public QDockWidget {
    Q_OBJECT

  public:
    explicit BarDock(QWidget* parent = nullptr);

    // The ribbon shows the bar's first row, as high as the bar prefers: a control that
    // reaches below that height (the style row) is hidden, where its top edge would show
    // as a line under the row.
    void Hold(QWidget* bar, int preferredHeight);
    // Hides the dock and hands the bar's widget back, hidden, without a parent and free
    // to take any height.
    void Release();
    bool Holding() const { return !m_bar.isNull(); }

  private:
    QPointer<QWidget> m_bar;
    // The controls hidden below the row, shown again as the bar goes.
    QList<QPointer<QWidget>> m_belowRow;
};

}  // namespace morvane::editor
