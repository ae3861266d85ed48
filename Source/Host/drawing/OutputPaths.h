#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace morvane::host {

// A file the program reads or writes, and how its messages call it ("the drawing",
// "--trace").
struct NamedFile {
    std::string role;
    std::string path;
};

// An output that would destroy an input or another output, or that has nowhere to go.
class OutputPathError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Refuses, before anything is written, an output that is the same file as an input or
// as another output (the same file however it is named: through a link, a relative
// path or another spelling), that is a folder, or whose folder is missing. The
// output "-" is standard output and no file.
void CheckOutputs(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);

}  // namespace morvane::host
