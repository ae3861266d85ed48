#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

#include "Host/drawing/Annotation.h"

namespace morvane::host {

// A text annotation laid out in Qt's font: drawn at a fixed size in its own frame (x along
// the text, y down, the anchor at 0, 0) and scaled so that its capitals are the text's
// height. Each line is justified on its own, as CAD programs do.
class TextBlock {
  public:
    explicit TextBlock(const Annotation& text);

    const QFont& Font() const { return m_font; }
    const QStringList& Lines() const { return m_lines; }
    // Where line `i`'s baseline starts, in the frame's units.
    QPointF LineStart(qsizetype i) const;
    // Frame units to metres.
    double Scale() const { return m_scale; }
    // The box of the letters in the frame.
    QRectF Box() const { return m_box; }
    // The model box (metres, y up) that holds the text however it is turned.
    QRectF ModelBox(const Annotation& text) const;

  private:
    QFont m_font;
    QStringList m_lines;
    // Where each line starts along x.
    std::vector<double> m_starts;
    double m_capHeight = 0.0;
    double m_pitch = 0.0;
    double m_scale = 0.0;
    QPointF m_shift;
    QRectF m_box;
};

}  // namespace morvane::host
