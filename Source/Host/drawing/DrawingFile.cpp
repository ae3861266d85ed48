#include "Host/drawing/DrawingFile.h"

#include <simdjson.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "Host/drawing/DrawingReader.h"
#include "Host/drawing/DrawingWriter.h"
#include "Host/drawing/ItemSink.h"

namespace morvane::host {

namespace {

// The whole file, read straight into the parser's padded buffer when its size is known.
simdjson::padded_string FileText(const std::filesystem::path& file, const std::string& name) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(name.c_str(), "rb"),
                                                       &std::fclose);
    if (!in) {
        throw DrawingFileError(name + ": cannot be opened for reading");
    }
    std::error_code unknown;
    const std::uintmax_t reported = std::filesystem::file_size(file, unknown);
    simdjson::padded_string whole(unknown ? 0 : static_cast<std::size_t>(reported));
    const std::size_t head = std::fread(whole.data(), 1, whole.size(), in.get());
    // Whatever the reported size left out (a pipe reports none).
    std::string rest;
    char block[1 << 16];
    while (head == whole.size()) {
        const std::size_t read = std::fread(block, 1, sizeof block, in.get());
        rest.append(block, read);
        if (read < sizeof block) {
            break;
        }
    }
    if (std::ferror(in.get())) {
        throw DrawingFileError(name + ": cannot be read");
    }
    if (head == whole.size() && rest.empty()) {
        return whole;
    }
    return simdjson::padded_string(std::string(whole.data(), head) + rest);
}

// A file read window by window into one buffer.
class FileWindows {
  public:
    FileWindows(const std::string& name, std::size_t windowBytes)
        : m_name(name), m_in(std::fopen(name.c_str(), "rb"), &std::fclose), m_window(windowBytes) {
        if (!m_in) {
            throw DrawingFileError(name + ": cannot be opened for reading");
        }
    }

    // The next window; empty at the end of the file.
    std::string_view operator()() {
        const std::size_t read = std::fread(m_window.data(), 1, m_window.size(), m_in.get());
        if (std::ferror(m_in.get())) {
            throw DrawingFileError(m_name + ": cannot be read");
        }
        return {m_window.data(), read};
    }

  private:
    const std::string& m_name;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_in;
    std::vector<char> m_window;
};

}  // namespace

Drawing ParseDrawing(std::string_view text, const std::string& file, std::size_t windowBytes) {
    ItemSink items;
    std::size_t read = 0;
    auto next = [&] {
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
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        throw DrawingFileError(name + ": is a folder, not a drawing");
    }
    auto whole = [&] { return FileText(file, name); };
    // A pipe can be read only once.
    if (!std::filesystem::is_regular_file(file, ignored)) {
        return ReadDrawing(
            name, entries, 0, [] { return std::string_view(); }, whole);
    }
    FileWindows windows(name, kDrawingWindowBytes);
    return ReadDrawing(
        name, entries, kDrawingWindowBytes, [&windows] { return windows(); }, whole);
}

Drawing LoadDrawing(const std::filesystem::path& file) {
    ItemSink items;
    Drawing drawing = LoadDrawing(file, items);
    drawing.objects = items.Take();
    return drawing;
}

void SaveDrawing(const Drawing& drawing, const std::filesystem::path& file) {
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << DrawingText(drawing);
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
