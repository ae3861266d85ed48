/*
 * Gathers what a host asks its engine for behind one interface. The overrides answer the
 * platform's types, while the Engine accessors give the same objects by their concrete types, so a
 * change made through either is seen through both. Styles and prompt are plain stored values that
 * nothing here acts on.
 */
#pragma once

#include <cstdint>
#include <string>

#include "Engine/Document.h"
#include "Engine/DynamicDisplay.h"
#include "Engine/GeometryFactory.h"
#include "Engine/RibbonBars.h"
#include "Engine/Window.h"
#include "platform/EngineApplication.h"

namespace morvane::engine {

// What a new application answers until SetDisplayStyle or SetVertexStyle replaces it.
inline constexpr std::int32_t kDefaultDisplayStyle = 3;
inline constexpr std::int32_t kDefaultVertexStyle = 7;

// The engine application: the active document and window, the geometry factory,
// the dynamic display, the ribbon bars, the display styles and the status prompt.
class Application final : public platform::IEngineApplication {
  public:
    // Raises ObjectNotSet for an empty document or window.
    Application(platform::Ref<Document> document, platform::Ref<Window> window);

    std::int32_t DisplayStyle() override { return m_displayStyle; }
    std::int32_t VertexStyle() override { return m_vertexStyle; }
    std::string StatusPrompt() override { return m_prompt; }
    void SetStatusPrompt(const std::string& text) override { m_prompt = text; }
    platform::Ref<platform::IDocument> ActiveDocument() override { return m_document; }
    // The window is handed out as a bare Object; engine code that needs its own type uses
    // EngineWindow.
    platform::Ref<platform::Object> ActiveWindow() override { return m_window; }
    platform::Ref<platform::IGeometryFactory> GeometryFactory() override { return m_factory; }
    platform::Ref<platform::IDynamicDisplay> DynamicDisplay() override { return m_display; }
    platform::Ref<platform::IRibbonBars> RibbonBars() override { return m_ribbonBars; }

    void SetDisplayStyle(std::int32_t style) { m_displayStyle = style; }
    void SetVertexStyle(std::int32_t style) { m_vertexStyle = style; }
    void SetActiveDocument(platform::Ref<Document> document);

    // A reference to the member itself, so it follows a later SetActiveDocument. Copy the Ref to
    // hold on to the earlier document.
    const platform::Ref<Document>& EngineDocument() const { return m_document; }
    const platform::Ref<Window>& EngineWindow() const { return m_window; }
    const platform::Ref<engine::DynamicDisplay>& EngineDisplay() const { return m_display; }
    const platform::Ref<engine::RibbonBars>& EngineRibbonBars() const { return m_ribbonBars; }

  private:
    platform::Ref<Document> m_document;
    platform::Ref<Window> m_window;
    // Spelled with engine:: because inside this class the bare name means the member function
    // GeometryFactory.
    platform::Ref<engine::GeometryFactory> m_factory;
    platform::Ref<engine::DynamicDisplay> m_display;
    platform::Ref<engine::RibbonBars> m_ribbonBars;
    std::int32_t m_displayStyle = kDefaultDisplayStyle;
    std::int32_t m_vertexStyle = kDefaultVertexStyle;
    std::string m_prompt;
};

}  // namespace morvane::engine
