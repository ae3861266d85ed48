#pragma once

#include <QMouseEvent>
#include <optional>

#include "Engine/Point.h"
#include "platform/Object.h"

namespace morvane::editor {

// A mouse event that a session script makes: a real event at the pixel of the script's
// model point, which also carries that point, since a pixel position rounds away its
// last digits, and the object the script names as located, if it names one.
class PlayedMouseEvent final : public QMouseEvent {
  public:
    using Pick = std::optional<platform::Ref<platform::Object>>;

    PlayedMouseEvent(QEvent::Type type, const QPointF& pixel, Qt::MouseButton button,
                     Qt::MouseButtons buttons, engine::Point model, Pick pick)
        : QMouseEvent(type, pixel, pixel, button, buttons, Qt::NoModifier),
          m_model(model),
          m_pick(std::move(pick)) {}

    engine::Point Model() const { return m_model; }
    const Pick& Picked() const { return m_pick; }

  private:
    engine::Point m_model;
    Pick m_pick;
};

}  // namespace morvane::editor
