/*
 * Builds the SVG text in two passes over the drawing and the display. The first stretches a Frame
 * over their positions, which fixes the picture's size and origin; in the second a Writer sends
 * elements through that Frame into one string stream. Coordinates stay in model units and the
 * viewBox scales them, so sizes meant in pixels are multiplied by the units per pixel. The Frame
 * must be closed before anything is written, as closing sets the margin. The order of writing is
 * the order of painting, later items over earlier ones.
 */
#include "Host/SvgWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <type_traits>

#include "Host/BrokenConnector.h"

namespace morvane::host {

namespace {

constexpr double kMarginPixels = 20.0;

// The model's extent, and how model positions map to the picture's (y down).
class Frame {
  public:
    void Include(double x, double y) {
        m_xlo = std::min(m_xlo, x);
        m_ylo = std::min(m_ylo, y);
        m_xhi = std::max(m_xhi, x);
        m_yhi = std::max(m_yhi, y);
    }
    // With nothing included the bounds are still infinite and the wrong way round. Setting them to
    // zero leaves a picture made of the margins alone.
    void Close(double margin) {
        if (m_xlo > m_xhi) {
            m_xlo = m_ylo = m_xhi = m_yhi = 0.0;
        }
        m_margin = margin;
    }
    double X(double x) const { return x - m_xlo + m_margin; }
    // Turns y over: for y from 0 to 50 and a margin of 20, 50 maps to 20 and 0 maps to 70, within
    // a height of 90.
    double Y(double y) const { return m_yhi - y + m_margin; }
    double Width() const { return m_xhi - m_xlo + 2 * m_margin; }
    double Height() const { return m_yhi - m_ylo + 2 * m_margin; }

  private:
    double m_xlo = std::numeric_limits<double>::infinity();
    double m_ylo = std::numeric_limits<double>::infinity();
    double m_xhi = -std::numeric_limits<double>::infinity();
    double m_yhi = -std::numeric_limits<double>::infinity();
    double m_margin = 0.0;
};

std::string Escaped(const std::string& text) {
    std::string escaped;
    // Works character by character, so the ampersand of an entity just written is not escaped
    // again. Single quotes can stay, as the attributes here use double quotes.
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

const char* StrokeOf(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Connector:
            return "#1f3a93";
        case ObjectKind::Line:
            return "#555555";
        // Has no colour of its own and takes the grey below the switch.
        case ObjectKind::Other:
            break;
    }
    return "#a0a0a0";
}

// Keeps a reference to the Frame, which must outlive it.
class Writer {
  public:
    Writer(const Frame& frame, double unitsPerPixel) : m_frame(frame), m_pixel(unitsPerPixel) {
        // The stream's default of six digits would write 1234567.8 as 1.23457e+06 and shift the
        // point.
        m_out << std::setprecision(10);
    }

    std::ostringstream& Out() { return m_out; }

    // The width is in pixels: at 0.5 units per pixel a width of 2 becomes a stroke of 1 unit,
    // which shows as 2 pixels. An empty id leaves data-id out, as for the preview shapes.
    void Polyline(const std::vector<Point>& points, const char* stroke, double width,
                  const std::string& id = {}) {
        m_out << "<polyline";
        if (!id.empty()) {
            m_out << " data-id=\"" << Escaped(id) << "\"";
        }
        m_out << " fill=\"none\" stroke=\"" << stroke << "\" stroke-width=\"" << width * m_pixel
              << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"";
        for (std::size_t i = 0; i < points.size(); ++i) {
            m_out << (i == 0 ? "" : " ") << m_frame.X(points[i].x) << ',' << m_frame.Y(points[i].y);
        }
        m_out << "\"/>\n";
    }

