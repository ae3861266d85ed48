#pragma once

#include <morvane/platform/IGapBar.h>

#include <optional>
#include <vector>

#include "host/Control.h"

// The gap bar as the command meets it on the ribbon bar "Gapping": an object of the host's
// that forwards every member of _GapBar through the bar's dispatch object, and turns the
// bar's HealAllGaps event (__GapBar) back into calls on the command's sink.
namespace embed {

class GapBarClient final : public morvane::IGapBar {
  public:
    explicit GapBarClient(Control bar);
    ~GapBarClient() override;
    GapBarClient(const GapBarClient&) = delete;
    GapBarClient& operator=(const GapBarClient&) = delete;

    bool RibbonBar() override;
    void SetRibbonBar(bool value) override;
    std::string Caption() override;
    void SetCaption(const std::string& value) override;
    std::int32_t PreferredWidth() override;
    void SetPreferredWidth(std::int32_t value) override;
    std::int32_t PreferredHeight() override;
    void SetPreferredHeight(std::int32_t value) override;
    std::int32_t PreferredDockState() override;
    void SetPreferredDockState(std::int32_t value) override;
    bool GappingEnabled() override;
    std::int32_t GapSize() override;
    void EnableHealButton(bool enable) override;
    void Advise(morvane::IGapBarEvents* sink) override;
    void Unadvise(morvane::IGapBarEvents* sink) override;

  private:
    // The host's event sink, with a way back to this client.
    struct Sink {
        MvEventSink face;
        GapBarClient* owner;
    };
    static MvResult Deliver(MvEventSink* self, std::int32_t memberId, MvValue* args,
                            std::uint32_t argCount, MvErrorInfo* error);
    static const MvEventSinkVtbl kSinkVtbl;

    Control m_bar;
    Sink m_sink;
    std::optional<std::uint32_t> m_cookie;
    std::vector<morvane::IGapBarEvents*> m_receivers;
};

}  // namespace embed
