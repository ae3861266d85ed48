/*
 * Records the gaps of a document's connectors through SQLite's own C interface, on the connection
 * beneath a soci session. SqliteWrites keeps its SQL as prepared Statements, which its methods
 * bind and run. Claim moves a connector to its next revision; Replace then swaps its gap rows and
 * adds that revision to the history. ClaimChanges and StoreChanges read and set the document's
 * change sequence. No transaction is begun or ended here, so holding these steps together is the
 * caller's part.
 */
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "Host/records/RecordingWrites.h"
#include "Host/records/RevisionGaps.h"

namespace morvane::host {

namespace {

namespace api = ::sqlite_api;

// A statement prepared once and run many times, its values bound in place: SQLite only
// reads them while the statement steps, so that nothing is copied.
class Statement {
  public:
    // SQLite keeps its own copy of the SQL, so a temporary string such as GapInsert's will do.
    // When preparing fails the statement stays null, so the throw leaves nothing to finalize.
    Statement(api::sqlite3* db, std::string_view sql) : m_db(db) {
        if (api::sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_statement,
                                    nullptr) != SQLITE_OK) {
            throw std::runtime_error(api::sqlite3_errmsg(db));
        }
    }
    ~Statement() { api::sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1. The null last argument tells SQLite that the text stays put: the
    // caller's string must live unchanged until the run is over, and be bound anew before a later
    // run if it has gone.
    Statement& Bind(int at, std::string_view text) {
        return Check(api::sqlite3_bind_text(m_statement, at, text.data(),
                                            static_cast<int>(text.size()), nullptr));
    }
    Statement& Bind(int at, long long value) {
        return Check(api::sqlite3_bind_int64(m_statement, at, value));
    }
    Statement& Bind(int at, double value) {
        return Check(api::sqlite3_bind_double(m_statement, at, value));
    }
    Statement& BindNull(int at) { return Check(api::sqlite3_bind_null(m_statement, at)); }

    // Runs it to its end; answers the rows it changed.
    int Run() {
        // An insert that ON CONFLICT turns into nothing, or an update that matches no row, counts
        // 0; Claim rests on this.
        Step(SQLITE_DONE);
        return api::sqlite3_changes(m_db);
    }
    // Runs a query of one row and one integer column.
    long long Number() {
        Step(SQLITE_ROW);
        const long long value = api::sqlite3_column_int64(m_statement, 0);
        api::sqlite3_reset(m_statement);
        return value;
    }

  private:
    Statement& Check(int result) {
        if (result != SQLITE_OK) {
            throw std::runtime_error(api::sqlite3_errmsg(m_db));
        }
        return *this;
    }
    // A reset leaves the bindings in place, so a value shared by many runs is bound once. After
    // SQLITE_ROW the reset is left to Number, which must read the column first; SQLite refuses new
    // bindings until then.
    void Step(int expected) {
        const int result = api::sqlite3_step(m_statement);
        if (result != expected) {
            // Reset first: the message is the step's, and the statement runs again later.
            api::sqlite3_reset(m_statement);
            throw std::runtime_error(result == SQLITE_ROW || result == SQLITE_DONE
                                         ? "the statement answered other rows than asked"
                                         : api::sqlite3_errmsg(m_db));
        }
        if (expected == SQLITE_DONE) {
            api::sqlite3_reset(m_statement);
        }
    }

    api::sqlite3* m_db;
    api::sqlite3_stmt* m_statement = nullptr;
};

// The cast is unchecked: the session must be one of soci's SQLite backend.
api::sqlite3* Handle(soci::session& sql) {
    return static_cast<soci::sqlite3_session_backend*>(sql.get_backend())->conn_;
}

// The writes in the order of their connectors' ids, the order of every key they write,
// so that each insert lands beside the one before it in the tables' trees.
std::vector<std::size_t> KeyOrder(const std::vector<ConnectorWrite>& writes) {
    // Indices are sorted, not the writes: connectors c, a, b give 1, 2, 0, and answers can still
    // go to the caller's places.
    std::vector<std::size_t> order(writes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return writes[a].record->connector < writes[b].record->connector;
    });
    return order;
}

// A gap's row as the gaps table holds it, the document aside.
struct GapRow {
    // The pointers reach into the writes given to Replace, so a row is good only while those stay
    // unchanged. A null crossing means that the gap has none.
    const std::string* connector = nullptr;
    long long position = 0;
    const Gap* gap = nullptr;
    const GapCrossing* crossing = nullptr;
};

// Rows given to one insert: a statement of many rows costs SQLite much less than as many
// statements of one.
constexpr std::size_t kRowsAStatement = 32;
// The columns that differ from row to row; the document is the shared ?1. An insert of 32 rows
// thus takes 1 + 32 * 8 = 257 parameters.
constexpr int kGapColumns = 8;

// An insert of `rows` gaps of the document ?1.
std::string GapInsert(std::size_t rows) {
    std::string sql =
        "INSERT INTO gaps (document, connector, position, x1, y1, x2, y2, crossed,"
        " crossed_along) VALUES ";
    for (std::size_t row = 0; row < rows; ++row) {
        sql += row == 0 ? "(?1" : ", (?1";
        for (int column = 0; column < kGapColumns; ++column) {
            // Row 0 takes ?2 to ?9, row 1 ?10 to ?17. BindRow counts the same way, so the two must
            // change together, along with the column list.
            sql += ", ?" + std::to_string(2 + static_cast<int>(row) * kGapColumns + column);
        }
        sql += ')';
    }
    return sql;
}

void BindRow(Statement& insert, int row, const GapRow& gap) {
    const int first = 2 + row * kGapColumns;
    insert.Bind(first, *gap.connector)
        .Bind(first + 1, gap.position)
        .Bind(first + 2, gap.gap->x1)
        .Bind(first + 3, gap.gap->y1)
        .Bind(first + 4, gap.gap->x2)
        .Bind(first + 5, gap.gap->y2);
    if (gap.crossing != nullptr) {
        insert.Bind(first + 6, gap.crossing->other).Bind(first + 7, gap.crossing->along);
    } else {
        // NULL is bound outright, since the statement may still hold the crossing of the row bound
        // here before.
        insert.BindNull(first + 6).BindNull(first + 7);
    }
}

// The statements are prepared on construction, which throws if a table is missing, so the schema
// must be in place first.
class SqliteWrites final : public RecordingWrites {
  public:
    explicit SqliteWrites(api::sqlite3* db)
        // A claim takes the connector's record at the revision it was read at; no row
        // changes when someone else has recorded the connector since.
        : m_claimNew(db,
                     "INSERT INTO connectors (document, connector, revision) VALUES (?1, ?2, 1)"
                     " ON CONFLICT (document, connector) DO NOTHING"),
          m_claimNext(db,
                      "UPDATE connectors SET revision = ?3 + 1"
                      " WHERE document = ?1 AND connector = ?2 AND revision = ?3"),
          m_clear(db, "DELETE FROM gaps WHERE document = ?1 AND connector = ?2"),
          m_insert(db, GapInsert(1)),
          m_insertMany(db, GapInsert(kRowsAStatement)),
          m_claimChanges(db,
                         "INSERT INTO drawing_changes (document, sequence) VALUES (?1, 0)"
                         " ON CONFLICT (document) DO NOTHING"),
          m_readChanges(db, "SELECT sequence FROM drawing_changes WHERE document = ?1"),
          m_storeChanges(db, "UPDATE drawing_changes SET sequence = ?2 WHERE document = ?1"),
          // The time is SQLite's clock of the writer, in UTC.
          m_keepRevision(db,
                         "INSERT INTO revisions (document, connector, revision, sequence, author,"
                         " recorded_at, gaps) VALUES (?1, ?2, ?3, ?4, ?5,"
                         " strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), ?6)") {}

