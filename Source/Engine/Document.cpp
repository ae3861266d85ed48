/*
 * Ties one sheet to a fresh selection and a standard gap half-width.
 */
#include "Engine/Document.h"

#include <cmath>
#include <memory>
#include <utility>

#include "Engine/EngineError.h"

namespace morvane::engine {

Document::Document(platform::Ref<Sheet> sheet)
    : m_sheet(std::move(sheet)), m_selection(std::make_shared<engine::SelectSet>()) {
    if (!m_sheet) {
        RaiseEngineError(EngineError::ObjectNotSet, "A document needs a sheet");
    }
}

void Document::SetStandardGap(double half) {
    // The finite check is needed beside the comparison: NaN <= 0 is false, so NaN would otherwise
    // be stored.
    if (!std::isfinite(half) || half <= 0.0) {
        RaiseEngineError(EngineError::InvalidArgument,
                         "A standard gap needs a positive half-width");
    }
    m_standardGap = half;
}

}  // namespace morvane::engine
