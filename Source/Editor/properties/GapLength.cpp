#include "properties/GapLength.h"

#include <QLocale>
#include <cmath>

#include "Host/drawing/DrawingUnits.h"

namespace morvane::editor {

namespace {

// Enough digits to show what was typed, too few to show the rounding of a conversion.
constexpr int kShownDigits = 12;

host::Unit UnitOf(const std::string& units) {
    return host::DrawingUnit(units).value_or(host::Unit{});
}

}  // namespace

QString NumberText(double metres, const std::string& units) {
    return QString::number(UnitOf(units).FromMetres(metres), 'g', kShownDigits);
}

QString CoordinateText(double metres, const std::string& units) {
    return QString::fromStdString(host::CoordinateText(metres, UnitOf(units)));
}

QString LengthText(double metres, const std::string& units) {
    return QStringLiteral("%1 %2").arg(CoordinateText(metres, units),
                                       QString::fromStdString(units));
}

std::optional<double> ParseLength(const QString& typed, const std::string& units) {
    // A point is a decimal point whatever the locale, as the number is shown; the
    // locale's own way is taken too.
    bool read = false;
    double value = typed.trimmed().toDouble(&read);
    if (!read) {
        value = QLocale().toDouble(typed.trimmed(), &read);
    }
    const double metres = UnitOf(units).ToMetres(value);
    if (!read || !std::isfinite(metres) || !(metres > 0.0)) {
        return std::nullopt;
    }
    return metres;
}

}  // namespace morvane::editor