    void Shape(const engine::ShapeItem& item) {
        constexpr const char* kPreview = "#d62728";
        std::visit(
            [&](const auto& shape) {
                using Kind = std::decay_t<decltype(shape)>;
                // The constexpr test drops the branches that do not fit; with a plain if, each
                // shape type would need every member named here. The last branch takes a shape
                // that has a list of points.
                if constexpr (std::is_same_v<Kind, engine::PointShape>) {
                    m_out << "<circle fill=\"" << kPreview << "\" cx=\"" << m_frame.X(shape.at.x)
                          << "\" cy=\"" << m_frame.Y(shape.at.y) << "\" r=\"" << 2 * m_pixel
                          << "\"/>\n";
                } else if constexpr (std::is_same_v<Kind, engine::LineShape>) {
                    Polyline({{shape.from.x, shape.from.y}, {shape.to.x, shape.to.y}}, kPreview, 1);
                } else if constexpr (std::is_same_v<Kind, engine::CircleShape>) {
                    // The values a and b are full axes, so they are halved into radii. Turning y
                    // over also reverses the sense of rotation, so the angle is negated as it goes
                    // from radians to degrees: pi/2 becomes -90.
                    m_out << "<ellipse fill=\"none\" stroke=\"" << kPreview << "\" stroke-width=\""
                          << m_pixel << "\" cx=\"" << m_frame.X(shape.centre.x) << "\" cy=\""
                          << m_frame.Y(shape.centre.y) << "\" rx=\"" << shape.a / 2 << "\" ry=\""
                          << shape.b / 2 << "\" transform=\"rotate("
                          << -shape.rotation * 180.0 / std::numbers::pi << ' '
                          << m_frame.X(shape.centre.x) << ' ' << m_frame.Y(shape.centre.y)
                          << ")\"/>\n";
                } else {
                    std::vector<Point> points;
                    for (const engine::Point& point : shape.points) {
                        points.push_back(Point{point.x, point.y});
                    }
                    Polyline(points, kPreview, 1);
                }
            },
            item.shape);
    }

    // The picture's top left pixel at (x, y); one run of equal pixels a rectangle.
    void Picture(const engine::PictureItem& item) {
        if (!item.picture) {
            return;
        }
        const platform::Picture& picture = *item.picture;
        m_out << "<g data-picture=\"" << picture.Number() << "\" shape-rendering=\"crispEdges\">\n";
        for (std::int32_t row = 0; row < picture.Height(); ++row) {
            std::int32_t column = 0;
            while (column < picture.Width()) {
                const std::uint32_t colour = Pixel(picture, row, column);
                // Finds the end of the run: two equal pixels and then another colour give one
                // rectangle two pixels wide, and the next run starts at the third.
                std::int32_t end = column + 1;
                while (end < picture.Width() && Pixel(picture, row, end) == colour) {
                    ++end;
                }
                // A run in the mask colour is not written, so whatever lies beneath shows through.
                if (colour != picture.MaskColour()) {
                    // Row and column offsets are added after the mapping, because the picture's
                    // rows run downwards as the SVG's y does. Six padded digits keep 0x0000ff from
                    // becoming "ff". The number base stays set on the stream, so it is put back to
                    // decimal, or the next picture's number would come out in hexadecimal.
                    m_out << "<rect x=\"" << m_frame.X(item.x) + column * m_pixel << "\" y=\""
                          << m_frame.Y(item.y) + row * m_pixel << "\" width=\""
                          << (end - column) * m_pixel << "\" height=\"" << m_pixel << "\" fill=\"#"
                          << std::hex << std::setw(6) << std::setfill('0') << colour << std::dec
                          << std::setfill(' ') << "\"/>\n";
                }
                column = end;
            }
        }
        m_out << "</g>\n";
    }

  private:
    // A position beyond the stored pixels reads as the mask colour, so a picture with too few
    // pixels is blank there. The top byte is dropped: 0xFF123456 gives 0x123456. Widening row
    // first keeps the product out of 32-bit arithmetic.
    static std::uint32_t Pixel(const platform::Picture& picture, std::int32_t row,
                               std::int32_t column) {
        const auto index = static_cast<std::size_t>(row) * picture.Width() + column;
        return index < picture.Pixels().size() ? picture.Pixels()[index] & 0xFFFFFF
                                               : picture.MaskColour();
    }

