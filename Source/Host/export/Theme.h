#pragma once

#include <QColor>
#include <optional>
#include <string>
#include <string_view>

#include "Host/drawing/Annotation.h"

namespace morvane::host {

// The colours a drawing is painted in. An annotation's own colour wins, except in a
// monochrome theme, where everything is drawn in the foreground colour.
struct Theme {
    QColor background;
    QColor connector;
    QColor line;
    QColor other;
    QColor label;
    // Annotations without a colour of their own or of their layer.
    QColor annotation;
    // What "background" fills are filled with: the bodies of symbols.
    QColor body;
    bool monochrome = false;

    // The colour an annotation is drawn in.
    QColor Of(const Annotation& annotation) const;
    // What a filled shape is filled with.
    QColor FillOf(const Annotation& annotation) const;
};

// "screen" (the editor's own), "kicad" (close to KiCad's schematic colours) or "print"
// (black on white); none for another name.
std::optional<Theme> ThemeNamed(std::string_view name);
const Theme& ScreenTheme();

}  // namespace morvane::host
