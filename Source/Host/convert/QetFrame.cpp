/*
 * Lays out a folio's frame as a flat list of annotations, in scene units with y down. The column
 * strip takes the first 20 units at the top and the row strip the first 20 at the left, so the
 * grid starts at (20, 20), and the title block hangs below the grid. Sizes come from the folio's
 * attributes, with defaults for missing ones. The border goes in first, then the header cells,
 * then the title block, whose three boxes precede their texts.
 */
#include "Host/convert/QetFrame.h"

#include <string>

#include "Host/convert/QetElementGraphics.h"
#include "Host/convert/QetPlacement.h"

namespace morvane::host {

namespace {

constexpr double kHeaderSize = 20.0;
constexpr double kTitleBlockHeight = 50.0;
// The sizes named Points are font sizes; QetLetterHeight turns one into a height that can be added
// to scene coordinates.
constexpr double kHeaderPoints = 7.0;
constexpr double kFieldPoints = 8.0;
constexpr double kTitlePoints = 12.0;
constexpr double kMargin = 3.0;
constexpr const char* kLayer = "frame";

// The corners run round from the one with the smallest x and y, and the first is not repeated at
// the end.
Annotation Rectangle(double x, double y, double width, double height) {
    Annotation box;
    box.kind = AnnotationKind::Polygon;
    box.points = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    box.layer = kLayer;
    return box;
}

// The horizontal alignment is set afterwards because the QetSceneText call passes only the
// vertical one.
Annotation Label(const std::string& text, Point at, double points, HorizontalAlign align,
                 VerticalAlign valign) {
    Annotation label = QetSceneText(text, at, points, 0.0, valign);
    label.align = align;
    label.layer = kLayer;
    return label;
}

// "%id/%total" with the folio's number and the project's count of folios.
std::string FolioLabel(std::string label, int number, int total) {
    for (const auto& [key, value] : {std::pair<std::string, int>{"%id", number},
                                     std::pair<std::string, int>{"%total", total}}) {
        // Searching from the start each time still ends, since the digits put in can never form
        // another key. With folio 3 of 12, "%id/%total" becomes "3/%total" and then "3/12".
        for (auto at = label.find(key); at != std::string::npos; at = label.find(key)) {
            label.replace(at, key.size(), std::to_string(value));
        }
    }
    return label;
}

// "20240105" as 2024-01-05; anything else as it is.
std::string DateOf(const std::string& date) {
    // Only the form is tested, eight digits; an empty date comes back empty and so drops out of
    // the title block.
    if (date.size() == 8 && date.find_first_not_of("0123456789") == std::string::npos) {
        return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
    }
    return date;
}

}  // namespace

// `number` is 1-based; Folio raises ConvertError for one out of range before anything is laid out.
std::vector<Annotation> QetFolioFrame(const QetProject& project, int number) {
    const XmlNode& folio = project.Folio(number);
    // With the defaults the width is 20 + 17 * 60 = 1040 and the height 20 + 8 * 80 = 660.
    const int columns = static_cast<int>(QetNumber(folio, "cols", 17));
    const int rows = static_cast<int>(QetNumber(folio, "rows", 8));
    const double columnSize = QetNumber(folio, "colsize", 60);
    const double rowSize = QetNumber(folio, "rowsize", 80);
    const double width = kHeaderSize + columns * columnSize;
    const double height = kHeaderSize + rows * rowSize;

    std::vector<Annotation> frame{
        Rectangle(0, 0, width, height),
        Rectangle(kHeaderSize, kHeaderSize, width - kHeaderSize, height - kHeaderSize)};
    // Only the exact text "false" hides the headers, and their strip keeps its room, so the grid
    // does not shift.
    if (folio.AttributeOr("displaycols", "true") != "false") {
        for (int column = 0; column < columns; ++column) {
            const double x = kHeaderSize + column * columnSize;
            frame.push_back(Rectangle(x, 0, columnSize, kHeaderSize));
            frame.push_back(Label(std::to_string(column + 1), {x + columnSize / 2, kHeaderSize / 2},
                                  kHeaderPoints, HorizontalAlign::Centre, VerticalAlign::Centre));
        }
    }
    if (folio.AttributeOr("displayrows", "true") != "false") {
        // Rows are lettered by counting on from 'A', so the loop ends at 'Z' after 26 rows.
        for (int row = 0; row < rows && row < 26; ++row) {
            const double y = kHeaderSize + row * rowSize;
            frame.push_back(Rectangle(0, y, kHeaderSize, rowSize));
            frame.push_back(Label(std::string(1, static_cast<char>('A' + row)),
                                  {kHeaderSize / 2, y + rowSize / 2}, kHeaderPoints,
                                  HorizontalAlign::Centre, VerticalAlign::Centre));
        }
    }

    // The title block: the folio's fields on the left, its title in the middle, its number
    // and file on the right, the project's properties beneath the fields.
    const double top = height;
    const double third = width / 3;
    frame.push_back(Rectangle(0, top, third, kTitleBlockHeight));
    frame.push_back(Rectangle(third, top, third, kTitleBlockHeight));
    frame.push_back(Rectangle(2 * third, top, third, kTitleBlockHeight));
    // Older files write "null" for a field never filled.
    const auto field = [&](const std::string& name, const std::string& value) {
        return value.empty() || value == "null" ? std::string() : name + ": " + value;
    };
    std::vector<std::string> left{field("Project", project.Title()),
                                  field("Author", folio.AttributeOr("author", "")),
                                  field("Date", DateOf(folio.AttributeOr("date", ""))),
                                  field("Revision", folio.AttributeOr("indexrev", "")),
                                  field("Plant", folio.AttributeOr("plant", "")),
                                  field("Location", folio.AttributeOr("locmach", ""))};
    // The map yields the properties sorted by name, so their order in the file does not matter
    // here.
    for (const auto& [name, value] : project.Properties()) {
        if (!name.starts_with("saved")) {
            left.push_back(field(name, value));
        }
    }
    double y = top + kMargin;
    for (const std::string& line : left) {
        // A line that would reach the bottom of the block is dropped and y stays put, so the lines
        // after it, being as high, are dropped too.
        if (!line.empty() && y + QetLetterHeight(kFieldPoints) < top + kTitleBlockHeight) {
            frame.push_back(
                Label(line, {kMargin, y}, kFieldPoints, HorizontalAlign::Left, VerticalAlign::Top));
            y += QetLetterHeight(kFieldPoints) * 1.6;
        }
    }
    // Half the width is also the centre of the middle box.
    frame.push_back(Label(folio.AttributeOr("title", ""), {width / 2, top + kTitleBlockHeight / 2},
                          kTitlePoints, HorizontalAlign::Centre, VerticalAlign::Centre));
    const int total = static_cast<int>(project.Folios().size());
    frame.push_back(
        Label("Folio " + FolioLabel(folio.AttributeOr("folio", "%id/%total"), number, total),
              {2 * third + kMargin, top + kMargin}, kFieldPoints, HorizontalAlign::Left,
              VerticalAlign::Top));
    const std::string file = folio.AttributeOr("filename", "");
    if (!file.empty()) {
        // Half the block's height down, this stays clear of the folio's number at the top of the
        // same box.
        frame.push_back(Label("File: " + file, {2 * third + kMargin, top + kTitleBlockHeight / 2},
                              kFieldPoints, HorizontalAlign::Left, VerticalAlign::Top));
    }
    for (Annotation& part : frame) {
        part.layer = kLayer;
    }
    return frame;
}

}  // namespace morvane::host
