/*
 * Implements the engine's geometry and display interfaces with bodies that do no work, so that a
 * benchmark can time the virtual calls and the reference counting on their own. The factory and
 * the display share nothing, and each call of the two functions at the end builds a new object.
 */
#include "InterfaceFloor.h"

#include <memory>

namespace morvane::bench {
namespace {

class IdlePoint final : public platform::IPoint {
  public:
    void Set(double, double) override {}
    double DistanceTo(double, double, double& further) override {
        further = 0.0;
        return 0.0;
    }
    double X() override { return 0.0; }
    double Y() override { return 0.0; }
};

class IdleGeometryFactory final : public platform::IGeometryFactory {
  public:
    // Null is enough for lines and circles, since the floor creates points alone.
    platform::Ref<platform::ILine> CreateLine() override { return nullptr; }
    platform::Ref<platform::ICircle> CreateCircle() override { return nullptr; }
    platform::Ref<platform::IPoint> CreatePoint() override { return m_point; }

  private:
    // CreatePoint copies this reference, which raises the count but allocates nothing.
    platform::Ref<platform::IPoint> m_point = std::make_shared<IdlePoint>();
};

class IdleDynamicDisplay final : public platform::IDynamicDisplay {
  public:
    void Clear() override {}
    void Refresh() override {}
    void Add(const platform::Ref<platform::Object>&, std::int32_t&, std::int32_t,
             std::int32_t) override {}
    void AddPicture(double, double, const platform::Ref<platform::Picture>&,
                    std::int32_t) override {}
};

}  // namespace

platform::Ref<platform::IGeometryFactory> IdleFactory() {
    return std::make_shared<IdleGeometryFactory>();
}

platform::Ref<platform::IDynamicDisplay> IdleDisplay() {
    return std::make_shared<IdleDynamicDisplay>();
}

}  // namespace morvane::bench
