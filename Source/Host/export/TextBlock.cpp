/*
 * Lays out a text annotation once, in pixels at a fixed font size, so that painting it needs only
 * line positions, a scale and a box. The constructor does all the measuring: the font first, then
 * cap height and pitch, then line widths, then the offsets that put the anchor at the origin.
 * LineStart and ModelBox only read these results; ModelBox adds the annotation's position and
 * angle.
 */
#include "Host/export/TextBlock.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace morvane::host {

namespace {

// Drawn at this pixel size and scaled, so that any height holds on any device.
constexpr int kDrawnSize = 100;
constexpr const char* kFamily = "DejaVu Sans";

}  // namespace

TextBlock::TextBlock(const Annotation& text)
    : m_font(QString::fromStdString(text.font.empty() ? kFamily : text.font)),
      m_lines(QString::fromStdString(text.text).split('\n')) {
    m_font.setStyleHint(QFont::SansSerif);
    // Ligatures would turn "fi" in a PDF into one letter that a search for the text misses.
    m_font.setStyleStrategy(QFont::PreferNoShaping);
    m_font.setPixelSize(kDrawnSize);
    m_font.setBold(text.bold);
    m_font.setItalic(text.italic);
    const QFontMetricsF metrics(m_font);
    m_capHeight = metrics.capHeight() > 0 ? metrics.capHeight() : 0.7 * kDrawnSize;
    m_pitch = metrics.lineSpacing();
    // Capitals 70 units high and a wanted height of 0.0035 m give a scale of 0.00005.
    m_scale = text.height / m_capHeight;
    double widest = 0.0;
    for (const QString& line : m_lines) {
        m_starts.push_back(metrics.horizontalAdvance(line));
        widest = std::max(widest, m_starts.back());
    }
    // An empty text still splits into one empty line, so this is never negative.
    const double last = static_cast<double>(m_lines.size() - 1) * m_pitch;
    double dy = 0.0;
    switch (text.valign) {
        case VerticalAlign::Top:
            dy = m_capHeight;
            break;
        case VerticalAlign::Centre:
            dy = (m_capHeight - last) / 2;
            break;
        case VerticalAlign::Bottom:
            dy = -last;
            break;
    }
    const double dx = text.align == HorizontalAlign::Left     ? 0.0
                      : text.align == HorizontalAlign::Centre ? -widest / 2
                                                              : -widest;
    // The x offset differs from line to line, so it is kept in m_starts instead.
    m_shift = QPointF(0, dy);
    m_box = QRectF(dx, dy - m_capHeight, widest, last + m_capHeight + metrics.descent());
    // Each line's width becomes where it starts.
    for (std::size_t i = 0; i < m_starts.size(); ++i) {
        m_starts[i] = text.align == HorizontalAlign::Left     ? 0.0
                      : text.align == HorizontalAlign::Centre ? -m_starts[i] / 2
                                                              : -m_starts[i];
    }
}

QPointF TextBlock::LineStart(qsizetype i) const {
    return {m_starts[static_cast<std::size_t>(i)], m_shift.y() + static_cast<double>(i) * m_pitch};
}

QRectF TextBlock::ModelBox(const Annotation& text) const {
    const double c = std::cos(text.angle);
    const double s = std::sin(text.angle);
    double xlo = INFINITY, ylo = INFINITY, xhi = -INFINITY, yhi = -INFINITY;
    for (const QPointF& corner :
         {m_box.topLeft(), m_box.topRight(), m_box.bottomLeft(), m_box.bottomRight()}) {
        // The frame's y runs down the page.
        const double u = corner.x() * m_scale;
        const double v = -corner.y() * m_scale;
        const double x = text.at.x + u * c - v * s;
        const double y = text.at.y + u * s + v * c;
        xlo = std::min(xlo, x);
        xhi = std::max(xhi, x);
        ylo = std::min(ylo, y);
        yhi = std::max(yhi, y);
    }
    // As y runs up in the model, the rectangle's top() is its lowest y.
    return QRectF(xlo, ylo, xhi - xlo, yhi - ylo);
}

}  // namespace morvane::host
