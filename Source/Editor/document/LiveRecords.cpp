/*
 * Polls the database from a timer on the event loop and hands each revision newer than m_seen to
 * the open drawing, which decides whether to take it. m_seen holds the highest sequence handled so
 * far, and m_away makes an outage and its end be told once each.
 */
#include "document/LiveRecords.h"

#include "Host/records/GapDatabase.h"
#include "document/OpenDrawing.h"

namespace morvane::editor {

LiveRecords::LiveRecords(OpenDrawing& drawing, const std::string& databaseUrl, QObject* parent)
    : QObject(parent),
      m_drawing(drawing),
      m_watcher(host::DatabaseUrl(databaseUrl), drawing.Session().Database().Path()) {
    try {
        m_seen = m_drawing.Session().Database().Database().LatestChange(
            m_drawing.Session().Database().Path());
    } catch (const host::DatabaseError&) {
        // Caught up with from the start once the database answers.
    }
    connect(&m_timer, &QTimer::timeout, this, &LiveRecords::Look);
    m_timer.start(kLookMilliseconds);
}

void LiveRecords::Look() {
    const host::DatabaseServer& server = m_drawing.Session().Database();
    QStringList followed;
    try {
        m_watcher.Wait(std::chrono::milliseconds(0));
        host::GapDatabase& database = server.Database();
        if (database.LatestChange(server.Path()) > m_seen) {
            host::HistoryFilter news;
            news.afterSequence = m_seen;
            for (const host::Revision& revision : database.History(server.Path(), news)) {
                // Counts as seen even if the drawing then declines it. With m_seen at 40,
                // revisions 41 and 42 leave it at 42, and neither is read again.
                m_seen = std::max(m_seen, revision.sequence);
                if (m_drawing.Follow(revision.connector, {revision.revision, revision.after})) {
                    followed.push_back(QString::fromStdString(revision.connector));
                }
            }
        }
        if (m_away) {
            m_away = false;
            emit Back();
        }
    } catch (const host::DatabaseError& error) {
        if (!m_away) {
            m_away = true;
            emit Away(QString::fromStdString(error.what()));
        }
    }
    // Outside the try, so connectors followed before a database error are still announced.
    if (!followed.isEmpty()) {
        followed.removeDuplicates();
        emit Followed(followed);
    }
}

}  // namespace morvane::editor
