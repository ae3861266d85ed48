/*
 * Compares the canvas's two ways of painting, pixel by pixel, for the tests that check the tiles.
 * It grabs the view as tiled, switches to direct painting for a second grab and switches back, so
 * the caller's canvas goes on tiled.
 */
#include "CanvasPictures.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdlib>

#include "canvas/DrawingCanvas.h"

namespace morvane::editor::testing {

int TiledAgainstDirect(DrawingCanvas& canvas, const std::string& name) {
    const QImage tiled = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    canvas.SetPainting(Painting::Direct);
    const QImage direct = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    canvas.SetPainting(Painting::Tiled);
    // Pictures of different sizes cannot be compared by pixel; 255 is the largest difference a
    // channel can have, so it fails any smaller bound.
    if (tiled.size() != direct.size()) {
        return 255;
    }
    int largest = 0;
    for (int y = 0; y < tiled.height(); ++y) {
        for (int x = 0; x < tiled.width(); ++x) {
            const QRgb a = tiled.pixel(x, y);
            const QRgb b = direct.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)),
                                std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    }
    // This limit is fixed, whatever the caller allows: a difference of 3 passes a bound of 4 but
    // still leaves both pictures.
    if (largest > 1) {
        const QString stem =
            QStringLiteral(MORVANE_TEST_OUTPUT_DIR "/canvas-%1").arg(QString::fromStdString(name));
        tiled.save(stem + QStringLiteral("-tiled.png"));
        direct.save(stem + QStringLiteral("-direct.png"));
    }
    return largest;
}

}  // namespace morvane::editor::testing
