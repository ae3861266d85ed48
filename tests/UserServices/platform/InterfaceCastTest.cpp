/*
 * Holds InterfaceCast to the answers of dynamic_cast, for objects that have the interface and
 * objects that lack it. The objects are held as pointers to their virtual base, from which
 * static_cast cannot go down. The lists are walked in several rounds, so that each type is asked
 * about again after others have come between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/InterfaceCast.h"

namespace morvane::platform {
namespace {

// The virtual base gives Padded a single Object although it inherits through both Other and Named.
// With two, its conversion to Object would be ambiguous.
class Named : public virtual Object {
  public:
    virtual int Name() const = 0;
};

class Other : public virtual Object {};

// The same interface at different distances from the Object in each type.
template <int N>
class Padded final : public Other, public Named {
  public:
    int Name() const override { return N; }

  private:
    // Changes the size of the type with N, 2 bytes for Padded<1> and 41 for Padded<40>, so that
    // one fixed offset cannot serve them all.
    char m_padding[N + 1] = {};
};

class Plain final : public Other {};

TEST(InterfaceCast, AgreesWithDynamicCastWhateverTheOrderOfTypes) {
    const std::vector<std::shared_ptr<Object>> objects{
        std::make_shared<Padded<1>>(), std::make_shared<Padded<40>>(), std::make_shared<Plain>(),
        std::make_shared<Padded<1>>(), std::make_shared<Padded<7>>(),  std::make_shared<Plain>()};
    for (int round = 0; round < 3; ++round) {
        for (const auto& object : objects) {
            Named* cast = InterfaceCast<Named>(object.get());
            EXPECT_EQ(cast, dynamic_cast<Named*>(object.get()));
            if (cast != nullptr) {
                EXPECT_EQ(cast->Name(), dynamic_cast<Named&>(*object).Name());
            }
        }
    }
}

// Past the types it keeps, every further type is still cast right.
TEST(InterfaceCast, StaysRightForMoreTypesThanItKeeps) {
    // Each N makes a type of its own, so these are ten different types.
    const std::vector<std::shared_ptr<Object>> objects{
        std::make_shared<Padded<2>>(),  std::make_shared<Padded<3>>(),
        std::make_shared<Padded<4>>(),  std::make_shared<Padded<5>>(),
        std::make_shared<Padded<6>>(),  std::make_shared<Padded<8>>(),
        std::make_shared<Padded<9>>(),  std::make_shared<Padded<10>>(),
        std::make_shared<Padded<11>>(), std::make_shared<Padded<12>>()};
    for (int round = 0; round < 2; ++round) {
        for (const auto& object : objects) {
            const Object* constant = object.get();
            const Named* cast = InterfaceCast<const Named>(constant);
            ASSERT_NE(cast, nullptr);
            EXPECT_EQ(cast, dynamic_cast<const Named*>(object.get()));
        }
    }
}

TEST(InterfaceCast, NothingForAnEmptyPointerOrAnObjectWithoutTheInterface) {
    EXPECT_EQ(InterfaceCast<Named>(static_cast<Object*>(nullptr)), nullptr);
    const auto plain = std::make_shared<Plain>();
    EXPECT_EQ(InterfaceCast<Named>(static_cast<Object*>(plain.get())), nullptr);
    EXPECT_EQ(InterfaceCast<Named>(static_cast<Object*>(plain.get())), nullptr) << "asked again";
}

}  // namespace
}  // namespace morvane::platform
