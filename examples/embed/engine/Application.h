#pragma once

#include <morvane/platform/Controls.h>
#include <morvane/platform/EngineApplication.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Drawing.h"
#include "engine/Geometry.h"

// The example engine's application: its window, preview display, ribbon bars and the two
// controls a command is sited on.
namespace embed {

// A fixed view: one pixel is `scale` model units, pixel (0, 0) at model (x0, y0), y up.
class Window final : public platform::IWindow, public platform::HasRepaint {
  public:
    Window(XY origin, double scale) : m_origin(origin), m_scale(scale) {}

    void PixelToModel(std::int32_t px, std::int32_t py, double& x, double& y) override;
    // The example shows no window, so there is nothing to paint again.
    void Repaint() override {}

  private:
    XY m_origin;
    double m_scale;
};

// Writes what it shows, one line an item, on each refresh.
class DynamicDisplay final : public platform::IDynamicDisplay {
  public:
    explicit DynamicDisplay(std::ostream& out) : m_out(out) {}

    void Clear() override { m_items.clear(); }
    void Refresh() override;
    void Add(const Ref<Object>& geometry, std::int32_t& style, std::int32_t mode,
             std::int32_t flags) override;
    void AddPicture(double x, double y, const Ref<platform::Picture>& picture,
                    std::int32_t flags) override;

  private:
    std::ostream& m_out;
    std::vector<std::string> m_items;
};

class RibbonControl final : public platform::IRibbonControl {
  public:
    explicit RibbonControl(Ref<platform::Object> hosted) : m_hosted(std::move(hosted)) {}
    Ref<platform::Object> Object() override { return m_hosted; }

  private:
    Ref<platform::Object> m_hosted;
};

class RibbonControls final : public platform::IRibbonControls {
  public:
    explicit RibbonControls(Ref<RibbonControl> only) : m_only(std::move(only)) {}
    Ref<platform::IRibbonControl> Item(std::int16_t index) override;

  private:
    Ref<RibbonControl> m_only;
};

class RibbonBar final : public platform::IRibbonBar {
  public:
    explicit RibbonBar(Ref<RibbonControls> controls) : m_controls(std::move(controls)) {}
    Ref<platform::IRibbonControls> Controls() override { return m_controls; }

  private:
    Ref<RibbonControls> m_controls;
};

// One bar, "Gapping", holding one control: the object the host made for the gap bar.
class RibbonBars final : public platform::IRibbonBars {
  public:
    void Place(Ref<Object> hosted);
    Ref<platform::IRibbonBar> Item(const std::string& key) override;

  private:
    Ref<RibbonBar> m_gapping;
};

class EngineApplication final : public platform::IEngineApplication {
  public:
    EngineApplication(Ref<Document> document, Ref<Window> window,
                      Ref<embed::DynamicDisplay> display);

    const Ref<embed::RibbonBars>& Bars() const { return m_bars; }

    std::int32_t DisplayStyle() override { return kDisplayStyle; }
    std::int32_t VertexStyle() override { return kVertexStyle; }
    std::string StatusPrompt() override { return m_prompt; }
    void SetStatusPrompt(const std::string& text) override { m_prompt = text; }
    Ref<platform::IDocument> ActiveDocument() override { return m_document; }
    Ref<Object> ActiveWindow() override { return m_window; }
    Ref<platform::IGeometryFactory> GeometryFactory() override { return m_factory; }
    Ref<platform::IDynamicDisplay> DynamicDisplay() override { return m_display; }
    Ref<platform::IRibbonBars> RibbonBars() override { return m_bars; }

  private:
    static constexpr std::int32_t kDisplayStyle = 3;
    static constexpr std::int32_t kVertexStyle = 7;

    Ref<Document> m_document;
    Ref<Window> m_window;
    Ref<embed::DynamicDisplay> m_display;
    Ref<embed::GeometryFactory> m_factory;
    Ref<embed::RibbonBars> m_bars;
    std::string m_prompt;
};

// Delivers Initialize and Terminate to the command sited on it.
class CommandControl final : public platform::ICommandControl {
  public:
    explicit CommandControl(Ref<Object> application) : m_application(std::move(application)) {}

    bool Done() const { return m_done; }
    void RaiseInitialize();
    void RaiseTerminate();

    Ref<Object> Application() override { return m_application; }
    void SetCommand(const Ref<Object>& command) override { m_command = command; }
    void SetDone(bool done) override { m_done = done; }
    void Site(platform::ICommandControlEvents* sink) override { m_sink = sink; }

  private:
    Ref<Object> m_application;
    Ref<Object> m_command;
    platform::ICommandControlEvents* m_sink = nullptr;
    bool m_done = false;
};

// Delivers clicks and moves, with the object under the pointer already located.
class MouseControl final : public platform::IMouseControl {
  public:
    static constexpr std::int16_t kLeftButton = 1;

    void Click(std::int16_t button, XY at, const Ref<Object>& located);
    void Move(XY at, const Ref<Object>& located);

    double PointerX() override { return m_pointer.x; }
    double PointerY() override { return m_pointer.y; }
    // This engine highlights nothing under the pointer, so there is nothing to switch.
    void SetLocateHighlight(bool) override {}
    void Site(platform::IMouseControlEvents* sink) override { m_sink = sink; }

  private:
    XY m_pointer{0.0, 0.0};
    platform::IMouseControlEvents* m_sink = nullptr;
};

}  // namespace embed
