#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/ComServer.h"
#include "library/loader/ControlRef.h"
#include "platform/IGapBar.h"

namespace morvane::loader {

// A GapBar made by a loaded server, seen through _GapBar: every member is invoked by its
// published identifier, and the bar's HealAllGaps arrives through __GapBar. This is the
// object a host puts on its ribbon bar "Gapping", where Gapping looks for it.
class GapBarClient final : public IGapBar {
  public:
    // Raises ServerError when the control does not answer _GapBar.
    static platform::Ref<GapBarClient> Attach(const ControlRef& control);
    ~GapBarClient() override;
    GapBarClient(const GapBarClient&) = delete;
    GapBarClient& operator=(const GapBarClient&) = delete;

    const ControlRef& Control() const { return m_control; }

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

    // The first sink subscribes to the bar's event source, the last one leaving ends it.
    void Advise(IGapBarEvents* sink) override;
    void Unadvise(IGapBarEvents* sink) override;

  private:
    explicit GapBarClient(ControlRef control);

    struct SinkFace {
        MvEventSink sink;
        GapBarClient* owner;
    };
    static const MvEventSinkVtbl kSinkVtbl;
    MvResult Deliver(std::int32_t memberId, MvErrorInfo* error);

    ControlRef m_control;
    SinkFace m_face;
    std::optional<std::uint32_t> m_cookie;
    std::vector<IGapBarEvents*> m_sinks;
};

}  // namespace morvane::loader
