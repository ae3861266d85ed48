#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Host/records/GapDatabase.h"

namespace soci {
class session;
}

namespace morvane::host {

// One connector's record as a recording writes it.
struct ConnectorWrite {
    const ConnectorGaps* record = nullptr;
    // The revision it was read at: the claim expects the database to hold it still.
    std::int64_t base = 0;
    // The crossing of each gap, or none known of any when null or shorter.
    const GapCrossings* crossings = nullptr;
    // The drawing's change that records it, once claimed.
    long long sequence = 0;
};

// The statements a recording writes with on one database back end, prepared once a
// connection, each writing many connectors at a time. Each connector is given at most
// once to a Claim and to a Replace. Raises what the database raises.
class RecordingWrites {
  public:
    virtual ~RecordingWrites() = default;

    // The drawing's count of changes so far, its row held for this transaction.
    virtual long long ClaimChanges(const std::string& document) = 0;
    virtual void StoreChanges(const std::string& document, long long sequence) = 0;
    // Takes each connector's record at its base, answering for each whether it did: not
    // when someone else has recorded the connector since.
    virtual std::vector<bool> Claim(const std::string& document,
                                    const std::vector<ConnectorWrite>& writes) = 0;
    // Replaces the gaps of each claimed connector with its record's, each beside its
    // crossing, and keeps revision
    // base + 1 of it, by `author` at its sequence, telling those who listen.
    virtual void Replace(const std::string& document, const std::vector<ConnectorWrite>& writes,
                         const std::string& author) = 0;
};

// The crossing of the gap at `index` of the write, or null when none is given for it.
inline const std::optional<GapCrossing>* CrossingOf(const ConnectorWrite& write, long long index) {
    const auto at = static_cast<std::size_t>(index);
    return write.crossings != nullptr && at < write.crossings->size() ? &(*write.crossings)[at]
                                                                      : nullptr;
}

std::unique_ptr<RecordingWrites> SqliteRecordingWrites(soci::session& sql);
std::unique_ptr<RecordingWrites> PostgresRecordingWrites(soci::session& sql);

}  // namespace morvane::host
