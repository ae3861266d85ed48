#pragma once

#include <QWidget>
#include <cstddef>

class QLabel;
class QPushButton;

namespace morvane::editor {

// The status bar's warning that connectors let go are not in the database yet, with a
// Retry button that records them again. It stays up for as long as any is held back.
class PendingRecordsBar final : public QWidget {
    Q_OBJECT

  public:
    explicit PendingRecordsBar(QWidget* parent = nullptr);

    // `pending` connectors are held back, some of them only for the database when
    // `retryable`; none hides the warning.
    void Show(std::size_t pending, bool retryable);

  signals:
    void RetryRequested();

  private:
    QLabel* m_text;
    QPushButton* m_retry;
};

}  // namespace morvane::editor
