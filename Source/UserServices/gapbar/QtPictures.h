#pragma once

#include <QIcon>
#include <QPixmap>

#include "platform/Picture.h"

namespace morvane {

// A picture as Qt draws it: pixels of the picture's mask colour become transparent,
// every other pixel is opaque.
QPixmap ToPixmap(const platform::Picture& picture);

// A button's icon: `enabled` normally, `disabled` while the button is disabled.
QIcon ToButtonIcon(const platform::Picture& enabled, const platform::Picture& disabled);

}  // namespace morvane
