#pragma once

#include <cstdint>
#include <optional>

#include "platform/Controls.h"
#include "support/Fake.h"

namespace morvane::fake {

class CommandControl final : public platform::ICommandControl, public Fake {
  public:
    CommandControl(std::shared_ptr<Journal> journal, std::string label = "igCommand1")
        : Fake(std::move(journal), "CommandControl", std::move(label)) {}

    // What Application() answers: the host application.
    platform::Ref<platform::Object> application;
    // What SetCommand and SetDone were last given.
    platform::Ref<platform::Object> command;
    std::optional<bool> done;
    platform::ICommandControlEvents* sink = nullptr;
    // When set, SetDone(True) raises the terminate event at once, from inside the call,
    // as an engine may do.
    bool terminateWhenDone = false;

    platform::Ref<platform::Object> Application() override;
    void SetCommand(const platform::Ref<platform::Object>& value) override;
    void SetDone(bool value) override;
    void Site(platform::ICommandControlEvents* value) override;

    // The engine's events, delivered to the sited sink.
    void RaiseInitialize();
    void RaiseTerminate();

  private:
    platform::ICommandControlEvents& Sink() const;
};

class MouseControl final : public platform::IMouseControl, public Fake {
  public:
    MouseControl(std::shared_ptr<Journal> journal, std::string label = "igMouse1")
        : Fake(std::move(journal), "MouseControl", std::move(label)) {}

    double pointerX = 0.0;
    double pointerY = 0.0;
    std::optional<bool> locateHighlight;
    platform::IMouseControlEvents* sink = nullptr;

    double PointerX() override;
    double PointerY() override;
    void SetLocateHighlight(bool on) override;
    void Site(platform::IMouseControlEvents* value) override;

    // The engine's events, delivered to the sited sink with the unread parameters
    // at 0 and empty. They leave the pointer where it is: set pointerX and pointerY
    // for what the command reads back from the control.
    void Click(std::int16_t button, double x, double y,
               const platform::Ref<platform::Object>& located = nullptr);
    void Move(double x, double y, const platform::Ref<platform::Object>& located = nullptr);

  private:
    platform::IMouseControlEvents& Sink() const;
};

}  // namespace morvane::fake
