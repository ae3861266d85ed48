/*
 * Two region painters: one fits the host's annotation painter to the RegionPainter interface, the
 * other stacks two painters so that they can be used as one. Both keep references only, so what
 * they are built from must outlive them.
 */
#pragma once

#include "Host/export/AnnotationPainter.h"
#include "canvas/RegionPainter.h"

namespace morvane::editor {

// Paints the drawing's annotations and sheet in a region, as the files are exported.
class AnnotationRegion final : public RegionPainter {
  public:
    explicit AnnotationRegion(const host::AnnotationPainter& annotations)
        : m_annotations(annotations) {}

    const host::AnnotationPainter& Annotations() const { return m_annotations; }
    void Paint(QPainter& painter, const RegionView& view, std::stop_token stop) const override;
    int Reach() const override;

  private:
    const host::AnnotationPainter& m_annotations;
};

// Paints one region painter over another.
class LayeredPainter final : public RegionPainter {
  public:
    LayeredPainter(const RegionPainter& below, const RegionPainter& above)
        : m_below(below), m_above(above) {}

    void Paint(QPainter& painter, const RegionView& view, std::stop_token stop) const override {
        // The order makes the layers. Both get the same stop token, and after a stop the second is
        // still called and has to return by itself.
        m_below.Paint(painter, view, stop);
        m_above.Paint(painter, view, stop);
    }
    int Reach() const override { return std::max(m_below.Reach(), m_above.Reach()); }

  private:
    const RegionPainter& m_below;
    const RegionPainter& m_above;
};

}  // namespace morvane::editor
