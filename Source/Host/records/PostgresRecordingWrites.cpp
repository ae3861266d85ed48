/*
 * Writes a recording to PostgreSQL in bulk: values for many connectors are gathered into array
 * texts, and each statement unnests them into rows on the server. The statements are prepared once
 * and bound to member strings, so each method fills those members and then executes. ClaimChanges
 * locks the drawing's counter, Claim takes the connectors still at their expected revision,
 * Replace writes gaps, revisions and notifications for the claimed ones, and StoreChanges writes
 * the counter back. No transaction is begun or committed here: the caller must hold one around
 * these calls, or the counter's row lock would not last between them.
 */
#include <soci/soci.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "Host/records/RecordingWrites.h"
#include "Host/records/RevisionGaps.h"

namespace morvane::host {

namespace {

// Connectors written by one statement: each statement is a trip to the server, and each
// trip's arrays are held in the server's memory while it runs.
constexpr std::size_t kChunk = 10'000;

// An array bound as one value, in PostgreSQL's text form: {"W1","W2"}, {1,2}.
class ArrayText {
  public:
    // Each text is quoted, so that commas, braces, an empty text or the word NULL stay plain
    // content. Quotes and backslashes inside are escaped: a"b is written as "a\"b".
    void Add(std::string_view text) {
        Next();
        m_text += '"';
        for (const char c : text) {
            if (c == '"' || c == '\\') {
                m_text += '\\';
            }
            m_text += c;
        }
        m_text += '"';
    }
    void Add(long long value) {
        Next();
        // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out
        // of room.
        char digits[24];
        m_text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
    // Written so that it reads back as the same double.
    void Add(double value) {
        Next();
        // to_chars may give a NaN a sign or a suffix, so PostgreSQL's own name for it is written
        // instead.
        if (std::isnan(value)) {
            m_text += "NaN";
            return;
        }
        char digits[32];
        m_text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
    // Unquoted, NULL is read as a null element; in quotes it would be the four-letter text.
    void AddNull() {
        Next();
        m_text += "NULL";
    }
    // The array, leaving this one empty.
    std::string Take() {
        // The opening brace is put back for the next array. With nothing added the result is {}, a
        // valid empty array.
        std::string text = std::move(m_text) + '}';
        m_text = "{";
        return text;
    }

  private:
    // A text longer than the opening brace already holds an element, so a comma must come before
    // the next one.
    void Next() {
        if (m_text.size() > 1) {
            m_text += ',';
        }
    }

    std::string m_text = "{";
};

// Each statement is bound to the values here, which a write sets before running it.
class PostgresWrites final : public RecordingWrites {
  public:
    // Values are bound by position, not by name, so each list of soci::use must follow the order
    // in which the placeholders appear in its SQL: the update of known connectors binds
    // connectors, revisions and then the document, unlike the others. The arrays given to one
    // unnest must have equal lengths, since PostgreSQL fills a shorter one with nulls. The
    // bindings refer to this object's members, so it must stay at one address for as long as the
    // statements are used.
    explicit PostgresWrites(soci::session& sql)
        // A claim takes the connector's record at the revision it was read at; no row
        // changes when someone else has recorded the connector since. Each answers the
        // connectors it took.
        : m_claimNew(
              (sql.prepare << "INSERT INTO connectors (document, connector, revision)"
                              " SELECT :document, given.connector, 1"
                              " FROM unnest(CAST(:connectors AS text[])) AS given (connector)"
                              " ON CONFLICT (document, connector) DO NOTHING"
                              " RETURNING connector",
               soci::use(m_document), soci::use(m_connectors), soci::into(m_claimed))),
          m_claimNext(
              (sql.prepare
                   << "UPDATE connectors SET revision = given.expected + 1"
                      " FROM unnest(CAST(:connectors AS text[]), CAST(:expected AS bigint[]))"
                      " AS given (connector, expected)"
                      " WHERE connectors.document = :document"
                      " AND connectors.connector = given.connector"
                      " AND connectors.revision = given.expected"
                      " RETURNING connectors.connector",
               soci::use(m_connectors), soci::use(m_revisions), soci::use(m_document),
               soci::into(m_claimed))),
          m_clear((sql.prepare << "DELETE FROM gaps WHERE document = :document"
                                  " AND connector = ANY (CAST(:connectors AS text[]))",
                   soci::use(m_document), soci::use(m_connectors))),
          m_insert(
              (sql.prepare << "INSERT INTO gaps (document, connector, position, x1, y1, x2, y2,"
                              " crossed, crossed_along) SELECT :document, given.*"
                              " FROM unnest(CAST(:connectors AS text[]),"
                              " CAST(:positions AS integer[]), CAST(:x1 AS double precision[]),"
                              " CAST(:y1 AS double precision[]), CAST(:x2 AS double precision[]),"
                              " CAST(:y2 AS double precision[]), CAST(:crossed AS text[]),"
                              " CAST(:crossed_along AS double precision[])) AS given"
                              " (connector, position, x1, y1, x2, y2, crossed, crossed_along)",
               soci::use(m_document), soci::use(m_gapConnectors), soci::use(m_positions),
               soci::use(m_x1), soci::use(m_y1), soci::use(m_x2), soci::use(m_y2),
               soci::use(m_crossed), soci::use(m_crossedAlong))),
          // The drawing's count of changes is read once a recording and written back
          // as it commits: a row updated once per connector would leave PostgreSQL a
          // chain of versions to walk that grows with every connector recorded.
          m_claimChanges((sql.prepare << "INSERT INTO drawing_changes (document, sequence)"
                                         " VALUES (:document, 0) ON CONFLICT (document) DO NOTHING",
                          soci::use(m_document))),
          m_readChanges((sql.prepare << "SELECT sequence FROM drawing_changes"
                                        " WHERE document = :document FOR UPDATE",
                         soci::use(m_document), soci::into(m_sequence))),
          m_storeChanges((sql.prepare << "UPDATE drawing_changes SET sequence = :sequence"
                                         " WHERE document = :document",
                          soci::use(m_sequence), soci::use(m_document))),
          // The time is the server's clock, shared by every writer, in UTC.
          m_keepRevisions(
              (sql.prepare
                   << "INSERT INTO revisions (document, connector, revision, sequence,"
                      " author, recorded_at, gaps)"
                      " SELECT :document, given.connector, given.revision,"
                      " given.sequence, :author, to_char(now() AT TIME ZONE 'UTC',"
                      " 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'), given.gaps"
                      " FROM unnest(CAST(:connectors AS text[]), CAST(:revisions AS bigint[]),"
                      " CAST(:sequences AS bigint[]), CAST(:gaps AS text[]))"
                      " AS given (connector, revision, sequence, gaps)",
               soci::use(m_document), soci::use(m_author), soci::use(m_connectors),
               soci::use(m_revisions), soci::use(m_sequences), soci::use(m_gapsTexts))),
          // Told to listeners when the recording is committed, never before, in the
          // order of the drawing's changes.
          m_notify((sql.prepare << "SELECT COUNT(*) FROM (SELECT pg_notify('morvane_gaps',"
                                   " CAST(json_build_object('drawing', CAST(:document AS text),"
                                   " 'connector', given.connector, 'revision', given.revision,"
                                   " 'sequence', given.sequence) AS text))"
                                   " FROM unnest(CAST(:connectors AS text[]),"
                                   " CAST(:revisions AS bigint[]), CAST(:sequences AS bigint[]))"
                                   " AS given (connector, revision, sequence)) AS told",
                    soci::use(m_document), soci::use(m_connectors), soci::use(m_revisions),
                    soci::use(m_sequences), soci::into(m_told))) {}

    long long ClaimChanges(const std::string& document) override {
        m_document = document;
        // The insert makes sure there is a row for the next statement to lock. That lock makes a
        // second recording of the same drawing wait until this transaction ends, so two recordings
        // cannot number their changes from the same count.
        m_claimChanges.execute(true);
        m_readChanges.execute(true);
        return m_sequence;
    }

    void StoreChanges(const std::string& document, long long sequence) override {
        m_document = document;
        // The member that received the count in ClaimChanges now carries the new one to the
        // update.
        m_sequence = sequence;
        m_storeChanges.execute(true);
    }

    std::vector<bool> Claim(const std::string& document,
                            const std::vector<ConnectorWrite>& writes) override {
        m_document = document;
        std::unordered_set<std::string> claimed;
        // With 25,000 writes the chunks start at 0, 10,000 and 20,000, and the last one holds
        // 5,000.
        for (std::size_t first = 0; first < writes.size(); first += kChunk) {
            const std::size_t end = std::min(writes.size(), first + kChunk);
            ArrayText fresh;
            ArrayText known;
            ArrayText expected;
            bool anyFresh = false;
            bool anyKnown = false;
            for (std::size_t at = first; at < end; ++at) {
                // Base 0 means that no record was read, so the connector is inserted at revision 1
                // and is not taken if a row exists by now. A connector read at revision 3 is
                // updated to 4 only if its row still says 3.
                if (writes[at].base == 0) {
                    fresh.Add(writes[at].record->connector);
                    anyFresh = true;
                } else {
                    known.Add(writes[at].record->connector);
                    // The cast picks the long long overload: where std::int64_t is long, the call
                    // would be ambiguous between long long and double.
                    expected.Add(static_cast<long long>(writes[at].base));
                    anyKnown = true;
                }
            }
            // A statement whose array would be empty is skipped, which saves a trip to the server.
            if (anyFresh) {
                m_connectors = fresh.Take();
                Collect(m_claimNew, claimed);
            }
            if (anyKnown) {
                m_connectors = known.Take();
                m_revisions = expected.Take();
                Collect(m_claimNext, claimed);
            }
        }
        // The server returns only the connectors it took, in no promised order, so they are
        // matched by name to give one answer per write, in the order of `writes`. A connector
        // given twice would be answered as taken twice.
        std::vector<bool> taken(writes.size());
        for (std::size_t at = 0; at < writes.size(); ++at) {
            taken[at] = claimed.contains(writes[at].record->connector);
        }
        return taken;
    }

    void Replace(const std::string& document, const std::vector<ConnectorWrite>& writes,
                 const std::string& author) override {
        m_document = document;
        m_author = author;
        for (std::size_t first = 0; first < writes.size(); first += kChunk) {
            const std::size_t end = std::min(writes.size(), first + kChunk);
            ArrayText connectors;
            ArrayText revisions;
            ArrayText sequences;
            ArrayText texts;
            // Two sets of arrays grow side by side: one element per connector above, one per gap
            // from here on. If W1 has two gaps and W2 none, connectors is {"W1","W2"},
            // gapConnectors is {"W1","W1"} and positions is {1,2}.
            ArrayText gapConnectors;
            ArrayText positions;
            ArrayText x1;
            ArrayText y1;
            ArrayText x2;
            ArrayText y2;
            ArrayText crossed;
            ArrayText crossedAlong;
            bool anyGap = false;
            for (std::size_t at = first; at < end; ++at) {
                const ConnectorWrite& write = writes[at];
                const std::string& connector = write.record->connector;
                connectors.Add(connector);
                // This is the revision Claim gave the connector's row, computed again from the
                // base: 0 gives 1, 3 gives 4.
                revisions.Add(static_cast<long long>(write.base + 1));
                sequences.Add(write.sequence);
                texts.Add(RevisionGapsText(write.record->gaps));
                long long position = 0;
                for (const Gap& gap : write.record->gaps) {
                    // The crossing is looked up from 0 while positions are stored from 1, so this
                    // must come before the increment below: the first gap takes crossing 0 and is
                    // stored at position 1.
                    const std::optional<GapCrossing>* crossing = CrossingOf(write, position);
                    if (crossing != nullptr && *crossing) {
                        crossed.Add((*crossing)->other);
                        crossedAlong.Add((*crossing)->along);
                    } else {
                        // An unknown crossing still takes its place in both arrays; otherwise the
                        // crossings of later gaps would slide onto the wrong rows.
                        crossed.AddNull();
                        crossedAlong.AddNull();
                    }
                    gapConnectors.Add(connector);
                    positions.Add(++position);
                    x1.Add(gap.x1);
                    y1.Add(gap.y1);
                    x2.Add(gap.x2);
                    y2.Add(gap.y2);
                    anyGap = true;
                }
            }
            m_connectors = connectors.Take();
            // The old gaps go first: new rows reuse positions from 1 and would collide with them
            // in the primary key, and a shorter list would leave old gaps behind its end.
            m_clear.execute(true);
            // When no connector of the chunk has gaps, the delete alone is enough. The revisions
            // below are still written, with [] as their gaps, so that the history shows the
            // removal.
            if (anyGap) {
                m_gapConnectors = gapConnectors.Take();
                m_positions = positions.Take();
                m_x1 = x1.Take();
                m_y1 = y1.Take();
                m_x2 = x2.Take();
                m_y2 = y2.Take();
                m_crossed = crossed.Take();
                m_crossedAlong = crossedAlong.Take();
                m_insert.execute(true);
            }
            // The revisions and the notifications share these arrays and the m_connectors set
            // before the delete, so nothing may reassign them until both statements have run.
            m_revisions = revisions.Take();
            m_sequences = sequences.Take();
            m_gapsTexts = texts.Take();
            m_keepRevisions.execute(true);
            // The count around the notifications brings back a single row, however many connectors
            // are told.
            m_notify.execute(true);
        }
    }

  private:
    void Collect(soci::statement& claim, std::unordered_set<std::string>& claimed) {
        // Executed without `true`, the statement fetches no row yet, so the loop sees the first
        // one as well. Each fetch overwrites m_claimed, which is why it is copied into the set.
        claim.execute();
        while (claim.fetch()) {
            claimed.insert(m_claimed);
        }
    }

    // These values are declared before the statements so that they exist when the statements are
    // bound to them, and are destroyed after them.
    std::string m_document;
    std::string m_author;
    std::string m_connectors;
    std::string m_revisions;
    std::string m_sequences;
    std::string m_gapsTexts;
    std::string m_gapConnectors;
    std::string m_positions;
    std::string m_x1;
    std::string m_y1;
    std::string m_x2;
    std::string m_y2;
    std::string m_crossed;
    std::string m_crossedAlong;
    std::string m_claimed;
    long long m_sequence = 0;
    long long m_told = 0;
    soci::statement m_claimNew;
    soci::statement m_claimNext;
    soci::statement m_clear;
    soci::statement m_insert;
    soci::statement m_claimChanges;
    soci::statement m_readChanges;
    soci::statement m_storeChanges;
    soci::statement m_keepRevisions;
    soci::statement m_notify;
};

}  // namespace

// The statements are prepared at once, so the tables and columns they name must exist by now, and
// the session must outlive the result.
std::unique_ptr<RecordingWrites> PostgresRecordingWrites(soci::session& sql) {
    return std::make_unique<PostgresWrites>(sql);
}

}  // namespace morvane::host
