#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/EngineApplication.h"
#include "platform/Gap.h"
#include "platform/IDynamicDisplay.h"
#include "platform/LateBound.h"
#include "platform/Picture.h"
#include "support/Fake.h"

namespace morvane::fake {

class GapStore;

class RibbonControl final : public platform::IRibbonControl, public Fake {
  public:
    RibbonControl(std::shared_ptr<Journal> journal, std::string label)
        : Fake(std::move(journal), "RibbonControl", std::move(label)) {}

    platform::Ref<platform::Object> object;

    platform::Ref<platform::Object> Object() override;
};

class RibbonControls final : public platform::IRibbonControls, public Fake {
  public:
    RibbonControls(std::shared_ptr<Journal> journal, std::string label)
        : Fake(std::move(journal), "RibbonControls", std::move(label)) {}

    // Item(1) is items[0]; an index outside raises 9.
    std::vector<platform::Ref<platform::IRibbonControl>> items;

    platform::Ref<platform::IRibbonControl> Item(std::int16_t index) override;
};

class RibbonBar final : public platform::IRibbonBar, public Fake {
  public:
    RibbonBar(std::shared_ptr<Journal> journal, std::string label)
        : Fake(std::move(journal), "RibbonBar", std::move(label)) {}

    platform::Ref<platform::IRibbonControls> controls;

    platform::Ref<platform::IRibbonControls> Controls() override;
};

class RibbonBars final : public platform::IRibbonBars, public Fake {
  public:
    RibbonBars(std::shared_ptr<Journal> journal, std::string label = "RibbonBars")
        : Fake(std::move(journal), "RibbonBars", std::move(label)) {}

    // A key that is not here raises 5.
    std::map<std::string, platform::Ref<platform::IRibbonBar>> bars;

    platform::Ref<platform::IRibbonBar> Item(const std::string& key) override;
};

class QueryResult final : public platform::IQueryResult, public Fake {
  public:
    QueryResult(std::shared_ptr<Journal> journal, std::string label = "QueryResult")
        : Fake(std::move(journal), "QueryResult", std::move(label)) {}

    std::vector<platform::Ref<platform::Object>> objects;

    const std::vector<platform::Ref<platform::Object>>& Objects() override;
};

class Sheet final : public platform::ISheet, public Fake {
  public:
    struct Query {
        double xlo;
        double ylo;
        double xhi;
        double yhi;
        bool flag;
        platform::Ref<platform::Object> filter;
    };

    Sheet(std::shared_ptr<Journal> journal, std::string label = "Sheet")
        : Fake(std::move(journal), "Sheet", std::move(label)) {}

    // What every area query answers; empty: no result.
    platform::Ref<QueryResult> queryResult;
    // Every area query, in order.
    std::vector<Query> queries;
    // The stores made by CreateComponent with the gap store's class id, in order.
    std::vector<platform::Ref<GapStore>> createdStores;

    void ObjectsInBox(double xlo, double ylo, double xhi, double yhi, bool flag,
                      const platform::Ref<platform::Object>& filter,
                      platform::Ref<platform::IQueryResult>& result) override;
    // Answers a store holder for the gap store's class id; raises 5 for any other.
    platform::Ref<platform::Object> CreateComponent(const std::string& classId) override;
};

class SelectSet final : public platform::ISelectSet, public Fake {
  public:
    SelectSet(std::shared_ptr<Journal> journal, std::string label = "SelectSet")
        : Fake(std::move(journal), "SelectSet", std::move(label)) {}

    // Item(1) is items[0]; an index outside raises 9.
    std::vector<platform::Ref<platform::Object>> items;

    std::int32_t Count() override;
    platform::Ref<platform::Object> Item(std::int16_t index) override;
    void RemoveAll() override;
};

class Document final : public platform::IDocument, public Fake {
  public:
    Document(std::shared_ptr<Journal> journal, std::string label = "Document")
        : Fake(std::move(journal), "Document", std::move(label)) {}

    platform::Ref<platform::ISheet> sheet;
    platform::Ref<platform::ISelectSet> selectSet;

    platform::Ref<platform::ISheet> ActiveSheet() override;
    platform::Ref<platform::ISelectSet> SelectSet() override;
    // A plain value: read without a journal entry, so that earlier journals stay as they were.
    double StandardGap() override { return standardGap; }

    double standardGap = platform::kStandardHalfGap;
};

// Pixel (px, py) lies at (originX + px * scale, originY - py * scale): y runs up in
// the model and down on the screen.
class Window final : public platform::IWindow, public platform::HasRepaint, public Fake {
  public:
    Window(std::shared_ptr<Journal> journal, std::string label = "Window")
        : Fake(std::move(journal), "Window", std::move(label)) {}

    double scale = 0.001;
    double originX = 0.0;
    double originY = 0.0;
    std::int32_t repaints = 0;

    void PixelToModel(std::int32_t px, std::int32_t py, double& x, double& y) override;
    void Repaint() override;
};

// One thing added to the dynamic display: a geometry, or a picture at (x, y).
struct DisplayItem {
    platform::Ref<platform::Object> geometry;
    std::int32_t style = 0;
    std::int32_t mode = 0;
    platform::Ref<platform::Picture> picture;
    double x = 0.0;
    double y = 0.0;
    std::int32_t flags = 0;

    bool IsPicture() const { return picture != nullptr; }
};
std::ostream& operator<<(std::ostream& out, const DisplayItem& item);

class DynamicDisplay final : public platform::IDynamicDisplay, public Fake {
  public:
    DynamicDisplay(std::shared_ptr<Journal> journal, std::string label = "DynamicDisplay")
        : Fake(std::move(journal), "DynamicDisplay", std::move(label)) {}

    // What the display holds: everything added since the last Clear, in order.
    std::vector<DisplayItem> items;
    std::int32_t clears = 0;
    std::int32_t refreshes = 0;

    void Clear() override;
    void Refresh() override;
    void Add(const platform::Ref<platform::Object>& geometry, std::int32_t& style,
             std::int32_t mode, std::int32_t flags) override;
    void AddPicture(double x, double y, const platform::Ref<platform::Picture>& picture,
                    std::int32_t flags) override;
};

class EngineApplication final : public platform::IEngineApplication, public Fake {
  public:
    EngineApplication(std::shared_ptr<Journal> journal, std::string label = "EngineApplication")
        : Fake(std::move(journal), "EngineApplication", std::move(label)) {}

    std::int32_t displayStyle = 7;
    std::int32_t vertexStyle = 3;
    std::string statusPrompt;
    // Every prompt set, in order.
    std::vector<std::string> prompts;
    platform::Ref<platform::IDocument> document;
    platform::Ref<platform::Object> window;
    platform::Ref<platform::IGeometryFactory> geometryFactory;
    platform::Ref<platform::IDynamicDisplay> dynamicDisplay;
    platform::Ref<platform::IRibbonBars> ribbonBars;

    std::int32_t DisplayStyle() override;
    std::int32_t VertexStyle() override;
    std::string StatusPrompt() override;
    void SetStatusPrompt(const std::string& text) override;
    platform::Ref<platform::IDocument> ActiveDocument() override;
    platform::Ref<platform::Object> ActiveWindow() override;
    platform::Ref<platform::IGeometryFactory> GeometryFactory() override;
    platform::Ref<platform::IDynamicDisplay> DynamicDisplay() override;
    platform::Ref<platform::IRibbonBars> RibbonBars() override;
};

}  // namespace morvane::fake
