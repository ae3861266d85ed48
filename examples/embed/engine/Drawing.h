#pragma once

#include <morvane/platform/DrawingObjects.h>
#include <morvane/platform/EngineApplication.h>
#include <morvane/platform/Gap.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

// What lies on the example's one sheet: drawing objects, the selection and the document.
namespace embed {

// An object drawn on the sheet, with its geometry and the gap store the host attaches.
class DrawnObject : public virtual platform::IDrawingObject {
  public:
    DrawnObject(std::string name, std::int32_t type, Ref<platform::IGeometry> geometry)
        : m_name(std::move(name)), m_type(type), m_geometry(std::move(geometry)) {}

    const std::string& Name() const { return m_name; }

    std::int32_t Type() override { return m_type; }
    Ref<Object> GetGeometry() override { return m_geometry; }
    void GetRange(double& xlo, double& ylo, double& xhi, double& yhi) override;
    Ref<platform::IGeometry> Geometry() override { return m_geometry; }
    Ref<Object> Gaps() override { return m_gaps; }
    void SetGaps(const Ref<Object>& store) override { m_gaps = store; }

  private:
    std::string m_name;
    std::int32_t m_type;
    Ref<platform::IGeometry> m_geometry;
    Ref<Object> m_gaps;
};

// A connector is its own graphic.
class Connector final : public DrawnObject,
                        public platform::IConnector,
                        public std::enable_shared_from_this<Connector> {
  public:
    Connector(std::string name, std::vector<XY> vertices);

    Ref<platform::IDrawingObject> Graphic() override { return shared_from_this(); }
    void GetVertices(std::int32_t& count, std::vector<double>& xy,
                     std::vector<std::int32_t>& flags) override;

  private:
    Ref<PathGeometry> m_path;
};

Ref<DrawnObject> MakeLine(std::string name, XY from, XY to);

class QueryResult final : public platform::IQueryResult {
  public:
    explicit QueryResult(std::vector<Ref<Object>> found) : m_found(std::move(found)) {}
    const std::vector<Ref<Object>>& Objects() override { return m_found; }

  private:
    std::vector<Ref<Object>> m_found;
};

// Creates a component from its class identifier; empty for one it does not know.
using ComponentMaker = std::function<Ref<Object>(const std::string& classId)>;

// The objects, searched one by one: an example needs no spatial index.
class Sheet final : public platform::ISheet {
  public:
    explicit Sheet(ComponentMaker components) : m_components(std::move(components)) {}

    void Add(Ref<DrawnObject> object) { m_objects.push_back(std::move(object)); }

    void ObjectsInBox(double xlo, double ylo, double xhi, double yhi, bool flag,
                      const Ref<Object>& filter, Ref<platform::IQueryResult>& result) override;
    Ref<Object> CreateComponent(const std::string& classId) override;

  private:
    ComponentMaker m_components;
    std::vector<Ref<DrawnObject>> m_objects;
};

// The example starts with nothing selected: the user picks the connector with a click.
class SelectSet final : public platform::ISelectSet {
  public:
    std::int32_t Count() override { return 0; }
    Ref<Object> Item(std::int16_t index) override;
    void RemoveAll() override {}
};

class Document final : public platform::IDocument {
  public:
    explicit Document(Ref<Sheet> sheet)
        : m_sheet(std::move(sheet)), m_selection(std::make_shared<embed::SelectSet>()) {}

    Ref<platform::ISheet> ActiveSheet() override { return m_sheet; }
    Ref<platform::ISelectSet> SelectSet() override { return m_selection; }
    // This host's drawings have no size of their own: the standard one.
    double StandardGap() override { return platform::kStandardHalfGap; }

  private:
    Ref<Sheet> m_sheet;
    Ref<embed::SelectSet> m_selection;
};

}  // namespace embed
