/*
 * Plays the host's command and mouse controls for tests. A call from the command under test is
 * journalled first, then stored in or answered from a public field. Events run the other way: the
 * Raise methods, Click and Move reach the command through Sink(), so Site must have been given a
 * sink before one is raised.
 */
#include "support/Controls.h"

#include <stdexcept>

namespace morvane::fake {

platform::Ref<platform::Object> CommandControl::Application() {
    Call("Application");
    return application;
}

void CommandControl::SetCommand(const platform::Ref<platform::Object>& value) {
    Call("SetCommand", Arguments(value));
    command = value;
}

// Call comes before the assignment, so when a failure rule makes it raise, done keeps its old
// value.
void CommandControl::SetDone(bool value) {
    Call("SetDone", Arguments(value));
    done = value;
    // Last on purpose: a terminate handler that runs inside this call already finds done set.
    if (value && terminateWhenDone) {
        RaiseTerminate();
    }
}

void CommandControl::Site(platform::ICommandControlEvents* value) {
    Call("Site", value == nullptr ? "Nothing" : "sink");
    // Kept as a bare pointer that owns nothing; nullptr detaches the earlier sink.
    sink = value;
}

void CommandControl::RaiseInitialize() {
    Sink().Initialize();
}

void CommandControl::RaiseTerminate() {
    Sink().Terminate();
}

platform::ICommandControlEvents& CommandControl::Sink() const {
    if (sink == nullptr) {
        throw std::logic_error("an event of " + Label() + " with nothing sited on it");
    }
    return *sink;
}

double MouseControl::PointerX() {
    Call("PointerX");
    return pointerX;
}

double MouseControl::PointerY() {
    Call("PointerY");
    return pointerY;
}

void MouseControl::SetLocateHighlight(bool on) {
    Call("SetLocateHighlight", Arguments(on));
    locateHighlight = on;
}

void MouseControl::Site(platform::IMouseControlEvents* value) {
    Call("Site", value == nullptr ? "Nothing" : "sink");
    sink = value;
}

void MouseControl::Click(std::int16_t button, double x, double y,
                         const platform::Ref<platform::Object>& located) {
    Sink().MouseClick(button, 0, x, y, 0, nullptr, 0, located);
}

void MouseControl::Move(double x, double y, const platform::Ref<platform::Object>& located) {
    Sink().MouseMove(0, 0, x, y, 0, nullptr, 0, located);
}

platform::IMouseControlEvents& MouseControl::Sink() const {
    if (sink == nullptr) {
        throw std::logic_error("an event of " + Label() + " with nothing sited on it");
    }
    return *sink;
}

}  // namespace morvane::fake
