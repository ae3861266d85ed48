/*
 * Opens a drawing in the engine and reads it back. The constructor takes a filled sheet, decides
 * for each connector whether the file's gaps or the recorded ones stand, attaches stores for them,
 * then builds the document, window and application over that sheet. From then on the stores hold
 * the gaps, and Current() collects them again together with the header parts kept aside. Ids are
 * resolved through a lazily built index of sheet places, which Find, PlacesOf and IdOf share.
 */
#include "Host/session/EngineDrawing.h"

#include <algorithm>
#include <boost/geometry/algorithms/expand.hpp>
#include <numeric>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Host/session/StoreHolder.h"

namespace morvane::host {

namespace {

// Orders places on the sheet by their objects' ids, and ids among them.
struct IdOrder {
    const engine::Sheet& sheet;

    // equal_range compares both ways round, place before id and id before place, so both overloads
    // are needed.
    bool operator()(std::uint32_t l, std::string_view r) const { return sheet.Id(l) < r; }
    bool operator()(std::string_view l, std::uint32_t r) const { return l < sheet.Id(r); }
};

}  // namespace

// The drawing is used twice: its objects go into the entries, and the rest of it serves as the
// header.
EngineDrawing::EngineDrawing(const Drawing& drawing, const std::map<std::string, Gaps>& recorded)
    : EngineDrawing(drawing, EngineEntries::Of(drawing), recorded) {}

// The layers are moved out of the entries, while the sheet is shared with them. The object count
// is taken once here, and ById() uses it to tell whether its index is built. The gap watcher has
// to be in place before the first store is attached below, or StoredPlaces() would miss that
// store.
EngineDrawing::EngineDrawing(const Drawing& header, EngineEntries entries,
                             const std::map<std::string, Gaps>& recorded)
    : m_units(header.units),
      m_gap(header.gap),
      m_annotations(header.annotations),
      m_paper(header.sheet),
      m_others(header.others),
      m_layers(entries.TakeLayers()),
      m_sheet(entries.Sheet()),
      m_count(m_sheet->Size()),
      m_stored(std::make_shared<StoredObjects>()) {
    m_sheet->RegisterComponent(platform::kGapStoreClassId,
                               [] { return std::make_shared<StoreHolder>(); });
    // Held by the sheet too: its stores may be attached while it outlives this.
    m_sheet->WatchGaps([stored = m_stored](std::uint32_t place) { stored->Add(place); });
    m_sheet->Trim();
    // The database's gaps replace the file's for the connectors it has a record of.
    std::unordered_map<std::uint32_t, const Gaps*> replaced;
    // A record counts even when it holds no gaps. For example, a connector with one gap in the
    // file and an empty record is entered here with an empty list: the file's gap is then skipped,
    // attach does nothing, and the connector ends up without a store.
    for (const auto& [id, gaps] : recorded) {
        // Several objects may share an id. The record goes to each connector among them, and
        // objects of another kind are passed over.
        for (const std::uint32_t position : PlacesOf(id)) {
            if (m_sheet->Kind(position) == engine::ObjectKind::Connector) {
                // Only a pointer is kept, which is enough because `recorded` outlives the
                // constructor.
                replaced.emplace(position, &gaps);
            }
        }
    }
    const auto attach = [&](std::uint32_t position, const Gaps& gaps) {
        if (!gaps.empty()) {
            NewStore(gaps)->Attach(m_sheet->Object(position));
        }
    };
    for (const auto& [position, gaps] : entries.FileGaps()) {
        if (!replaced.contains(position)) {
            attach(position, gaps);
        }
    }
    for (const auto& [position, gaps] : replaced) {
        attach(position, *gaps);
    }
    m_sheet->BuildIndex();
    m_document = std::make_shared<engine::Document>(m_sheet);
    // Without a gap of its own the drawing leaves the document's standard gap as the document was
    // made with it.
    if (header.gap) {
        m_document->SetStandardGap(*header.gap);
    }
    std::vector<platform::Ref<platform::Object>> selection;
    for (const std::string& id : header.selection) {
        selection.push_back(Find(id));
    }
    m_document->EngineSelectSet()->Replace(std::move(selection));
    m_window = std::make_shared<engine::Window>(kWindowWidth, kWindowHeight);
    // An empty sheet has no first range to start the extent from, so the window then keeps the
    // view it was made with.
    if (m_count > 0) {
        // Starting from the first object's own range keeps the extent to the objects; a box made
        // up beforehand could pull in space where nothing is drawn.
        engine::Box extent = m_sheet->Range(0);
        for (std::uint32_t position = 1; position < m_count; ++position) {
            boost::geometry::expand(extent, m_sheet->Range(position));
        }
        m_window->Fit(extent, kWindowMargin);
    }
    m_application = std::make_shared<engine::Application>(m_document, m_window);
}

// Builds the index on the first call and hands out the same vector afterwards. The size doubles as
// the "built" mark, which also holds for an empty drawing, where both sizes are zero.
const std::vector<std::uint32_t>& EngineDrawing::ById() const {
    const engine::Sheet& sheet = *m_sheet;
    if (m_byId.size() != m_count) {
        m_byId.resize(m_count);
        // With ids B, A, B at places 0, 1, 2 the list starts as 0, 1, 2 and is sorted to 1, 0, 2.
        std::iota(m_byId.begin(), m_byId.end(), 0u);
        // Of equal ids the first in the drawing is found.
        std::stable_sort(m_byId.begin(), m_byId.end(), [&](std::uint32_t l, std::uint32_t r) {
            return sheet.Id(l) < sheet.Id(r);
        });
    }
    return m_byId;
}

// The span looks into the cached index, so it must not be used after this object is gone. It is
// empty for an unknown id.
std::span<const std::uint32_t> EngineDrawing::PlacesOf(std::string_view id) const {
    const std::vector<std::uint32_t>& byId = ById();
    const auto [first, last] = std::equal_range(byId.begin(), byId.end(), id, IdOrder{*m_sheet});
    return {first, last};
}

platform::Ref<engine::DrawingObject> EngineDrawing::Find(const std::string& id) const {
    // Of equal ids the first in the drawing is found.
    const std::span<const std::uint32_t> places = PlacesOf(id);
    return places.empty() ? nullptr : m_sheet->Object(places.front());
}

platform::Ref<GapStore> EngineDrawing::NewStore(Gaps gaps) const {
    return std::make_shared<GapStore>(std::move(gaps));
}

std::string EngineDrawing::IdOf(const platform::Ref<platform::Object>& object) const {
    auto drawingObject = std::dynamic_pointer_cast<engine::DrawingObject>(object);
    // Having an id that occurs here is not enough: the object must be the very one Find gives for
    // it. So an object of another drawing with the same id gives an empty answer, and so does a
    // later one of two equal ids.
    if (drawingObject && platform::SameObject(Find(drawingObject->Id()), drawingObject)) {
        return drawingObject->Id();
    }
    return {};
}

platform::Ref<GapStore> EngineDrawing::StoreOf(engine::DrawingObject& object) {
    return std::dynamic_pointer_cast<GapStore>(object.Gaps());
}

platform::Ref<GapStore> EngineDrawing::StoreAt(const engine::Sheet& sheet, std::uint32_t position) {
    return std::dynamic_pointer_cast<GapStore>(sheet.Gaps(position));
}

// An existing store is changed in place, so whoever holds it sees the new gaps, and an empty list
// empties it without detaching it. The object must not be null.
void EngineDrawing::ReplaceGaps(const platform::Ref<engine::DrawingObject>& object,
                                Gaps gaps) const {
    if (auto store = StoreOf(*object)) {
        store->Replace(std::move(gaps));
    } else if (!gaps.empty()) {
        NewStore(std::move(gaps))->Attach(object);
    }
}

// With no value the document goes back to the platform's standard, while m_gap stays empty, so
// Current() writes no gap of the drawing's own.
void EngineDrawing::SetGap(std::optional<double> half) {
    m_document->SetStandardGap(half.value_or(platform::kStandardHalfGap));
    m_gap = half;
}

Drawing EngineDrawing::Current() const {
    Drawing drawing;
    drawing.units = m_units;
    drawing.gap = m_gap;
    drawing.annotations = m_annotations;
    drawing.sheet = m_paper;
    drawing.others = m_others;
    const engine::Sheet& sheet = *m_sheet;
    drawing.objects.reserve(sheet.Size());
    for (std::uint32_t position = 0; position < sheet.Size(); ++position) {
        DrawingItem item;
        item.id = sheet.Id(position);
        item.kind = sheet.Kind(position);
        if (const auto layer = m_layers.find(item.id); layer != m_layers.end()) {
            item.layer = layer->second;
        }
        for (const engine::Point& vertex : sheet.Vertices(position)) {
            item.points.push_back(Point{vertex.x, vertex.y});
        }
        // Read from the store and not from what was loaded, so that gaps changed since opening are
        // included.
        if (auto store = std::dynamic_pointer_cast<GapStore>(sheet.Gaps(position))) {
            item.gaps = store->Contents();
        }
        drawing.objects.push_back(std::move(item));
    }
    for (const auto& selected : m_document->EngineSelectSet()->Items()) {
        // Selected objects that IdOf does not know have no id to be written by and are left out.
        if (std::string id = IdOf(selected); !id.empty()) {
            drawing.selection.push_back(id);
        }
    }
    return drawing;
}

}  // namespace morvane::host
