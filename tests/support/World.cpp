/*
 * Builds the linked set of fakes and the helpers that fill it for a test. The constructor creates
 * each fake with the one shared journal and then joins them by assigning their members, so a walk
 * from the command control reaches the engine objects, the bar and the database. Helpers that make
 * drawing objects finish in Found, which adds to the sheet's current query result, so calling
 * FindInBox or FindNothingInBox also changes where later objects go.
 */
#include "support/World.h"

#include <algorithm>
#include <utility>

namespace morvane::fake {

namespace {

Range RangeOf(const Polyline& outline) {
    if (outline.empty()) {
        return {};
    }
    // Starts at the first vertex, not at zero, which would pull the origin into the box: (1,
    // -1)-(1, 1) must give xlo 1.
    Range range{outline[0].x, outline[0].y, outline[0].x, outline[0].y};
    for (Vertex v : outline) {
        range.xlo = std::min(range.xlo, v.x);
        range.ylo = std::min(range.ylo, v.y);
        range.xhi = std::max(range.xhi, v.x);
        range.yhi = std::max(range.yhi, v.y);
    }
    return range;
}

}  // namespace

// Members are initialised in the order the class declares them. m_journal has to stay ahead of the
// others there, since the `journal` reference and the fakes are all built from it.
World::World()
    : m_journal(std::make_shared<Journal>()),
      journal(*m_journal),
      commandControl(std::make_shared<CommandControl>(m_journal)),
      mouseControl(std::make_shared<MouseControl>(m_journal)),
      host(std::make_shared<HostApplication>(m_journal)),
      application(std::make_shared<EngineApplication>(m_journal)),
      document(std::make_shared<Document>(m_journal)),
      sheet(std::make_shared<Sheet>(m_journal)),
      selection(std::make_shared<SelectSet>(m_journal)),
      factory(std::make_shared<GeometryFactory>(m_journal)),
      display(std::make_shared<DynamicDisplay>(m_journal)),
      window(std::make_shared<Window>(m_journal)),
      ribbonBars(std::make_shared<RibbonBars>(m_journal)),
      gappingBar(std::make_shared<RibbonBar>(m_journal, "Gapping")),
      gappingControls(std::make_shared<RibbonControls>(m_journal, "Gapping.Controls")),
      gapBarControl(std::make_shared<RibbonControl>(m_journal, "Gapping.Controls(1)")),
      gapBar(std::make_shared<GapBar>(m_journal)),
      reporter(std::make_shared<ErrorReporter>(m_journal)),
      messageBox(std::make_shared<MessageBox>(m_journal)),
      screen(std::make_shared<Screen>(m_journal)),
      database(std::make_shared<DatabaseServer>(m_journal)),
      recordLookup(std::make_shared<RecordLookup>(m_journal)),
      documentRecord(std::make_shared<DocumentRecord>(m_journal)) {
    commandControl->application = host;
    host->radApplication = application;
    host->dbServer = database;
    database->lookup = recordLookup;
    // Ties the document to its record, so that a query with the document finds it; MakeConnector
    // does the same for connectors.
    recordLookup->Register(document, documentRecord);

    application->document = document;
    application->window = window;
    application->geometryFactory = factory;
    application->dynamicDisplay = display;
    application->ribbonBars = ribbonBars;
    document->sheet = sheet;
    document->selectSet = selection;
    // Empty but not null: Found adds nothing when there is no result.
    sheet->queryResult = std::make_shared<QueryResult>(m_journal);

    // RemoveGapBar erases by this same key.
    ribbonBars->bars["Gapping"] = gappingBar;
    gappingBar->controls = gappingControls;
    // The only element, which callers reach as item 1.
    gappingControls->items = {gapBarControl};
    gapBarControl->object = gapBar;
}

GappingSite World::Site() const {
    return {commandControl, mouseControl, reporter, messageBox, screen};
}

void World::RemoveGapBar() {
    // Only the map entry goes. The bar and its controls stay alive through World's own members, so
    // a test can still inspect them.
    ribbonBars->bars.erase("Gapping");
}

ConnectorParts World::MakeConnector(const std::string& id, std::vector<double> vertices) {
    ConnectorParts parts{std::make_shared<Connector>(m_journal, id),
                         std::make_shared<DrawingObject>(m_journal, id),
                         std::make_shared<ConnectorGeometry>(m_journal, id, vertices),
                         std::make_shared<ConnectorRecord>(m_journal, id + ".record")};
    parts.connector->graphic = parts.graphic;
    parts.connector->vertices = std::move(vertices);
    parts.graphic->type = platform::kConnectorType;
    parts.graphic->geometry = parts.geometry;
    // Taken from the geometry's outline, so the range and the geometry agree.
    parts.graphic->range = RangeOf(parts.geometry->Outline());
    recordLookup->Register(parts.connector, parts.record);
    // The area query finds the drawing object, not the connector itself.
    Found(parts.graphic);
    return parts;
}

platform::Ref<GapStore> World::GiveGaps(const ConnectorParts& connector, std::vector<Gap> gaps) {
    auto store = std::make_shared<GapStore>(m_journal, connector.connector->Label() + ".gaps");
    store->gaps = std::move(gaps);
    // Linked both ways: the store knows the drawing object and the drawing object knows the store.
    // A second call for the same connector puts the new store in place of the old one on the
    // drawing object.
    store->attached = connector.graphic;
    connector.graphic->gaps = store;
    return store;
}

platform::Ref<DrawingObject> World::MakeCrossing(
    const std::string& id, std::int32_t type, const platform::Ref<platform::IGeometry>& geometry) {
    auto object = std::make_shared<DrawingObject>(m_journal, id);
    object->type = type;
    object->geometry = geometry;
    // A null geometry, or one that is not Shaped, fails the cast, and the range then keeps its
    // initial value.
    if (const auto* shape = dynamic_cast<const Shaped*>(geometry.get())) {
        object->range = RangeOf(shape->Outline());
    }
    Found(object);
    return object;
}

platform::Ref<DrawingObject> World::MakeLineCrossing(const std::string& id, double x1, double y1,
                                                     double x2, double y2, std::int32_t type) {
    return MakeCrossing(id, type, MakeLine(id, x1, y1, x2, y2));
}

platform::Ref<Line> World::MakeLine(const std::string& label, double x1, double y1, double x2,
                                    double y2) {
    auto line = std::make_shared<Line>(m_journal, label);
    line->Place(x1, y1, x2, y2);
    return line;
}

platform::Ref<PlainObject> World::MakePlainObject(const std::string& label) {
    return std::make_shared<PlainObject>(m_journal, label);
}

void World::Select(std::vector<platform::Ref<platform::Object>> objects) {
    selection->items = std::move(objects);
}

void World::FindInBox(std::vector<platform::Ref<platform::Object>> objects) {
    // A new result is made instead of changing the old one, so a result a caller already holds
    // keeps its objects.
    auto result = std::make_shared<QueryResult>(m_journal);
    result->objects = std::move(objects);
    sheet->queryResult = result;
}

void World::FindNothingInBox() {
    // Objects made after this are not found either, until FindInBox sets a result again.
    sheet->queryResult.reset();
}

std::vector<std::string> World::GeometriesHeldElsewhere() const {
    std::vector<std::string> held;
    // Generic because the factory's three kinds are lists of different types. Geometries are
    // visited by reference; a copy would raise the count being checked.
    auto check = [&](const auto& made) {
        for (const auto& geometry : made) {
            // The factory keeps each twice: in `made` and in the list of its kind.
            long known = 2;
            for (const DisplayItem& item : display->items) {
                // The same geometry may be displayed more than once, and each item is a holder of
                // its own.
                known += platform::SameObject(item.geometry, geometry) ? 1 : 0;
            }
            // Shown once, a geometry has 2 + 1 = 3 known holders, so a count of 4 means one more
            // reference somewhere. A reference held by the test itself counts as well and must be
            // released first.
            if (geometry.use_count() > known) {
                held.push_back(geometry->Label());
            }
        }
    };
    check(factory->lines);
    check(factory->circles);
    check(factory->points);
    return held;
}

void World::Found(const platform::Ref<platform::Object>& object) {
    // No result means the query was set to find nothing, and making an object must not undo that.
    if (sheet->queryResult) {
        sheet->queryResult->objects.push_back(object);
    }
}

}  // namespace morvane::fake
