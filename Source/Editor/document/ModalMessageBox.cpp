/*
 * Shows a command's message as a Qt box and translates between its packed style number and Qt's
 * icons and buttons. The style has three fields: the low three bits choose the buttons, the 0x70
 * bits the icon, and two bits from bit 8 the default button. Style 0x134 gives Yes and No (4), the
 * warning icon (0x30, or 48) and the second button, No, as default (1).
 */
#include "document/ModalMessageBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <utility>
#include <vector>

namespace morvane::editor {

namespace {

// The answers a message box gives, by the button pressed.
enum Answer : std::int32_t { kOk = 1, kCancel, kAbort, kRetry, kIgnore, kYes, kNo };

QMessageBox::Icon IconOf(std::int32_t style) {
    switch (style & 0x70) {
        case 16:
            return QMessageBox::Critical;
        case 32:
            return QMessageBox::Question;
        case 48:
            return QMessageBox::Warning;
        case 64:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

std::vector<std::pair<QMessageBox::StandardButton, Answer>> ButtonsOf(std::int32_t style) {
    switch (style & 0x7) {
        case 1:
            return {{QMessageBox::Ok, kOk}, {QMessageBox::Cancel, kCancel}};
        case 2:
            return {{QMessageBox::Abort, kAbort},
                    {QMessageBox::Retry, kRetry},
                    {QMessageBox::Ignore, kIgnore}};
        case 3:
            return {
                {QMessageBox::Yes, kYes}, {QMessageBox::No, kNo}, {QMessageBox::Cancel, kCancel}};
        case 4:
            return {{QMessageBox::Yes, kYes}, {QMessageBox::No, kNo}};
        case 5:
            return {{QMessageBox::Retry, kRetry}, {QMessageBox::Cancel, kCancel}};
        default:
            return {{QMessageBox::Ok, kOk}};
    }
}

}  // namespace

std::int32_t ShowModal(QWidget* parent, const host::ShownMessage& message, bool pressDefault) {
    QMessageBox box(IconOf(message.style), QString::fromStdString(message.title),
                    QString::fromStdString(message.text), QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("commandMessage"));
    const auto buttons = ButtonsOf(message.style);
    // The style's default button: the first, second or third.
    const std::size_t chosen =
        std::min<std::size_t>((message.style >> 8) & 0x3, buttons.size() - 1);
    for (const auto& [button, answer] : buttons) {
        box.addButton(button);
    }
    box.setDefaultButton(buttons[chosen].first);
    if (pressDefault) {
        // Queued before exec, which blocks, and run once exec's event loop turns. With the box as
        // context, the call is dropped if the box goes first.
        QTimer::singleShot(0, &box, [&box] { box.defaultButton()->click(); });
    }
    box.exec();
    // Qt's own button values are matched back to the answer numbers the command expects.
    for (const auto& [button, answer] : buttons) {
        if (box.clickedButton() == box.button(button)) {
            return answer;
        }
    }
    // Closed without a button: the Cancel answer where there is one, else the only one.
    for (const auto& [button, answer] : buttons) {
        if (answer == kCancel) {
            return answer;
        }
    }
    return buttons.front().second;
}

}  // namespace morvane::editor
