#include "canvas/FlipGapCursor.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <array>
#include <string_view>

namespace morvane::editor {

namespace {

// The badge lies where the command puts its cursor pictures: this far right of and
// below the pointer, in pixels.
constexpr int kBadgeOffset = 12;
constexpr int kCursorSize = 32;

// One row of pixels a line: a crossing whose upright wire has the gap, and an arrow
// from the level wire over to it. '.' is left out.
// clang-format off
constexpr std::array<std::string_view, 19> kBadge = {
    ".sssssssssssssssss.",
    "swwwwwwwwwwwwwwwwws",
    "swwwwwwwnnnwwRwwwws",
    "swwwwwwwnnnwRRRRRws",
    "swwwwwwwnnnwwRwwRws",
    "swwwwwwwnnnwwwwwRws",
    "swwwwwwwnnnwwwwwRws",
    "swwwwwwwwwwwwwwwwws",
    "swnnnnnnnnnnnnnnnws",
    "swnnnnnnnnnnnnnnnws",
    "swnnnnnnnnnnnnnnnws",
    "swwwwwwwwwwwwwwwwws",
    "swwwwwwwnnnwwwwwwws",
    "swwwwwwwnnnwwwwwwws",
    "swwwwwwwnnnwwwwwwws",
    "swwwwwwwnnnwwwwwwws",
    "swwwwwwwnnnwwwwwwws",
    "swwwwwwwwwwwwwwwwws",
    ".sssssssssssssssss.",
};
// clang-format on

QRgb Colour(char letter) {
    switch (letter) {
        case 's':
            return qRgb(0x80, 0x80, 0x80);
        case 'w':
            return qRgb(0xff, 0xff, 0xff);
        case 'n':
            return qRgb(0x00, 0x00, 0x80);
        case 'R':
            return qRgb(0xff, 0x00, 0x00);
        default:
            return qRgba(0, 0, 0, 0);
    }
}

}  // namespace

QCursor FlipGapCursor() {
    QImage image(kCursorSize, kCursorSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < static_cast<int>(kBadge.size()); ++y) {
        for (int x = 0; x < static_cast<int>(kBadge[y].size()); ++x) {
            image.setPixel(kBadgeOffset + x, kBadgeOffset + y, Colour(kBadge[y][x]));
        }
    }
    QPainter painter(&image);
    // The hot spot is the arrow's tip.
    const QPolygon arrow({{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}});
    painter.setPen(Qt::white);
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow);
    painter.end();
    return QCursor(QPixmap::fromImage(image), 0, 0);
}

}  // namespace morvane::editor
