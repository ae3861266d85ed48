#pragma once

#include <cstdint>
#include <memory>

#include "Host/drawing/Gap.h"
#include "platform/HostServices.h"

namespace morvane::host {

// One connector's gaps, in the order they were added; the face is 1-based.
class GapStore final : public platform::IGapStore, public std::enable_shared_from_this<GapStore> {
  public:
    GapStore() = default;
    explicit GapStore(Gaps gaps) : m_gaps(std::move(gaps)) {}

    std::int32_t Count() override;
    // Makes this the store of `graphic` (a drawing object).
    void Attach(const platform::Ref<platform::Object>& graphic) override;
    void AddGap(double x1, double y1, double x2, double y2) override;
    void RemoveGap(std::int32_t index) override;
    void RemoveAll() override;
    platform::Ref<platform::Object> GetGap(std::int32_t index, double& x1, double& y1, double& x2,
                                           double& y2) override;

    const Gaps& Contents() const { return m_gaps; }
    void Replace(Gaps gaps) { m_gaps = std::move(gaps); }

  private:
    static constexpr std::size_t kFirstRoom = 8;

    // Raises error 9 unless 1 <= index <= Count().
    const Gap& At(std::int32_t index) const;

    Gaps m_gaps;
};

// What GetGap answers besides the four ends.
class StoredGap final : public virtual platform::Object {
  public:
    explicit StoredGap(const Gap& gap) : m_gap(gap) {}
    const Gap& Ends() const { return m_gap; }

  private:
    Gap m_gap;
};

}  // namespace morvane::host
