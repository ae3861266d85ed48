/*
 * Tells from a file's first bytes, and after them from its extension, which reader should get it,
 * and refuses one that holds no drawing. The tests in SniffFormat run in order and the first match
 * decides, so moving one can change the answer for a file that fits several. DrawingFormatOf runs
 * them on the head of a file and turns a NotADrawing answer into a ConvertError. Errors of
 * InputFile are raised again as the same type, so a caller has one exception to catch.
 */
#include "Host/convert/FileFormat.h"

#include <cctype>

#include "Host/convert/ConvertError.h"
#include "Host/convert/TextEncoding.h"
#include "Host/drawing/InputFile.h"

namespace morvane::host {

namespace {

std::string_view Trimmed(std::string_view text) {
    // The cast matters: std::isspace is undefined for a negative char, which is what bytes above
    // 127 are where char is signed.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// An ASCII DXF opens with the group 0 SECTION, or with a 999 comment.
bool LooksLikeDxf(std::string_view head) {
    const auto end = head.find('\n');
    if (end == std::string_view::npos) {
        return false;
    }
    // Trimming takes off padding and a carriage return, so a first line of "  0\r" still reads as
    // 0.
    const std::string_view code = Trimmed(head.substr(0, end));
    const std::string_view rest = head.substr(end + 1);
    const std::string_view value = Trimmed(rest.substr(0, rest.find('\n')));
    return (code == "0" && value == "SECTION") || code == "999";
}

}  // namespace

Sniffed SniffFormat(std::string_view head, const std::filesystem::path& file) {
    const std::string_view text = Trimmed(head);
    const std::string extension = AsciiLower(file.extension().string());
    if (text.empty()) {
        return {FileFormat::NotADrawing, "an empty file"};
    }
    if (head.starts_with("\x89PNG")) {
        return {FileFormat::NotADrawing, "a PNG image"};
    }
    if (head.starts_with("%PDF")) {
        return {FileFormat::NotADrawing, "a PDF document"};
    }
    // Has to stand before the extension test below, which would hand a binary file named .dxf to
    // the ASCII reader.
    if (head.starts_with("AutoCAD Binary DXF")) {
        return {FileFormat::NotADrawing, "a binary DXF (save it as an ASCII DXF)"};
    }
    // A .qet that is not a project is the project reader's to refuse, saying why.
    if (extension == ".qet" ||
        (text.front() == '<' && head.find("<project") != std::string_view::npos)) {
        return {FileFormat::Qet, {}};
    }
    if (text.front() == '<') {
        return {FileFormat::NotADrawing,
                extension == ".svg" || head.find("<svg") != std::string_view::npos
                    ? "an SVG picture"
                    : "an XML file"};
    }
    if (text.front() == '{') {
        return {FileFormat::Drawing, {}};
    }
    if (text.starts_with("(kicad_sch")) {
        return {FileFormat::Kicad, {}};
    }
    if (LooksLikeDxf(head) || extension == ".dxf") {
        return {FileFormat::Dxf, {}};
    }
    // Reached when the text opens as something else; the schematic reader then refuses it and says
    // what it found.
    if (extension == ".kicad_sch") {
        return {FileFormat::Kicad, {}};
    }
    return {FileFormat::NotADrawing, "not a drawing"};
}

FileFormat DrawingFormatOf(const std::filesystem::path& file) {
    const Sniffed sniffed = SniffFormat(ReadHead(file), file);
    if (sniffed.format == FileFormat::NotADrawing) {
        // Reads, for instance, "a.png: a PNG image; expected ...".
        throw ConvertError(file.string() + ": " + sniffed.seems + "; " + kExpectedDrawing);
    }
    return sniffed.format;
}

std::string ReadHead(const std::filesystem::path& file) {
    try {
        return InputFile(file, "a drawing").Head();
    } catch (const InputFileError& error) {
        throw ConvertError(error.what());
    }
}

std::string ReadWhole(const std::filesystem::path& file) {
    try {
        return InputFile(file, "a drawing").Text();
    } catch (const InputFileError& error) {
        throw ConvertError(error.what());
    }
}

}  // namespace morvane::host
