/*
 * Checks that a GUID written as text reads back as the same value, and that the reader takes
 * either letter case but only the complete braced form.
 */
#include <gtest/gtest.h>

#include "library/registry/GuidText.h"

namespace morvane::test {
namespace {

using registry::GuidText;
using registry::ParseGuid;

TEST(GuidText, WritesTheBracedUpperCaseFormAndReadsItBack) {
    EXPECT_EQ(GuidText(MV_IID__GapBar), "{BC7ABB90-1A0F-43B3-929D-C1722E381BB1}");
    EXPECT_EQ(GuidText(MV_IID_IDispatch), "{00020400-0000-0000-C000-000000000046}");
    for (const MvGuid& guid : {MV_LIBID_Morvane, MV_CLSID_Gapping, MV_CLSID_GapBar, MV_IID__Gapping,
                               MV_DIID___GapBar, MV_DIID___Gapping}) {
        const auto read = ParseGuid(GuidText(guid));
        ASSERT_TRUE(read);
        EXPECT_TRUE(*read == guid) << GuidText(guid);
    }
}

TEST(GuidText, ReadsLowerCase) {
    const auto read = ParseGuid("{bc7abb90-1a0f-43b3-929d-c1722e381bb1}");
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == MV_IID__GapBar);
}

TEST(GuidText, RefusesAnythingButTheBracedForm) {
    // In order: nothing at all, no braces, one digit short, a character after the brace, a hyphen
    // moved by one place with the length unchanged, and a G among the hex digits.
    for (const char* text :
         {"", "BC7ABB90-1A0F-43B3-929D-C1722E381BB1", "{BC7ABB90-1A0F-43B3-929D-C1722E381BB}",
          "{BC7ABB90-1A0F-43B3-929D-C1722E381BB1}x", "{BC7ABB90-1A0F-43B3-929DC-1722E381BB1}",
          "{BC7ABB90-1A0F-43B3-929D-C1722E381BG1}"}) {
        EXPECT_FALSE(ParseGuid(text)) << text;
    }
}

}  // namespace
}  // namespace morvane::test
