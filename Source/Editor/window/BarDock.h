#pragma once

#include <QDockWidget>
#include <QPointer>

namespace morvane::editor {

// The dock that holds the command's ribbon bar while the command runs. The bar's
// widget belongs to the bar's control, so the dock hands it back before the control
// goes.
class BarDock final : public QDockWidget {
    Q_OBJECT

  public:
    explicit BarDock(QWidget* parent = nullptr);

    // The ribbon shows what the bar's preferred height leaves visible of it.
    void Hold(QWidget* bar, int preferredHeight);
    // Hides the dock and hands the bar's widget back, hidden, without a parent and free
    // to take any height.
    void Release();
    bool Holding() const { return !m_bar.isNull(); }

  private:
    QPointer<QWidget> m_bar;
};

}  // namespace morvane::editor
