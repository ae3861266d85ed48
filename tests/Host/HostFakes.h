/*
 * Implements the platform interfaces with no real drawing behind them, so code that reads and
 * writes a connector's gap store can run alone. A connector hands out its one graphic, and the
 * graphic keeps the store last set on it. Calls that have nothing to do with gaps return null or
 * leave their output arguments untouched.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DrawingObjects.h"
#include "platform/EngineApplication.h"
#include "platform/Gap.h"

namespace morvane::host::testing {

// Just enough of a connector's drawing object to hold a gap store.
class FakeGraphic final : public platform::IDrawingObject {
  public:
    std::int32_t Type() override { return platform::kConnectorType; }
    platform::Ref<platform::Object> GetGeometry() override { return nullptr; }
    void GetRange(double&, double&, double&, double&) override {}
    platform::Ref<platform::IGeometry> Geometry() override { return nullptr; }
    platform::Ref<platform::Object> Gaps() override { return m_gaps; }
    void SetGaps(const platform::Ref<platform::Object>& store) override { m_gaps = store; }

  private:
    // Null until SetGaps is called, so a new connector starts without a store.
    platform::Ref<platform::Object> m_gaps;
};

class FakeConnector final : public platform::IConnector {
  public:
    explicit FakeConnector(std::string id) : id(std::move(id)) {}

    platform::Ref<platform::IDrawingObject> Graphic() override { return graphic; }
    void GetVertices(std::int32_t&, std::vector<double>&, std::vector<std::int32_t>&) override {}

    std::string id;
    // Graphic() returns this same object on each call, so a store set through one call is seen by
    // the next.
    platform::Ref<FakeGraphic> graphic = std::make_shared<FakeGraphic>();
};

class FakeDocument final : public platform::IDocument {
  public:
    platform::Ref<platform::ISheet> ActiveSheet() override { return nullptr; }
    platform::Ref<platform::ISelectSet> SelectSet() override { return nullptr; }
    double StandardGap() override { return platform::kStandardHalfGap; }
};

}  // namespace morvane::host::testing
