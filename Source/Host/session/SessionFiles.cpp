/*
 * Gathers the files a play reads as labelled paths, and answers questions about its database by
 * first turning the URL text into a DatabaseUrl.
 */
#include "Host/session/SessionFiles.h"

#include "Host/records/DatabaseFiles.h"

namespace morvane::host {

std::vector<NamedFile> DatabaseFilesOf(const std::string& url) {
    return DatabaseFiles(DatabaseUrl(url));
}

std::string DatabaseKeepsNothing(const std::string& url) {
    return KeepsNothing(DatabaseUrl(url));
}

std::vector<NamedFile> SessionInputFiles(const SessionInputs& inputs) {
    std::vector<NamedFile> files{{"the drawing", inputs.drawing},
                                 {"the session script", inputs.script}};
    const std::vector<NamedFile> database = DatabaseFilesOf(inputs.database);
    files.insert(files.end(), database.begin(), database.end());
    // An optional input that was not given adds no entry, so no caller meets an empty path
    // standing for an absent file.
    if (inputs.library) {
        files.push_back({"the library", *inputs.library});
    }
    if (inputs.registry) {
        files.push_back({"the registry store", *inputs.registry});
    }
    return files;
}

}  // namespace morvane::host
