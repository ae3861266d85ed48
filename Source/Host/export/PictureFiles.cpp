/*
 * Renders a drawing to SVG, PDF or PNG through one DrawingPainter, which paints a model box onto
 * whichever Qt device it is given. The entry points choose the box in metres and the format; each
 * writer then works out a scale in device units a metre, sizes its device to suit and paints. The
 * painter has to end before the output is committed, since Qt may still be writing until then. An
 * exception on the way leaves the output uncommitted.
 */
#include "Host/export/PictureFiles.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>
#include <stdexcept>

#include "Host/drawing/OutputFile.h"
#include "Host/export/DrawingPainter.h"

namespace morvane::host {

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr double kSvgDpi = 96.0;
constexpr double kPdfDpi = 1200.0;
constexpr double kMarginMetres = 0.01;
constexpr double kSessionMarginPixels = 20.0;
// An SVG is at most this many pixels on a side.
constexpr double kLargestSvgSide = 1e8;
// A PNG larger than this on a side is refused rather than made.
constexpr double kLargestPngSide = 32768.0;

// Grows the box on all four sides, so its width and height each gain twice the margin.
QRectF Grown(const QRectF& extent, double margin) {
    return extent.adjusted(-margin, -margin, margin, margin);
}

// The size is rounded up so that the far edges are not cut off: at 96 dpi, 3779.5 pixels a metre,
// a box 0.1 m wide gives 377.95 and so 378 pixels. The 1e-9 keeps a box without width and height
// from dividing by zero.
void WriteSvg(const DrawingPainter& picture, const QRectF& box, double unitsPerMetre,
              OutputFile& out) {
    // Larger, it is drawn smaller, as a PDF is on A0: its size is a whole number of pixels.
    unitsPerMetre =
        std::min(unitsPerMetre, kLargestSvgSide / std::max({box.width(), box.height(), 1e-9}));
    const QSize size(static_cast<int>(std::ceil(box.width() * unitsPerMetre)),
                     static_cast<int>(std::ceil(box.height() * unitsPerMetre)));
    QSvgGenerator svg;
    svg.setOutputDevice(&out.Device());
    svg.setSize(size);
    // A view box equal to the size makes one user unit one pixel, the unit the scale is reckoned
    // in.
    svg.setViewBox(QRect(QPoint(), size));
    svg.setResolution(static_cast<int>(kSvgDpi));
    QPainter painter(&svg);
    painter.fillRect(QRect(QPoint(), size), picture.Background());
    picture.Paint(painter, box, unitsPerMetre, QPointF());
    // The generator writes its document to the device when painting ends, so this must come before
    // Commit().
    painter.end();
    out.Commit();
}

// The drawing's own paper, or else the smallest ISO A sheet, either way up, that holds `box`
// at 1:1; A0 when none does.
QPageLayout PageFor(const QRectF& box, bool paper) {
    if (paper) {
        // Portrait takes the size as given, so a sheet wider than it is high keeps its shape. The
        // factor turns metres into millimetres.
        return QPageLayout(QPageSize(box.size() * 1000.0, QPageSize::Millimeter),
                           QPageLayout::Portrait, QMarginsF());
    }
    const QPageSize::PageSizeId sizes[] = {QPageSize::A4, QPageSize::A3, QPageSize::A2,
                                           QPageSize::A1, QPageSize::A0};
    const double width = box.width() * 1000.0;
    const double height = box.height() * 1000.0;
    const auto orientation = width > height ? QPageLayout::Landscape : QPageLayout::Portrait;
    for (const QPageSize::PageSizeId id : sizes) {
        const QSizeF sheet = QPageSize(id).size(QPageSize::Millimeter);
        // Long side is held against long side, whichever way up the box is. A box of 400 by 200 mm
        // fails A4 (297 mm) and fits A3 (420 by 297 mm), turned to landscape.
        if (std::max(width, height) <= sheet.height() && std::min(width, height) <= sheet.width()) {
            return QPageLayout(QPageSize(id), orientation, QMarginsF());
        }
    }
    return QPageLayout(QPageSize(QPageSize::A0), orientation, QMarginsF());
}

void WritePdf(const DrawingPainter& picture, const QRectF& box, bool paper, OutputFile& out) {
    QPdfWriter pdf(&out.Device());
    pdf.setResolution(static_cast<int>(kPdfDpi));
    // Resolution and layout must be set before the painter begins, as they fix the first page and
    // the width and height read below.
    pdf.setPageLayout(PageFor(box, paper));
    pdf.setTitle("Morvane drawing");
    QPainter painter(&pdf);
    const double page = kPdfDpi / kMetresPerInch;
    // The 1:1 scale is the upper limit, so a small drawing is not enlarged to fill its page. A box
    // of 2 by 1 m on a landscape A0, 1189 mm wide, is drawn at about 0.59 of its size.
    const double fit = std::min({page, pdf.width() / std::max(box.width(), 1e-9),
                                 pdf.height() / std::max(box.height(), 1e-9)});
    const QPointF origin((pdf.width() - box.width() * fit) / 2,
                         (pdf.height() - box.height() * fit) / 2);
    picture.Paint(painter, box, fit, origin);
    if (!painter.end()) {
        throw std::runtime_error(out.Name() + ": the PDF cannot be written");
    }
    out.Commit();
}

void WritePng(const DrawingPainter& picture, const QRectF& box, double dpi, OutputFile& out) {
    const double unitsPerMetre = dpi / kMetresPerInch;
    const double width = std::ceil(box.width() * unitsPerMetre);
    const double height = std::ceil(box.height() * unitsPerMetre);
    // Checked while the sizes are still doubles, before the casts to int and before the image
    // takes its memory. At 300 dpi the limit is reached at about 2.77 m.
    if (width > kLargestPngSide || height > kLargestPngSide) {
        throw std::runtime_error(
            out.Name() + ": at " + std::to_string(static_cast<int>(dpi)) +
            " dpi the picture would be " + std::to_string(static_cast<long long>(width)) + " x " +
            std::to_string(static_cast<long long>(height)) + " pixels; choose a lower --dpi");
    }
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    image.fill(picture.Background());
    // Stores the resolution in the PNG, so a program that honours it shows the picture at its true
    // size.
    image.setDotsPerMeterX(static_cast<int>(std::lround(unitsPerMetre)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(unitsPerMetre)));
    QPainter painter(&image);
    picture.Paint(painter, box, unitsPerMetre, QPointF());
    painter.end();
    if (!image.save(&out.Device(), "PNG")) {
        throw std::runtime_error(out.Name() + ": the PNG cannot be written");
    }
    out.Commit();
}

}  // namespace

