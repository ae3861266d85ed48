#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Document.h"
#include "Engine/Sheet.h"
#include "Engine/Window.h"
#include "Host/drawing/Drawing.h"
#include "Host/records/GapStore.h"
#include "Host/session/EngineEntries.h"
#include "Host/session/StoredObjects.h"

namespace morvane::host {

// A drawing opened in the engine: its sheet (which makes gap store holders), its
// document with the file's selection, a window that shows all of it, and the engine
// application over them.
class EngineDrawing {
  public:
    static constexpr std::int32_t kWindowWidth = 1000;
    static constexpr std::int32_t kWindowHeight = 800;
    static constexpr std::int32_t kWindowMargin = 20;

    // Every connector with gaps gets a store holding them; `recorded` gaps replace
    // the file's for the connectors the database has a record of.
    EngineDrawing(const Drawing& drawing, const std::map<std::string, Gaps>& recorded);
    // Its sheet tells it where stores are attached.
    EngineDrawing(const EngineDrawing&) = delete;
    EngineDrawing& operator=(const EngineDrawing&) = delete;
    // The same for a drawing read straight into the engine: `header` gives all but its
    // objects, which `entries` holds.
    EngineDrawing(const Drawing& header, EngineEntries entries,
                  const std::map<std::string, Gaps>& recorded);

    const platform::Ref<engine::Sheet>& Sheet() const { return m_sheet; }
    const platform::Ref<engine::Document>& Document() const { return m_document; }
    const platform::Ref<engine::Window>& Window() const { return m_window; }
    const platform::Ref<engine::Application>& Application() const { return m_application; }

    // The object with that id, or empty.
    platform::Ref<engine::DrawingObject> Find(const std::string& id) const;
    // The id of an object of this drawing, or empty when it is none of them.
    std::string IdOf(const platform::Ref<platform::Object>& object) const;
    // The store of an object, or empty when it has none (or one of another host).
    static platform::Ref<GapStore> StoreOf(engine::DrawingObject& object);
    // The store of the object at that place on the sheet, or empty.
    static platform::Ref<GapStore> StoreAt(const engine::Sheet& sheet, std::uint32_t position);
    // A store for an object of this drawing, not attached yet.
    platform::Ref<GapStore> NewStore(Gaps gaps) const;
    // The places on the sheet of the objects that were given a store, in sheet order,
    // found without walking the sheet.
    const std::vector<std::uint32_t>& StoredPlaces() const { return m_stored->Places(); }
    // The object's store holds `gaps` from now on; one without a store gets one when
    // there are gaps to hold.
    void ReplaceGaps(const platform::Ref<engine::DrawingObject>& object, Gaps gaps) const;

    // The drawing as it stands now, with each connector's gaps as its store holds them.
    Drawing Current() const;

    // The file's units, and the drawing's own standard gap in metres (none: the
    // command's). Setting it gives the document that half-width from then on.
    const std::string& Units() const { return m_units; }
    const std::optional<double>& Gap() const { return m_gap; }
    void SetGap(std::optional<double> half);

    // What the drawing shows besides its objects, as the file gave it: nothing edits it.
    const std::vector<Annotation>& Annotations() const { return m_annotations; }
    const std::optional<host::Sheet>& Paper() const { return m_paper; }

  private:
    // The positions of the sheet's objects, ordered by id.
    const std::vector<std::uint32_t>& ById() const;
    // The places of the objects with that id, in the order of the drawing.
    std::span<const std::uint32_t> PlacesOf(std::string_view id) const;

    std::string m_units;
    std::optional<double> m_gap;
    std::vector<Annotation> m_annotations;
    std::optional<host::Sheet> m_paper;
    std::vector<std::pair<std::string, std::string>> m_others;
    // The engine keeps no layers: those of objects imported with one, by id.
    std::map<std::string, std::string> m_layers;
    platform::Ref<engine::Sheet> m_sheet;
    platform::Ref<engine::Document> m_document;
    platform::Ref<engine::Window> m_window;
    platform::Ref<engine::Application> m_application;
    // The drawing's objects: how many, and their places on the sheet ordered by id,
    // made when an id is first looked up.
    std::size_t m_count = 0;
    mutable std::vector<std::uint32_t> m_byId;
    std::shared_ptr<StoredObjects> m_stored;
};

}  // namespace morvane::host
