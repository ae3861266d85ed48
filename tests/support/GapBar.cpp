/*
 * Plays the gap bar: property calls are journalled and then read or write a public field, while
 * RaiseHealAllGaps carries the bar's event to the advised sinks. Advise and Unadvise maintain that
 * list, which the event walks in order.
 */
#include "support/GapBar.h"

#include <algorithm>

namespace morvane::fake {

bool GapBar::RibbonBar() {
    Call("RibbonBar");
    return ribbonBar;
}

void GapBar::SetRibbonBar(bool value) {
    Call("SetRibbonBar", Arguments(value));
    ribbonBar = value;
}

std::string GapBar::Caption() {
    Call("Caption");
    return caption;
}

void GapBar::SetCaption(const std::string& value) {
    Call("SetCaption", Arguments(value));
    caption = value;
}

std::int32_t GapBar::PreferredWidth() {
    Call("PreferredWidth");
    return preferredWidth;
}

void GapBar::SetPreferredWidth(std::int32_t value) {
    Call("SetPreferredWidth", Arguments(value));
    preferredWidth = value;
}

std::int32_t GapBar::PreferredHeight() {
    Call("PreferredHeight");
    return preferredHeight;
}

void GapBar::SetPreferredHeight(std::int32_t value) {
    Call("SetPreferredHeight", Arguments(value));
    preferredHeight = value;
}

std::int32_t GapBar::PreferredDockState() {
    Call("PreferredDockState");
    return preferredDockState;
}

void GapBar::SetPreferredDockState(std::int32_t value) {
    Call("SetPreferredDockState", Arguments(value));
    preferredDockState = value;
}

bool GapBar::GappingEnabled() {
    Call("GappingEnabled");
    return gappingEnabled;
}

// Like GappingEnabled, has no setter beside it: a test changes the field directly, and that leaves
// no journal entry.
std::int32_t GapBar::GapSize() {
    Call("GapSize");
    return gapSize;
}

void GapBar::EnableHealButton(bool enable) {
    Call("EnableHealButton", Arguments(enable));
    healButtonEnabled = enable;
}

void GapBar::Advise(IGapBarEvents* sink) {
    Call("Advise", sink == nullptr ? "Nothing" : "sink");
    // Nothing is filtered here: a sink advised twice hears each event twice, and a null is kept
    // but skipped when the event is raised.
    sinks.push_back(sink);
}

void GapBar::Unadvise(IGapBarEvents* sink) {
    Call("Unadvise", sink == nullptr ? "Nothing" : "sink");
    // Drops every entry equal to sink, so one call undoes a double Advise; an unknown sink changes
    // nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void GapBar::RaiseHealAllGaps() {
    // A copy: a sink may unadvise while it handles the event.
    std::vector<IGapBarEvents*> advised = sinks;
    // A sink unadvised by an earlier handler is still called in this round, so it must live until
    // the loop ends.
    for (IGapBarEvents* sink : advised) {
        if (sink != nullptr) {
            sink->HealAllGaps();
        }
    }
}

}  // namespace morvane::fake
