/*
 * Looks up the library's embedded strings, bitmaps and version block by type, name and language,
 * and checks the bytes found. Bitmaps are decoded by a separate reader and compared with the
 * pictures the library builds, so the encoder is not checked against itself. The image lists go
 * through the encoder too, since it refuses colours outside its palette.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "DibReader.h"
#include "library/Bitmaps.h"
#include "library/Resources.h"
#include "library/VersionBlock.h"
#include "platform/AutomationError.h"
#include "resources/Pictures.h"
#include "resources/StringTable.h"

namespace morvane::test {
namespace {

// Copies the bytes into a string, so that the result does not depend on the resource's storage.
std::string Text(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(StringTable, HasNothingOutside101To110) {
    // These are the ids just outside either end of the range. The lookup returns nothing, while
    // loading by id raises error 326.
    for (std::int32_t id : {100, 111}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(FindResource(ResourceType::String, "#" + std::to_string(id), 0));
        try {
            LoadResString(id);
            ADD_FAILURE() << "string " << id << " loaded";
        } catch (const platform::AutomationError& error) {
            EXPECT_EQ(error.Number(), 326);
        }
    }
}

struct BitmapRow {
    const char* name;
    std::int32_t width;
    std::int32_t height;
};

// Four bits per pixel give the 16 palette entries; a header of 40 bytes with compression 0 is the
// plain uncompressed form.
TEST(Bitmaps, AreSixteenColourBitmapsOfTheirSizes) {
    for (const BitmapRow& row : {BitmapRow{"#30000", 16, 15}, BitmapRow{"#30001", 16, 15},
                                 BitmapRow{"QELVORN417.GAPPING", 16, 16}}) {
        SCOPED_TRACE(row.name);
        const auto bytes = FindResource(ResourceType::Bitmap, row.name, kResourceLanguage);
        ASSERT_TRUE(bytes);
        const Dib dib = ReadDib(*bytes);
        EXPECT_EQ(dib.headerSize, 40u);
        EXPECT_EQ(dib.width, row.width);
        EXPECT_EQ(dib.height, row.height);
        EXPECT_EQ(dib.planes, 1);
        EXPECT_EQ(dib.bitCount, 4);
        EXPECT_EQ(dib.compression, 0u);
        EXPECT_EQ(dib.coloursUsed, 16u);
    }
}

TEST(Bitmaps, HoldTheirPicturesPixelForPixel) {
    const std::pair<const char*, platform::Ref<platform::Picture>> rows[] = {
        {"#30000", GappingBitmap()},
        {"#30001", GapBarBitmap()},
        {"QELVORN417.GAPPING", CommandBitmap()},
    };
    for (const auto& [name, picture] : rows) {
        SCOPED_TRACE(name);
        const Dib dib = ReadDib(*FindResource(ResourceType::Bitmap, name, kResourceLanguage));
        EXPECT_EQ(dib.pixels, picture->Pixels());
    }
}

TEST(Bitmaps, AreFoundByNameInAnyCaseAndByNumberInAnyWritingButOnlyInTheirLanguage) {
    EXPECT_TRUE(FindResource(ResourceType::Bitmap, "qelvorn417.gapping", kResourceLanguage));
    // The number counts, not its spelling: "#030000" finds the same bitmap as "#30000". Language 0
    // finds it as well, but 1031, a specific other language, does not.
    EXPECT_TRUE(FindResource(ResourceType::Bitmap, "#030000", 0));
    EXPECT_FALSE(FindResource(ResourceType::Bitmap, "#30000", 1031));
    EXPECT_FALSE(FindResource(ResourceType::Bitmap, "#30002", kResourceLanguage));
    // Type is part of the key, so a bitmap's number finds no string.
    EXPECT_FALSE(FindResource(ResourceType::String, "#30000", kResourceLanguage));
    // A hash sign without digits is not a number and must simply find nothing.
    EXPECT_FALSE(FindResource(ResourceType::Bitmap, "#", kResourceLanguage));
}

// The controls' image lists are made of the same 16 colours; the writer refuses others.
TEST(ImageLists, AreOfTheirSizesAndInTheSixteenColours) {
    struct ListRow {
        const char* name;
        ImageList list;
        std::int32_t count;
        std::int32_t size;
    };
    const ListRow rows[] = {{"imlEnabledButtons", EnabledButtons(), 2, 19},
                            {"imlDisabledButtons", DisabledButtons(), 1, 19},
                            {"imlStyles", Styles(), 7, 16}};
    for (const ListRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Asserted, because the loop below would otherwise ask for items the list may not have.
        ASSERT_EQ(row.list.Count(), row.count);
        // Items are numbered from 1, so the last one is the count itself.
        for (std::int32_t i = 1; i <= row.count; ++i) {
            const auto picture = row.list.Item(i);
            EXPECT_EQ(picture->Width(), row.size);
            EXPECT_EQ(picture->Height(), row.size);
            EXPECT_EQ(picture->MaskColour(), 0xC0C0C0u);
            EXPECT_NO_THROW(EncodeBitmap(*picture));
        }
    }
}

TEST(Bitmaps, WriterRefusesAColourOutsideThePalette) {
    // Two pixels side by side; the second, 0x123456, is the one the writer has no palette entry
    // for.
    const platform::Picture picture(1, 2, 1, {0x000000, 0x123456}, 0xC0C0C0);
    EXPECT_THROW(EncodeBitmap(picture), std::invalid_argument);
}

TEST(VersionBlock, MarksTheFileSelfRegisteringInLanguage1033) {
    EXPECT_TRUE(LibraryVersion().SelfRegistering());
    const auto bytes = FindResource(ResourceType::Version, "#1", kResourceLanguage);
    ASSERT_TRUE(bytes);
    const auto block = nlohmann::json::parse(Text(*bytes));
    EXPECT_EQ(block["language"], 1033);
    EXPECT_EQ(block["fileVersion"], nlohmann::json::array({1, 0, 0, 0}));
    // The block is const, and indexing a const JSON object by an absent key is undefined, so the
    // key's presence is asserted first.
    ASSERT_TRUE(block["strings"].contains("OLESelfRegister"));
    EXPECT_EQ(block["strings"]["OLESelfRegister"], "");
    EXPECT_EQ(block["strings"]["ProductName"], "Morvane");
}

}  // namespace
}  // namespace morvane::test
