/*
 * Gives the host-service fakes their behaviour. A platform call is first recorded through Call,
 * then answered from the fake's public fields or stored in them for the test to read. That order
 * matters: a failure rule in the journal throws while the call is being recorded, so the fake's
 * state and the caller's output arguments stay as they were. Helpers that only tests use, such as
 * Register and Procedures, leave no journal entry.
 */
#include "support/HostServices.h"

#include "platform/AutomationError.h"
#include "platform/DrawingObjects.h"

namespace morvane::platform {

using fake::Describe;

// These operators stand in the namespace of the types they print, because GoogleTest finds them by
// argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Point& point) {
    return out << "(" << Describe(point.x) << ", " << Describe(point.y) << ")";
}

std::ostream& operator<<(std::ostream& out, const Gap& gap) {
    return out << "(" << Describe(gap.x1) << ", " << Describe(gap.y1) << ") - (" << Describe(gap.x2)
               << ", " << Describe(gap.y2) << ")";
}

std::ostream& operator<<(std::ostream& out, const ErrorReport& report) {
    return out << "ReportError(" << Describe(report.source) << ", " << Describe(report.description)
               << ", " << Describe(report.helpFile) << ", " << report.helpContext << ", "
               << report.number << ", " << Describe(report.procedure) << ", " << report.style
               << ", " << report.reserved1 << ", " << report.reserved2 << ")";
}

}  // namespace morvane::platform

namespace morvane::fake {

platform::Ref<platform::Object> HostApplication::RADApplication() {
    Call("RADApplication");
    return radApplication;
}

platform::Ref<platform::Object> HostApplication::DBServer() {
    Call("DBServer");
    return dbServer;
}

std::int32_t GapStore::Count() {
    Call("Count");
    return static_cast<std::int32_t>(gaps.size());
}

void GapStore::Attach(const platform::Ref<platform::Object>& graphic) {
    Call("Attach", Arguments(graphic));
    attached = graphic;
    // A null graphic, or one that is not a drawing object, is only remembered. shared_from_this
    // needs the store to be owned by a shared_ptr already; a store on the stack would throw here.
    if (auto drawingObject = std::dynamic_pointer_cast<platform::IDrawingObject>(graphic)) {
        drawingObject->SetGaps(shared_from_this());
    }
}

void GapStore::AddGap(double x1, double y1, double x2, double y2) {
    Call("AddGap", Arguments(x1, y1, x2, y2));
    gaps.push_back({x1, y1, x2, y2});
}

// The call is recorded before the index is checked, so a refused removal still shows in the
// journal. Later gaps move down by one: after removing 1, the old gap 2 answers to 1, so remove
// several from the highest index down.
void GapStore::RemoveGap(std::int32_t index) {
    Call("RemoveGap", Arguments(index));
    gaps.erase(gaps.begin() + static_cast<std::ptrdiff_t>(Position(index)));
}

void GapStore::RemoveAll() {
    Call("RemoveAll");
    gaps.clear();
}

platform::Ref<platform::Object> GapStore::GetGap(std::int32_t index, double& x1, double& y1,
                                                 double& x2, double& y2) {
    Call("GetGap", Arguments(index));
    // A bad index raises here, before any output is written.
    const Gap& gap = gaps[Position(index)];
    x1 = gap.x1;
    y1 = gap.y1;
    x2 = gap.x2;
    y2 = gap.y2;
    // A new object on each call, so two reads of the same gap give different identities. The label
    // carries the 1-based index, such as ".gap2" for the second gap.
    return std::make_shared<PlainObject>(SharedJournal(), Label() + ".gap" + std::to_string(index));
}

// Turns a 1-based index into a vector position: with three gaps, 1 to 3 give 0 to 2, while 0 and 4
// raise. An empty store refuses every index.
std::size_t GapStore::Position(std::int32_t index) const {
    if (index < 1 || index > static_cast<std::int32_t>(gaps.size())) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
    }
    return static_cast<std::size_t>(index - 1);
}

platform::Ref<platform::Object> StoreHolder::Store() {
    Call("Store");
    return store;
}

void ErrorReporter::ReportError(const std::string& source, const std::string& description,
                                const std::string& helpFile, std::int32_t helpContext,
                                std::int32_t number, const std::string& procedure,
                                std::int32_t style, std::int32_t reserved1,
                                std::int32_t reserved2) {
    Call("ReportError", Arguments(source, description, helpFile, helpContext, number, procedure,
                                  style, reserved1, reserved2));
    reports.push_back({source, description, helpFile, helpContext, number, procedure, style,
                       reserved1, reserved2});
}

std::vector<std::string> ErrorReporter::Procedures() const {
    std::vector<std::string> procedures;
    for (const Report& report : reports) {
        procedures.push_back(report.procedure);
    }
    return procedures;
}

// Nothing here checks that Update falls between BeginUpdate and EndUpdate; a test that cares about
// the order must ask the journal, for instance with InOrder.
void DocumentRecord::BeginUpdate() {
    Call("BeginUpdate");
}

void DocumentRecord::Update(const platform::Ref<platform::IConnectorRecord>& record,
                            std::int32_t& result) {
    Call("Update", Arguments(record));
    updated.push_back(record);
    result = 1;
}

void DocumentRecord::EndUpdate() {
    Call("EndUpdate");
}

// Registering the same object again replaces its record.
void RecordLookup::Register(const platform::Ref<platform::Object>& object,
                            platform::Ref<platform::Object> record) {
    m_records[object.get()] = std::move(record);
}

platform::Ref<platform::Object> RecordLookup::Query(const platform::Ref<platform::Object>& object) {
    Call("Query", Arguments(object));
    // Uses find, not operator[], so asking about an unknown object adds no empty entry.
    auto found = m_records.find(object.get());
    return found == m_records.end() ? nullptr : found->second;
}

platform::Ref<platform::IRecordLookup> DatabaseServer::RecordLookup() {
    Call("RecordLookup");
    return lookup;
}

std::int32_t MessageBox::Show(const std::string& text, std::int32_t style,
                              const std::string& title) {
    Call("Show", Arguments(text, style, title));
    shown.push_back({text, style, title});
    return answer;
}

std::ostream& operator<<(std::ostream& out, const MessageBox::Shown& shown) {
    return out << "Show(" << Describe(shown.text) << ", " << shown.style << ", "
               << Describe(shown.title) << ")";
}

double Screen::TwipsPerPixelX() {
    Call("TwipsPerPixelX");
    return twipsPerPixelX;
}

double Screen::TwipsPerPixelY() {
    Call("TwipsPerPixelY");
    return twipsPerPixelY;
}

}  // namespace morvane::fake