void WritePicture(const Drawing& drawing, const PictureOptions& options, PictureFormat format,
                  const std::string& file) {
    const DrawingPainter picture(drawing, options);
    // A sheet is its own margin.
    const QRectF box = drawing.sheet ? QRectF(drawing.sheet->corner.x, drawing.sheet->corner.y,
                                              drawing.sheet->width, drawing.sheet->height)
                                     : Grown(picture.Extent(), kMarginMetres);
    OutputFile out(file);
    switch (format) {
        case PictureFormat::Svg:
            WriteSvg(picture, box, kSvgDpi / kMetresPerInch, out);
            break;
        case PictureFormat::Pdf:
            WritePdf(picture, box, drawing.sheet.has_value(), out);
            break;
        case PictureFormat::Png:
            WritePng(picture, box, options.dpi, out);
            break;
    }
}

void WriteSessionSvg(const Drawing& drawing, std::span<const engine::DisplayItem> display,
                     double unitsPerPixel, const std::string& file) {
    // Written as a negated comparison so that NaN is refused too; the second test refuses
    // infinity. Both come before the output is opened.
    if (!(unitsPerPixel > 0.0) || !std::isfinite(unitsPerPixel)) {
        throw std::invalid_argument("the units per pixel of an SVG must be a positive number");
    }
    const DrawingPainter picture(drawing, PictureOptions{}, display);
    OutputFile out(file);
    // The margin is given in pixels and turned into metres: at 0.001 m a pixel it is 0.02 m, which
    // the scale of 1000 pixels a metre makes 20 pixels again.
    WriteSvg(picture, Grown(picture.Extent(), kSessionMarginPixels * unitsPerPixel),
             1.0 / unitsPerPixel, out);
}

}  // namespace morvane::host
