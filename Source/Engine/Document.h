#pragma once

#include "Engine/SelectSet.h"
#include "Engine/Sheet.h"
#include "platform/EngineApplication.h"
#include "platform/Gap.h"

namespace morvane::engine {

// A document with one sheet and its selection.
class Document final : public platform::IDocument {
  public:
    // Raises ObjectNotSet for an empty sheet.
    explicit Document(platform::Ref<Sheet> sheet);

    platform::Ref<platform::ISheet> ActiveSheet() override { return m_sheet; }
    platform::Ref<platform::ISelectSet> SelectSet() override { return m_selection; }
    double StandardGap() override { return m_standardGap; }

    // Raises InvalidArgument for a half-width that is not a positive finite number.
    void SetStandardGap(double half);

    const platform::Ref<Sheet>& EngineSheet() const { return m_sheet; }
    const platform::Ref<engine::SelectSet>& EngineSelectSet() const { return m_selection; }

  private:
    platform::Ref<Sheet> m_sheet;
    platform::Ref<engine::SelectSet> m_selection;
    double m_standardGap = platform::kStandardHalfGap;
};

}  // namespace morvane::engine
