/*
 * Builds a real engine document, window and application over recording fakes and activates the
 * command on them. The constructor wires the host, creates the two controls, then gives the same
 * kind of site to the command and its parts. The other methods put objects on the sheet, attach
 * gap stores, bind a connector and move the pointer.
 */
#include "EngineStack.h"

#include <utility>

#include "Engine/Document.h"
#include "Engine/Window.h"
#include "platform/HostServices.h"

namespace morvane::test {

EngineStack::EngineStack() {
    auto document = std::make_shared<engine::Document>(sheet);
    auto window = std::make_shared<engine::Window>(1000, 800, 0.01);
    application = std::make_shared<engine::Application>(document, window);
    application->EngineRibbonBars()->Add("Gapping")->EngineControls()->Add(bar);

    m_database->lookup = m_lookup;
    m_lookup->Register(document, m_documentRecord);
    m_host->radApplication = application;
    m_host->dbServer = m_database;
    // Each call makes a fresh holder and store with new journal labels. The lambda reads journal
    // through `this`, so the stack must stay at its address while the sheet can still call it.
    sheet->RegisterComponent(platform::kGapStoreClassId, [this] {
        auto holder = std::make_shared<fake::StoreHolder>(journal, journal->NewLabel("Holder"));
        holder->store = std::make_shared<fake::GapStore>(journal, journal->NewLabel("GapStore"));
        return holder;
    });

    commandControl = std::make_shared<engine::CommandControl>(m_host, reporter);
    mouseControl = std::make_shared<engine::MouseControl>(application, reporter);
    // Site() reads commandControl and mouseControl, which are null until the two lines above have
    // run.
    command = std::make_unique<Gapping>(Site());
    parts = std::make_unique<GappingParts>(command->State(), Site(), EnabledButtons(), *command);
    // Raised last, so parts already exists when the command is initialised.
    commandControl->RaiseInitialize();
}

GappingSite EngineStack::Site() const {
    return {commandControl, mouseControl, reporter, messageBox, m_screen};
}

platform::Ref<engine::DrawingObject> EngineStack::Add(engine::ObjectKind kind,
                                                      const std::string& id,
                                                      const std::vector<engine::Point>& vertices) {
    return sheet->Add(kind, id, vertices);
}

platform::Ref<engine::DrawingObject> EngineStack::AddLine(const std::string& id, engine::Point from,
                                                          engine::Point to) {
    return Add(engine::ObjectKind::Line, id, {from, to});
}

platform::Ref<engine::DrawingObject> EngineStack::AddConnector(
    const std::string& id, const std::vector<engine::Point>& vertices,
    std::vector<fake::Gap> gaps) {
    auto connector = Add(engine::ObjectKind::Connector, id, vertices);
    // Attaches a store even when `gaps` is empty. To draw a connector without one, call Add with
    // the Connector kind.
    GiveGaps(connector, std::move(gaps));
    return connector;
}

platform::Ref<fake::GapStore> EngineStack::GiveGaps(
    const platform::Ref<engine::DrawingObject>& object, std::vector<fake::Gap> gaps) {
    // The label comes from the object, so the store of "W1" is journalled as "W1.gaps".
    auto store = std::make_shared<fake::GapStore>(journal, object->Id() + ".gaps");
    store->gaps = std::move(gaps);
    store->attached = object;
    object->SetGaps(store);
    return store;
}

void EngineStack::Bind(const platform::Ref<engine::DrawingObject>& connector) {
    command->InitializeMyConnectorObjects(connector);
}

void EngineStack::PointerAt(double x, double y) {
    mouseControl->Move(x, y, nullptr);
}

}  // namespace morvane::test
