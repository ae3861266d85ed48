/*
 * Checks how arguments reaching the library are read into plain C++ types and how results are
 * packed to go out. Small builders make tagged values, each setting the type tag together with the
 * matching union field; Arguments is then laid over an array of them and read by position. Values
 * that cannot be read as the requested type must raise ArgumentMismatch carrying their position.
 * The tests need no server or registry, since they use the conversion code directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "library/AutomationValue.h"
#include "library/ObjectRef.h"
#include "support/Fake.h"

namespace morvane::test {
namespace {

using automation::ArgumentMismatch;
using automation::Arguments;

MvValue I2(std::int16_t v) {
    MvValue value{};
    value.type = MV_VT_I2;
    value.value.i2 = v;
    return value;
}
MvValue I4(std::int32_t v) {
    MvValue value{};
    value.type = MV_VT_I4;
    value.value.i4 = v;
    return value;
}
MvValue R8(double v) {
    MvValue value{};
    value.type = MV_VT_R8;
    value.value.r8 = v;
    return value;
}
// Takes an MvBool rather than a C++ bool, so a row can carry the exact 16-bit pattern, such as
// MV_TRUE, which reads as -1 when taken as a Long.
MvValue Boolean(MvBool v) {
    MvValue value{};
    value.type = MV_VT_BOOL;
    value.value.boolean = v;
    return value;
}
MvValue String(char* text) {
    MvValue value{};
    value.type = MV_VT_STRING;
    value.value.string = text;
    return value;
}

struct LongRow {
    const char* name;
    MvValue value;
    std::int32_t expected;
};

TEST(Arguments, TakeNumbersAndBooleansAsLongsRoundingHalvesToEven) {
    std::int32_t referenced = 41;
    MvValue byRef{};
    byRef.type = MV_VT_I4 | MV_VT_BYREF;
    // The value holds only the address, so the read must follow it to get 41; referenced has to
    // outlive the loop.
    byRef.value.byRefI4 = &referenced;
    for (LongRow row :
         {LongRow{"Integer", I2(-7), -7}, LongRow{"Long", I4(2), 2},
          LongRow{"Double 2.5", R8(2.5), 2}, LongRow{"Double 3.5", R8(3.5), 4},
          LongRow{"True", Boolean(MV_TRUE), -1}, LongRow{"by reference", byRef, 41}}) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Arguments({&row.value, 1}).Long(0), row.expected);
    }
}

TEST(Arguments, TakeSixteenBitTrueAndAnyNonZeroNumberAsTrue) {
    MvValue values[] = {Boolean(MV_TRUE), Boolean(MV_FALSE), I4(1), R8(0.0)};
    const Arguments args(values);
    EXPECT_TRUE(args.Bool(0));
    EXPECT_FALSE(args.Bool(1));
    EXPECT_TRUE(args.Bool(2));
    EXPECT_FALSE(args.Bool(3));
}

// An empty value is a valid object argument and reads as null, although the same empty value is
// refused as a Long in the mismatch test.
TEST(Arguments, TakeAnObjectOrNothing) {
    auto object =
        std::make_shared<fake::PlainObject>(std::make_shared<fake::Journal>(), "BasicCmd");
    MvObjectRef holder{object};
    MvValue values[2] = {};
    values[0].type = MV_VT_OBJECT;
    values[0].value.object = &holder;
    const Arguments args(values);
    EXPECT_EQ(args.Object(0), object);
    EXPECT_EQ(args.Object(1), nullptr);
}

struct MismatchRow {
    const char* name;
    MvValue value;
    std::function<void(const Arguments&)> read;
};

TEST(Arguments, RefuseAValueOfAnotherTypeNamingItsPosition) {
    // The text looks like a number on purpose: "12" must still be refused as a Long, so no parsing
    // takes place.
    char text[] = "12";
    MvValue nullReference{};
    // The tag promises a reference while the pointer stays null from the value-initialisation, so
    // the read has to check it before following it.
    nullReference.type = MV_VT_I4 | MV_VT_BYREF;
    const MismatchRow rows[] = {
        {"String as Long", String(text), [](const Arguments& a) { a.Long(1); }},
        {"nothing as Long", MvValue{}, [](const Arguments& a) { a.Long(1); }},
        {"String as Boolean", String(text), [](const Arguments& a) { a.Bool(1); }},
        {"Long as String", I4(12), [](const Arguments& a) { a.Text(1); }},
        {"Long as object", I4(12), [](const Arguments& a) { a.Object(1); }},
        {"reference to nothing", nullReference, [](const Arguments& a) { a.Long(1); }},
        {"Double too big for a Long", R8(3e9), [](const Arguments& a) { a.Long(1); }},
    };
    for (const MismatchRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The value under test sits at index 1 behind a valid Long, so a mismatch that reported a
        // default position of 0 would fail.
        MvValue values[] = {I4(0), row.value};
        try {
            row.read(Arguments(values));
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentMismatch& mismatch) {
            EXPECT_EQ(mismatch.Index(), 1u);
        }
    }
}

TEST(Results, BooleansGoOutAsSixteenBitTrueAndStringsAsTheCallersCopies) {
    EXPECT_EQ(automation::FromBool(true).value.boolean, -1);
    EXPECT_EQ(automation::FromBool(false).value.boolean, 0);
    MvValue text = automation::FromText("Break\\Gapping");
    ASSERT_EQ(text.type, MV_VT_STRING);
    EXPECT_STREQ(text.value.string, "Break\\Gapping");
    // The caller owns the text it was given; clearing releases it and resets the tag to empty.
    MvValueClear(&text);
    EXPECT_EQ(text.type, MV_VT_EMPTY);
}

}  // namespace
}  // namespace morvane::test