    // The insert comes first so that there is a row to read, a new document answering 0. Within a
    // transaction it also takes SQLite's write lock before the read, so no other writer can change
    // the number in between.
    long long ClaimChanges(const std::string& document) override {
        m_claimChanges.Bind(1, document).Run();
        return m_readChanges.Bind(1, document).Number();
    }

    // Updates an existing row only, so ClaimChanges must have made the document's row first.
    void StoreChanges(const std::string& document, long long sequence) override {
        m_storeChanges.Bind(1, document).Bind(2, sequence).Run();
    }

    // A lost claim is answered, not thrown, and the claims won beside it stand. The answers follow
    // the order of `writes`, not the order of running.
    std::vector<bool> Claim(const std::string& document,
                            const std::vector<ConnectorWrite>& writes) override {
        m_claimNew.Bind(1, document);
        m_claimNext.Bind(1, document);
        std::vector<bool> claimed(writes.size());
        for (const std::size_t at : KeyOrder(writes)) {
            const ConnectorWrite& write = writes[at];
            // Base 0 means not recorded before: the insert makes revision 1. With base 4 the
            // update makes it 5 only while it is still 4; if another writer got there first, no
            // row changes and the claim is false.
            Statement& claim = write.base == 0 ? m_claimNew : m_claimNext;
            claim.Bind(2, write.record->connector);
            if (write.base != 0) {
                claim.Bind(3, static_cast<long long>(write.base));
            }
            claimed[at] = claim.Run() == 1;
        }
        return claimed;
    }

