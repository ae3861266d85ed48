/*
 * Checks the pictures of the gap bar and their conversion to Qt images. Pixels in a picture's mask
 * colour must turn transparent, the disabled heal picture must keep the shape of the enabled one,
 * and the styles must all differ. The last test writes an enlarged sheet of all the pictures to
 * the test output folder for viewing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <memory>
#include <set>

#include "gapbar/QtPictures.h"
#include "resources/Pictures.h"

namespace morvane::test {
namespace {

// Marks the pixels that will be transparent, in the picture's own pixel order. Two pictures with
// equal masks have the same outline whatever their colours.
std::vector<bool> MaskOf(const platform::Picture& picture) {
    std::vector<bool> mask;
    for (std::uint32_t pixel : picture.Pixels()) {
        mask.push_back(pixel == picture.MaskColour());
    }
    return mask;
}

TEST(BarPictures, MaskColourBecomesTransparentAndEveryOtherColourStaysOpaque) {
    // One row of three pixels: the mask colour, an unrelated colour, and one that differs from the
    // mask by a single step of blue.
    const platform::Picture picture(1, 3, 1, {0xC0C0C0, 0x000080, 0xC0C0C1}, 0xC0C0C0);
    const QImage image = ToPixmap(picture).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(3, 1));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(1, 0), 0xFF000080u);
    EXPECT_EQ(image.pixel(2, 0), 0xFFC0C0C1u) << "only the mask colour itself is transparent";
}

TEST(BarPictures, ButtonIconShowsTheDisabledPictureOnlyWhileDisabled) {
    const auto enabled = EnabledButtons().Item(1);
    const auto disabled = DisabledButtons().Item(1);
    const QIcon icon = ToButtonIcon(*enabled, *disabled);
    // Asking for the picture's own size keeps QIcon from scaling, so the images can be compared
    // pixel by pixel.
    const QSize size(enabled->Width(), enabled->Height());
    EXPECT_EQ(icon.pixmap(size, QIcon::Normal).toImage(), ToPixmap(*enabled).toImage());
    EXPECT_EQ(icon.pixmap(size, QIcon::Disabled).toImage(), ToPixmap(*disabled).toImage());
}

// The heal button shows picture 1 of each list; the disabled one must be the same shape.
TEST(BarPictures, DisabledHealPictureIsTheHealPictureGreyed) {
    const auto heal = EnabledButtons().Item(1);
    const auto greyed = DisabledButtons().Item(1);
    EXPECT_EQ(MaskOf(*greyed), MaskOf(*heal));
    EXPECT_NE(greyed->Pixels(), heal->Pixels());
}

TEST(BarPictures, StylesAreSevenDistinctMaskedPicturesOfSixteenPixels) {
    const ImageList styles = Styles();
    ASSERT_EQ(styles.Count(), 7);
    std::set<std::vector<std::uint32_t>> seen;
    // Picture numbers start at 1, so the count itself is a valid number.
    for (std::int32_t number = 1; number <= styles.Count(); ++number) {
        SCOPED_TRACE(number);
        const auto picture = styles.Item(number);
        EXPECT_EQ(picture->Number(), number);
        EXPECT_EQ(picture->Width(), 16);
        EXPECT_EQ(picture->Height(), 16);
        EXPECT_EQ(picture->MaskColour(), 0xC0C0C0u);
        const auto mask = MaskOf(*picture);
        // Both kinds of pixel must occur: a picture that is all mask would be invisible, and one
        // without any would show as a solid square.
        EXPECT_NE(std::count(mask.begin(), mask.end(), true), 0);
        EXPECT_NE(std::count(mask.begin(), mask.end(), false), 0);
        // The insert fails when the same pixels are already in the set.
        EXPECT_TRUE(seen.insert(picture->Pixels()).second) << "same as an earlier style";
    }
}

// Every picture of the bar, eight times enlarged on white, for a person to look at.
TEST(BarPictures, PictureSheetIsWrittenForALook) {
    std::vector<platform::Ref<platform::Picture>> pictures;
    for (const ImageList& list : {EnabledButtons(), DisabledButtons(), Styles()}) {
        for (std::int32_t number = 1; number <= list.Count(); ++number) {
            pictures.push_back(list.Item(number));
        }
    }
    constexpr int kScale = 8;
    // Each picture gets a cell of 168 pixels. A style 16 pixels wide fills 128 of them, and the
    // rest separates it from its neighbour. The sheet is one margin wider than its cells because
    // drawing starts 8 pixels in.
    constexpr int kCell = 21 * kScale;
    QImage sheet(kCell * static_cast<int>(pictures.size()) + kScale, kCell, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QPixmap pixmap = ToPixmap(*pictures[i]);
        const QRect at(static_cast<int>(i) * kCell + kScale, kScale, pixmap.width() * kScale,
                       pixmap.height() * kScale);
        // A light grey ground behind each picture shows where it is transparent against the white
        // sheet.
        painter.fillRect(at, QColor(0xE8, 0xE8, 0xE8));
        painter.drawPixmap(at, pixmap);
    }
    // Painting has to be finished before the image is saved.
    painter.end();
    EXPECT_TRUE(sheet.save(QDir(MORVANE_TEST_OUTPUT_DIR).filePath("gapbar-pictures.png")));
}

}  // namespace
}  // namespace morvane::test