    const Frame& m_frame;
    double m_pixel;
    std::ostringstream m_out;
};

void IncludeDisplay(Frame& frame, std::span<const engine::DisplayItem> display) {
    for (const engine::DisplayItem& item : display) {
        if (const auto* picture = std::get_if<engine::PictureItem>(&item)) {
            frame.Include(picture->x, picture->y);
            continue;
        }
        std::visit(
            [&](const auto& shape) {
                using Kind = std::decay_t<decltype(shape)>;
                if constexpr (std::is_same_v<Kind, engine::PointShape>) {
                    frame.Include(shape.at.x, shape.at.y);
                } else if constexpr (std::is_same_v<Kind, engine::LineShape>) {
                    frame.Include(shape.from.x, shape.from.y);
                    frame.Include(shape.to.x, shape.to.y);
                } else if constexpr (std::is_same_v<Kind, engine::CircleShape>) {
                    // Half the longer axis, taken in all directions, holds the ellipse at any
                    // rotation: axes of 40 and 20 give 20.
                    const double r = std::max(shape.a, shape.b) / 2;
                    frame.Include(shape.centre.x - r, shape.centre.y - r);
                    frame.Include(shape.centre.x + r, shape.centre.y + r);
                } else {
                    for (const engine::Point& point : shape.points) {
                        frame.Include(point.x, point.y);
                    }
                }
            },
            std::get<engine::ShapeItem>(item).shape);
    }
}

}  // namespace

std::string SvgText(const Drawing& drawing, std::span<const engine::DisplayItem> display,
                    double unitsPerPixel) {
    // The negated comparison also catches NaN, for which a plain "<= 0.0" would be false.
    if (!(unitsPerPixel > 0.0) || !std::isfinite(unitsPerPixel)) {
        throw std::invalid_argument("the units per pixel of an SVG must be a positive number");
    }
    Frame frame;
    for (const DrawingItem& item : drawing.objects) {
        for (const Point& point : item.points) {
            frame.Include(point.x, point.y);
        }
    }
    IncludeDisplay(frame, display);
    // At 0.5 units per pixel the margin is 10 units, so an extent of 200 units gives a picture 220
    // units or 440 pixels wide.
    frame.Close(kMarginPixels * unitsPerPixel);

    Writer writer(frame, unitsPerPixel);
    auto& out = writer.Out();
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << frame.Width() / unitsPerPixel
        << "\" height=\"" << frame.Height() / unitsPerPixel << "\" viewBox=\"0 0 " << frame.Width()
        << ' ' << frame.Height() << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    // Connectors wait for a second loop, so they lie over the other objects whatever the drawing's
    // order.
    for (const DrawingItem& item : drawing.objects) {
        if (item.kind != ObjectKind::Connector) {
            writer.Polyline(item.points, StrokeOf(item.kind), 1, item.id);
        }
    }
    for (const DrawingItem& item : drawing.objects) {
        if (item.kind == ObjectKind::Connector) {
            // Every piece carries the connector's id, so the same data-id can occur several times.
            for (const Polyline& piece : BreakAtGaps(item.points, item.gaps)) {
                writer.Polyline(piece, StrokeOf(item.kind), 2, item.id);
            }
        }
    }
    for (const engine::DisplayItem& item : display) {
        if (const auto* shape = std::get_if<engine::ShapeItem>(&item)) {
            writer.Shape(*shape);
        }
    }
    // Pictures follow all the shapes, so the cursor is not covered by the preview, wherever it
    // stands in the display.
    for (const engine::DisplayItem& item : display) {
        if (const auto* picture = std::get_if<engine::PictureItem>(&item)) {
            writer.Picture(*picture);
        }
    }
    out << "</svg>\n";
    return out.str();
}

void WriteSvg(const std::filesystem::path& file, const Drawing& drawing,
              std::span<const engine::DisplayItem> display, double unitsPerPixel) {
    // Built before the file is opened: a refused zoom then leaves an existing file as it was,
    // where opening would have emptied it.
    std::string text = SvgText(drawing, display, unitsPerPixel);
    if (file == "-") {
        std::cout << text;
        return;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, and a full disk may show only then, so the stream is tested
    // afterwards.
    out.close();
    if (!out) {
        throw std::runtime_error(file.string() + ": cannot be written");
    }
}

}  // namespace morvane::host
