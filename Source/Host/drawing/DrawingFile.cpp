/*
 * Loads drawings from disk or from text in memory, and saves them. Both loading paths give
 * ReadDrawing two sources of the same text: a callback for the next window, and one for the whole
 * text, used when windowed reading is off or gives up. Objects go to a sink as they are read and,
 * unless the caller brought its own, are moved into the drawing at the end.
 */
#include "Host/drawing/DrawingFile.h"

#include <simdjson.h>

#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "Host/drawing/DrawingReader.h"
#include "Host/drawing/DrawingWriter.h"
#include "Host/drawing/InputFile.h"
#include "Host/drawing/ItemSink.h"

namespace morvane::host {

namespace {

// The whole file, read straight into the parser's padded buffer.
simdjson::padded_string FileText(const InputFile& input) {
    simdjson::padded_string whole(input.Size());
    const std::size_t read = input.ReadAt(0, whole.data(), whole.size());
    char block[1 << 16];
    // The extra read at the old end catches growth: if Size() said 100 and offset 100 still yields
    // bytes, the buffer is incomplete.
    if (read == whole.size() && input.ReadAt(read, block, sizeof block) == 0) {
        return whole;
    }
    // It changed while it was read: whatever it holds now.
    const std::string text = input.Text();
    return simdjson::padded_string(text);
}

// A file read window by window into one buffer.
class FileWindows {
  public:
    FileWindows(const InputFile& input, std::size_t windowBytes)
        : m_input(input), m_window(windowBytes) {}

    // The next window; empty at the end of the file.
    std::string_view operator()() {
        const std::size_t read = m_input.ReadAt(m_read, m_window.data(), m_window.size());
        m_read += read;
        // The view points into m_window, so the next call overwrites it.
        return {m_window.data(), read};
    }

  private:
    const InputFile& m_input;
    std::uint64_t m_read = 0;
    std::vector<char> m_window;
};

}  // namespace

Drawing ParseDrawing(std::string_view text, const std::string& file, std::size_t windowBytes) {
    ItemSink items;
    std::size_t read = 0;
    auto next = [&] {
        // Ten bytes in windows of four give 4, 4, 2, then an empty view: substr accepts an offset
        // equal to the size.
        const std::string_view window = text.substr(read, windowBytes);
        read += window.size();
        return window;
    };
    Drawing drawing =
        ReadDrawing(file, items, windowBytes, next, [&] { return simdjson::padded_string(text); });
    drawing.objects = items.Take();
    return drawing;
}

Drawing LoadDrawing(const std::filesystem::path& file, DrawingSink& entries) {
    const std::string name = file.string();
    try {
        const InputFile input(file, "a drawing");
        // Refers to `input`, so it must be declared after it.
        FileWindows windows(input, kDrawingWindowBytes);
        return ReadDrawing(
            name, entries, kDrawingWindowBytes, [&windows] { return windows(); },
            [&input] { return FileText(input); });
    } catch (const InputFileError& error) {
        // Callers then have one error type to catch; a DrawingFileError from ReadDrawing passes
        // through unchanged.
        throw DrawingFileError(error.what());
    }
}

Drawing LoadDrawing(const std::filesystem::path& file) {
    ItemSink items;
    Drawing drawing = LoadDrawing(file, items);
    drawing.objects = items.Take();
    return drawing;
}

void SaveDrawing(const Drawing& drawing, const std::filesystem::path& file) {
    std::filesystem::path partial = file;
    // Appends to the name, as in "a.json.partial", so the rename stays within one directory.
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << DrawingText(drawing);
        // Closing flushes the last bytes, so the check below also sees a failure there.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw DrawingFileError(file.string() + ": cannot be written");
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        throw DrawingFileError(file.string() + ": cannot be replaced: " + error.message());
    }
}

}  // namespace morvane::host
