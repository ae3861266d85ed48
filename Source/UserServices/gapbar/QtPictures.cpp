/*
 * Converts platform pictures to Qt pixmaps, turning the mask colour into transparency, and pairs
 * two of them as a button icon.
 */
#include "gapbar/QtPictures.h"

#include <QImage>

namespace morvane {

QPixmap ToPixmap(const platform::Picture& picture) {
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
    const auto& pixels = picture.Pixels();
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            // Pixels are stored row by row: at width 16, pixel (3, 2) is entry 35.
            const std::uint32_t rgb = pixels[static_cast<std::size_t>(y * picture.Width() + x)];
            // The mask test uses the stored value, before full alpha is added.
            image.setPixel(x, y, rgb == picture.MaskColour() ? 0u : (0xFF000000u | rgb));
        }
    }
    return QPixmap::fromImage(image);
}

QIcon ToButtonIcon(const platform::Picture& enabled, const platform::Picture& disabled) {
    QIcon icon;
    icon.addPixmap(ToPixmap(enabled), QIcon::Normal);
    icon.addPixmap(ToPixmap(disabled), QIcon::Disabled);
    return icon;
}

}  // namespace morvane
