#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "Host/records/DatabaseUrl.h"

namespace morvane::host {

// Tells when other programs may have recorded something in a gap database: on PostgreSQL
// by listening to the notices every recording sends when it is committed, on SQLite by
// SQLite's data version of the file, asked again and again. It says only that something
// may have changed; what did is read from the database.
class ChangeWatcher {
  public:
    // Only changes of `document` count on PostgreSQL, whose notices name it.
    ChangeWatcher(DatabaseUrl url, std::string document);
    ~ChangeWatcher();
    ChangeWatcher(const ChangeWatcher&) = delete;
    ChangeWatcher& operator=(const ChangeWatcher&) = delete;

    // Waits at most `timeout`; answers true as soon as the document may have changed
    // (also when the connection to the database was lost and made again, as the
    // changes meanwhile were not heard). Raises DatabaseError while it cannot reach
    // the database.
    bool Wait(std::chrono::milliseconds timeout);

    // Where the news comes from: the server's notices or the file's data version.
    class Source;

  private:
    std::unique_ptr<Source> m_source;
};

}  // namespace morvane::host
