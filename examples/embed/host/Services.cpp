/*
 * Keeps connector gaps in memory, prints errors and messages to streams, and records gaps under
 * connector names. A GapStore is attached to a drawing object, and Query later reads the store
 * back through that object and copies its gaps into a ConnectorRecord. Asked about the document
 * instead, Query hands out a DocumentRecord, on which BeginUpdate, Update and EndUpdate run in
 * that order. Updates gather in a copy of the server's records, which replaces them as a whole at
 * the end.
 */
#include "host/Services.h"

#include <stdexcept>

namespace embed {

// The store must already be owned by a shared_ptr, as those from StoreHolder are, or
// shared_from_this throws. A null graphic fails the cast and is refused as well.
void GapStore::Attach(const Ref<Object>& graphic) {
    auto* drawn = dynamic_cast<platform::IDrawingObject*>(graphic.get());
    if (drawn == nullptr) {
        throw std::invalid_argument("a gap store is attached to a drawing object only");
    }
    // The graphic holds its store; the store holds nothing back, so no cycle is made.
    drawn->SetGaps(shared_from_this());
}

void GapStore::AddGap(double x1, double y1, double x2, double y2) {
    m_gaps.push_back({x1, y1, x2, y2});
}

std::size_t GapStore::Index(std::int32_t index) const {
    if (index < 1 || index > static_cast<std::int32_t>(m_gaps.size())) {
        throw std::out_of_range("the connector has no gap " + std::to_string(index));
    }
    return static_cast<std::size_t>(index - 1);
}

// Later gaps move down by one: after RemoveGap(1) the old gap 2 answers to 1, so a caller removing
// several by index goes from the highest down.
void GapStore::RemoveGap(std::int32_t index) {
    m_gaps.erase(m_gaps.begin() + static_cast<std::ptrdiff_t>(Index(index)));
}

Ref<Object> GapStore::GetGap(std::int32_t index, double& x1, double& y1, double& x2, double& y2) {
    const Gap& gap = m_gaps[Index(index)];
    x1 = gap.x1;
    y1 = gap.y1;
    x2 = gap.x2;
    y2 = gap.y2;
    return nullptr;
}

void ErrorReporter::ReportError(const std::string& source, const std::string& description,
                                const std::string&, std::int32_t, std::int32_t number,
                                const std::string& procedure, std::int32_t, std::int32_t,
                                std::int32_t) {
    ++m_reports;
    m_out << "error " << number << " in " << procedure << " (" << source << "): " << description
          << "\n";
}

std::int32_t MessageBox::Show(const std::string& text, std::int32_t, const std::string& title) {
    constexpr std::int32_t kOk = 1;
    m_out << "message \"" << title << "\": " << text << "\n";
    return kOk;
}

void DocumentRecord::BeginUpdate() {
    // Starting from a full copy lets connectors that are not updated this time keep their earlier
    // records.
    m_pending = m_server->Recorded();
}

void DocumentRecord::Update(const Ref<platform::IConnectorRecord>& record, std::int32_t& result) {
    const auto* connector = dynamic_cast<const ConnectorRecord*>(record.get());
    if (!m_pending || connector == nullptr) {
        throw std::logic_error("a connector record is written inside BeginUpdate and EndUpdate");
    }
    (*m_pending)[connector->Name()] = connector->Gaps();
    result = static_cast<std::int32_t>(connector->Gaps().size());
}

void DocumentRecord::EndUpdate() {
    if (!m_pending) {
        throw std::logic_error("EndUpdate without BeginUpdate");
    }
    m_server->Keep(std::move(*m_pending));
    // A moved-from optional still counts as set, so without the reset Update would be accepted
    // after EndUpdate.
    m_pending.reset();
}

Ref<Object> DatabaseServer::Query(const Ref<Object>& object) {
    if (object.get() == static_cast<Object*>(m_document.get())) {
        return std::make_shared<DocumentRecord>(shared_from_this());
    }
    auto* connector = dynamic_cast<platform::IConnector*>(object.get());
    auto* drawn = connector == nullptr ? nullptr : dynamic_cast<DrawnObject*>(connector);
    if (drawn == nullptr) {
        throw std::invalid_argument("the database keeps records of connectors and documents only");
    }
    const auto* store = dynamic_cast<const GapStore*>(drawn->Gaps().get());
    // The gaps are copied, so later changes to the store do not reach the record; a connector
    // without a store gets an empty list.
    return std::make_shared<ConnectorRecord>(drawn->Name(),
                                             store == nullptr ? std::vector<Gap>{} : store->Gaps());
}

}  // namespace embed
