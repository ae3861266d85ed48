/*
 * Reads trimmed text with Qt's ISO parsers and rewrites the result in one fixed-width UTC form,
 * giving no value when Qt cannot parse it.
 */
#include "Host/records/IsoTime.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace morvane::host {

std::optional<std::string> NormalisedIsoTime(const std::string& text) {
    QString given = QString::fromStdString(text).trimmed();
    QDateTime time;
    if (const QDate day = QDate::fromString(given, Qt::ISODate); day.isValid()) {
        // A day stands for its first moment in UTC: 2027-01-03 becomes 2027-01-03T00:00:00.000Z.
        time = day.startOfDay(Qt::UTC);
    } else {
        static const QRegularExpression zoned(R"((Z|[+-]\d\d(:?\d\d)?)$)");
        if (!zoned.match(given).hasMatch()) {
            given += 'Z';
        }
        time = QDateTime::fromString(given, Qt::ISODateWithMs);
    }
    if (!time.isValid()) {
        return std::nullopt;
    }
    // The Z in the format is literal text, so the time must be in UTC before it is written.
    return time.toUTC().toString("yyyy-MM-ddTHH:mm:ss.zzzZ").toStdString();
}

}  // namespace morvane::host
