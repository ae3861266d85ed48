#pragma once

#include <random>
#include <string>
#include <vector>

namespace morvane::test {

// Files of no format the programs read, each with what their refusal says it seems to be.
struct UnreadFile {
    std::string name;
    std::string bytes;
    std::string seems;
};

inline std::vector<UnreadFile> UnreadFiles() {
    // Bytes of no format, the same on every run; the first is none that a format opens with.
    std::mt19937 bytes(20270104);
    std::string noise(4096, '\0');
    for (char& c : noise) {
        c = static_cast<char>(bytes() & 0xff);
    }
    noise[0] = '\x9c';
    return {
        {"picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20), "a PNG image"},
        {"noise.bin", noise, "not a drawing"},
        {"notes.txt", "Wires to check on Monday:\n\"W1 and W2\n", "not a drawing"},
        {"plan.pdf", "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n1 0 obj\n", "a PDF document"},
        {"empty.json", "", "an empty file"},
        {"plan.dxf", "AutoCAD Binary DXF\r\n\x1a", "a binary DXF (save it as an ASCII DXF)"},
    };
}

}  // namespace morvane::test
