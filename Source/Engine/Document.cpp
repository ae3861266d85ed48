#include "Engine/Document.h"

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

}  // namespace morvane::engine
