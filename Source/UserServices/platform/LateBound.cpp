/*
 * Lets callers that hold only a plain Object reference call a member of the same name on it. Bind
 * does the interface lookup and raises in both failure cases; each function below it only picks
 * the interface and forwards its arguments and result.
 */
#include "platform/LateBound.h"

#include "platform/InterfaceCast.h"
#include "platform/Reference.h"

namespace morvane::platform::late {

namespace {

template <class Member>
Member& Bind(const Ref<Object>& object) {
    Object& target = Use(object);
    auto* member = InterfaceCast<Member>(&target);
    // Use has already raised for an empty reference, so null here can only mean that the object
    // lacks the interface.
    if (member == nullptr) {
        Raise(ErrorNumber::MemberNotSupported);
    }
    return *member;
}

}  // namespace

std::int32_t Type(const Ref<Object>& object) {
    return Bind<HasType>(object).Type();
}

Ref<Object> GetGeometry(const Ref<Object>& object) {
    return Bind<HasGetGeometry>(object).GetGeometry();
}

double X(const Ref<Object>& object) {
    return Bind<HasXY>(object).X();
}

double Y(const Ref<Object>& object) {
    return Bind<HasXY>(object).Y();
}

double MinDistanceFromPoint(const Ref<Object>& object, double x, double y, double& further) {
    return Bind<HasMinDistanceFromPoint>(object).MinDistanceFromPoint(x, y, further);
}

void Repaint(const Ref<Object>& object) {
    Bind<HasRepaint>(object).Repaint();
}

Ref<Object> RADApplication(const Ref<Object>& object) {
    return Bind<HasRADApplication>(object).RADApplication();
}

Ref<Object> DBServer(const Ref<Object>& object) {
    return Bind<HasDBServer>(object).DBServer();
}

}  // namespace morvane::platform::late
