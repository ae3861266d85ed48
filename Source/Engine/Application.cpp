/*
 * Assembles the engine application around a given document and window, creating its own geometry
 * factory, display and ribbon bars. Replacing the document later leaves those and the window in
 * place.
 */
#include "Engine/Application.h"

#include <memory>
#include <utility>

#include "Engine/EngineError.h"

namespace morvane::engine {

Application::Application(platform::Ref<Document> document, platform::Ref<Window> window)
    : m_window(std::move(window)),
      m_factory(std::make_shared<engine::GeometryFactory>()),
      m_display(std::make_shared<engine::DynamicDisplay>()),
      m_ribbonBars(std::make_shared<engine::RibbonBars>()) {
    if (!m_window) {
        RaiseEngineError(EngineError::ObjectNotSet, "The engine application needs a window");
    }
    // Goes through the setter so that both ways in refuse an empty document.
    SetActiveDocument(std::move(document));
}

void Application::SetActiveDocument(platform::Ref<Document> document) {
    if (!document) {
        RaiseEngineError(EngineError::ObjectNotSet, "The engine application needs a document");
    }
    m_document = std::move(document);
}

}  // namespace morvane::engine
