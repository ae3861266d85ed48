/*
 * Declares the test doubles for what lies on a sheet: a drawing object with its geometry, range
 * and gap store, and a connector that leads to such an object through Graphic(). A test fills the
 * public fields, and the overrides answer from them.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "platform/DrawingObjects.h"
#include "platform/LateBound.h"
#include "support/Fake.h"

namespace morvane::fake {

struct Range {
    double xlo = 0.0;
    double ylo = 0.0;
    double xhi = 0.0;
    double yhi = 0.0;
};

class DrawingObject final : public platform::IDrawingObject, public Fake {
  public:
    DrawingObject(std::shared_ptr<Journal> journal, std::string label)
        : Fake(std::move(journal), "DrawingObject", std::move(label)) {}

    std::int32_t type = platform::kLineType;
    platform::Ref<platform::IGeometry> geometry;
    // Held apart from geometry: nothing in this class derives one from the other, so a changed
    // geometry leaves GetRange's answer as it was.
    Range range;
    // Empty until SetGaps is called or a test fills it; a later SetGaps replaces the store.
    platform::Ref<platform::Object> gaps;

    std::int32_t Type() override;
    platform::Ref<platform::Object> GetGeometry() override;
    void GetRange(double& xlo, double& ylo, double& xhi, double& yhi) override;
    platform::Ref<platform::IGeometry> Geometry() override;
    platform::Ref<platform::Object> Gaps() override;
    void SetGaps(const platform::Ref<platform::Object>& store) override;
};

// The host's connector; it answers Type like the drawing objects do.
class Connector final : public platform::IConnector, public platform::HasType, public Fake {
  public:
    Connector(std::shared_ptr<Journal> journal, std::string label)
        : Fake(std::move(journal), "Connector", std::move(label)) {}

    std::int32_t type = platform::kConnectorType;
    // May stay empty, in which case Graphic() answers an empty reference.
    platform::Ref<platform::IDrawingObject> graphic;
    // x at 2i, y at 2i + 1.
    std::vector<double> vertices;

    platform::Ref<platform::IDrawingObject> Graphic() override;
    // Fills the vertices, and one flag of 0 a vertex.
    void GetVertices(std::int32_t& count, std::vector<double>& xy,
                     std::vector<std::int32_t>& flags) override;
    std::int32_t Type() override;
};

}  // namespace morvane::fake
