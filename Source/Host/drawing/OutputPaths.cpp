#include "Host/drawing/OutputPaths.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <unordered_map>

namespace morvane::host {

namespace {

constexpr const char* kStandardOutput = "-";

// What two names of one file have alike: its device and inode when it is there, else the
// whole path it would be made at.
std::string FileKey(const std::string& name) {
    struct stat file {};
    if (::stat(name.c_str(), &file) == 0) {
        return "inode " + std::to_string(file.st_dev) + ":" + std::to_string(file.st_ino);
    }
    std::error_code ignored;
    return "path " +
           std::filesystem::weakly_canonical(std::filesystem::absolute(name), ignored).string();
}

bool SameFile(const std::string& l, const std::string& r) {
    struct stat left {};
    struct stat right {};
    if (::stat(l.c_str(), &left) == 0 && ::stat(r.c_str(), &right) == 0) {
        return left.st_dev == right.st_dev && left.st_ino == right.st_ino;
    }
    // A file not made yet is the same as another only by its name.
    std::error_code ignored;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(l), ignored) ==
           std::filesystem::weakly_canonical(std::filesystem::absolute(r), ignored);
}

void CheckPlace(const NamedFile& output) {
    const std::filesystem::path path(output.path);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw OutputPathError(output.role + " " + output.path + ": is a folder");
    }
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, error)) {
        throw OutputPathError(output.role + " " + output.path + ": the folder " + folder.string() +
                              " does not exist");
    }
}

}  // namespace

void CheckOutputs(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs) {
    // The outputs before, by what names their files: a project's thousands of folios are
    // each looked up once, not against every other.
    std::unordered_map<std::string, const NamedFile*> earlier;
    for (auto output = outputs.begin(); output != outputs.end(); ++output) {
        if (output->path == kStandardOutput) {
            continue;
        }
        for (const NamedFile& input : inputs) {
            if (SameFile(output->path, input.path)) {
                throw OutputPathError(output->role + " " + output->path + " is " + input.role +
                                      " " + input.path + ": an output may not overwrite an input");
            }
        }
        const auto [other, first] = earlier.emplace(FileKey(output->path), &*output);
        if (!first) {
            throw OutputPathError(output->role + " " + output->path + " is " + other->second->role +
                                  " " + other->second->path + ": two outputs may not share a file");
        }
        CheckPlace(*output);
    }
}

}  // namespace morvane::host
