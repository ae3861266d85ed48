// morvane-resources: writes the library's bitmaps and string table as files into the folder
// named on the command line, for hosts that read them from disk: each bitmap as a .bmp
// file (file header and the embedded device-independent bitmap), and strings.txt with
// one "id<TAB>text" line a string.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <stdexcept>
#include <string>

#include "library/Bitmaps.h"
#include "library/Resources.h"
#include "resources/StringTable.h"

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;

void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

std::span<const std::uint8_t> Resource(morvane::ResourceType type, const std::string& name) {
    const auto found = morvane::FindResource(type, name, morvane::kResourceLanguage);
    if (!found) {
        throw std::runtime_error("the library has no resource " + name);
    }
    return *found;
}

void WriteBitmap(const std::filesystem::path& file, const std::string& name) {
    const std::span<const std::uint8_t> dib = Resource(morvane::ResourceType::Bitmap, name);
    // The pixels follow the info header and the 16-entry palette.
    const std::uint32_t infoSize = dib[0] | (dib[1] << 8) | (dib[2] << 16) | (dib[3] << 24);
    constexpr std::uint32_t kPaletteSize = 16 * 4;
    std::ofstream out(file, std::ios::binary);
    out.put('B');
    out.put('M');
    Put(out, kFileHeaderSize + static_cast<std::uint32_t>(dib.size()), 4);
    Put(out, 0, 4);
    Put(out, kFileHeaderSize + infoSize + kPaletteSize, 4);
    out.write(reinterpret_cast<const char*>(dib.data()), static_cast<std::streamsize>(dib.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void WriteStrings(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    for (auto id = static_cast<std::int32_t>(morvane::StringId::Caption);
         id <= static_cast<std::int32_t>(morvane::StringId::CompleteManualGap); ++id) {
        out << id << '\t' << morvane::LoadResString(id) << '\n';
    }
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: morvane-resources FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        WriteBitmap(folder / "Gapping.bmp", "#" + std::to_string(morvane::kGappingBitmapId));
        WriteBitmap(folder / "GapBar.bmp", "#" + std::to_string(morvane::kGapBarBitmapId));
        WriteBitmap(folder / (std::string(morvane::kCommandBitmapName) + ".bmp"),
                    morvane::kCommandBitmapName);
        WriteStrings(folder / "strings.txt");
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "morvane-resources: " << error.what() << "\n";
        return 1;
    }
}
