#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ControlSites.h"
#include "support/Application.h"
#include "support/Controls.h"
#include "support/DrawingObjects.h"
#include "support/Fake.h"
#include "support/GapBar.h"
#include "support/Geometry.h"
#include "support/HostServices.h"
#include "support/Journal.h"

namespace morvane::fake {

// A connector made by World, with its parts.
struct ConnectorParts {
    platform::Ref<Connector> connector;
    platform::Ref<DrawingObject> graphic;
    platform::Ref<ConnectorGeometry> geometry;
    platform::Ref<ConnectorRecord> record;
};

// A complete, consistent fake platform, every fake recording in one journal:
// command control -> host application -> engine application -> document -> sheet and
// select set; the application's geometry factory, dynamic display, window and the
// ribbon bar "Gapping" whose item 1 holds the gap bar; the host's error reporter,
// message box, screen (15 twips a pixel) and database.
//
// The helpers below set things up without journal entries. Every drawing object
// they make is also put in the sheet's area-query result, in the order made.
class World {
  public:
    World();

  private:
    std::shared_ptr<Journal> m_journal;

  public:
    Journal& journal;

    platform::Ref<CommandControl> commandControl;
    platform::Ref<MouseControl> mouseControl;
    platform::Ref<HostApplication> host;
    platform::Ref<EngineApplication> application;
    platform::Ref<Document> document;
    platform::Ref<Sheet> sheet;
    platform::Ref<SelectSet> selection;
    platform::Ref<GeometryFactory> factory;
    platform::Ref<DynamicDisplay> display;
    platform::Ref<Window> window;
    platform::Ref<RibbonBars> ribbonBars;
    platform::Ref<RibbonBar> gappingBar;
    platform::Ref<RibbonControls> gappingControls;
    platform::Ref<RibbonControl> gapBarControl;
    platform::Ref<GapBar> gapBar;
    platform::Ref<ErrorReporter> reporter;
    platform::Ref<MessageBox> messageBox;
    platform::Ref<Screen> screen;
    platform::Ref<DatabaseServer> database;
    platform::Ref<RecordLookup> recordLookup;
    platform::Ref<DocumentRecord> documentRecord;

    // What the command is created with.
    GappingSite Site() const;

    // Takes the ribbon bar "Gapping" away, so that looking it up fails.
    void RemoveGapBar();

    // A connector through the given vertices (x at 2i, y at 2i + 1), of the connector
    // type, its range the vertices' box, with a database record and no gap store.
    ConnectorParts MakeConnector(const std::string& id, std::vector<double> vertices);
    // Gives the connector a store holding these gaps, attached to its drawing object.
    platform::Ref<GapStore> GiveGaps(const ConnectorParts& connector, std::vector<Gap> gaps);

    // A drawing object of the given type and geometry, its range the geometry's box.
    platform::Ref<DrawingObject> MakeCrossing(const std::string& id, std::int32_t type,
                                              const platform::Ref<platform::IGeometry>& geometry);
    // The same with a line geometry from (x1, y1) to (x2, y2), labelled like the object.
    platform::Ref<DrawingObject> MakeLineCrossing(const std::string& id, double x1, double y1,
                                                  double x2, double y2,
                                                  std::int32_t type = platform::kLineType);
    platform::Ref<Line> MakeLine(const std::string& label, double x1, double y1, double x2,
                                 double y2);
    platform::Ref<PlainObject> MakePlainObject(const std::string& label);

    // Replaces the selection.
    void Select(std::vector<platform::Ref<platform::Object>> objects);
    // Replaces what the sheet's area query finds.
    void FindInBox(std::vector<platform::Ref<platform::Object>> objects);
    // Makes the area query answer no result at all.
    void FindNothingInBox();

    // Labels of the geometries made by the factory that something besides the factory
    // and the dynamic display still holds: transient geometries that were not let go.
    std::vector<std::string> GeometriesHeldElsewhere() const;

  private:
    void Found(const platform::Ref<platform::Object>& object);
};

}  // namespace morvane::fake