    // Does not look at claims, so it must be given only writes whose claim was won. A connector
    // with no gaps left loses its rows and still gets a revision, numbered base + 1 as Claim
    // stored it.
    void Replace(const std::string& document, const std::vector<ConnectorWrite>& writes,
                 const std::string& author) override {
        const std::vector<std::size_t> order = KeyOrder(writes);
        m_clear.Bind(1, document);
        for (const std::size_t at : order) {
            m_clear.Bind(2, writes[at].record->connector).Run();
        }
        m_insert.Bind(1, document);
        m_insertMany.Bind(1, document);
        // Rows of several connectors share a batch. With 70 gaps in all, two statements take 64
        // and the last 6 go one at a time.
        std::vector<GapRow> rows;
        for (const std::size_t at : order) {
            const ConnectorWrite& write = writes[at];
            long long position = 0;
            for (const Gap& gap : write.record->gaps) {
                // CrossingOf is asked with a position counted from 0; the row stores it counted
                // from 1.
                const std::optional<GapCrossing>* crossing = CrossingOf(write, position);
                rows.push_back({&write.record->connector, ++position, &gap,
                                crossing != nullptr && *crossing ? &**crossing : nullptr});
                if (rows.size() == kRowsAStatement) {
                    for (std::size_t row = 0; row < kRowsAStatement; ++row) {
                        BindRow(m_insertMany, static_cast<int>(row), rows[row]);
                    }
                    m_insertMany.Run();
                    rows.clear();
                }
            }
        }
        for (const GapRow& row : rows) {
            BindRow(m_insert, 0, row);
            m_insert.Run();
        }
        m_keepRevision.Bind(1, document).Bind(5, author);
        std::string text;
        for (const std::size_t at : order) {
            const ConnectorWrite& write = writes[at];
            text = RevisionGapsText(write.record->gaps);
            m_keepRevision.Bind(2, write.record->connector)
                .Bind(3, static_cast<long long>(write.base + 1))
                .Bind(4, write.sequence)
                .Bind(6, text)
                .Run();
        }
    }

  private:
    Statement m_claimNew;
    Statement m_claimNext;
    Statement m_clear;
    Statement m_insert;
    Statement m_insertMany;
    Statement m_claimChanges;
    Statement m_readChanges;
    Statement m_storeChanges;
    Statement m_keepRevision;
};

}  // namespace

// The writes use the session's connection, so they must be destroyed before the session is.
std::unique_ptr<RecordingWrites> SqliteRecordingWrites(soci::session& sql) {
    return std::make_unique<SqliteWrites>(Handle(sql));
}

}  // namespace morvane::host
