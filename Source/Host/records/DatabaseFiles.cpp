/*
 * Finds out which files on disk belong to a gap database, so that outputs can be kept off them.
 * SqliteFileOf reduces a name or file: URI to the path SQLite would open, with ReadUri and
 * DecodedUntil taking the URI apart. An empty path means that nothing is kept, and both
 * KeepsNothing and DatabaseFiles build on that answer after setting PostgreSQL aside.
 */
#include "Host/records/DatabaseFiles.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace morvane::host {

namespace {

constexpr std::string_view kScheme = "file:";
constexpr std::string_view kMemory = ":memory:";
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Reads `text` up to one of `stops` with its %HH escapes decoded, as SQLite does: an escaped
// NUL ends the text there, though the reading goes on to the stop. Leaves `text` at the stop.
std::string DecodedUntil(std::string_view& text, std::string_view stops) {
    std::string decoded;
    bool ended = false;
    std::size_t i = 0;
    // Stops are looked for in the raw text, so an escaped one is part of the result:
    // "a%3Fb?mode=ro" read up to "?" gives "a?b" and leaves "?mode=ro".
    for (; i < text.size() && stops.find(text[i]) == std::string_view::npos; ++i) {
        char c = text[i];
        // A percent sign without two hex digits after it is kept as it stands.
        if (c == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
            HexDigitValue(text[i + 2]) >= 0) {
            c = static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        }
        ended = ended || c == '\0';
        if (!ended) {
            decoded += c;
        }
    }
    text.remove_prefix(i);
    return decoded;
}

struct UriParts {
    std::string path;
    std::optional<std::string> mode;
    std::optional<std::string> vfs;
};

UriParts ReadUri(std::string_view rest) {
    UriParts parts;
    // file://AUTHORITY/PATH; SQLite opens no authority but "localhost".
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        // "//localhost/tmp/a" becomes "/tmp/a". Without a further slash find gives npos, and the
        // cap at size() leaves an empty path.
        rest.remove_prefix(std::min(rest.find('/'), rest.size()));
    }
    parts.path = DecodedUntil(rest, "?#");
    if (rest.starts_with('?')) {
        rest.remove_prefix(1);
        // Each round takes one key with its value and the "&" behind it. A key without "=" has an
        // empty value, a value may itself contain "=", and of a repeated key the last one counts.
        while (!rest.empty() && !rest.starts_with('#')) {
            const std::string key = DecodedUntil(rest, "=&#");
            std::string value;
            if (rest.starts_with('=')) {
                rest.remove_prefix(1);
                value = DecodedUntil(rest, "&#");
            }
            if (key == "mode") {
                parts.mode = value;
            } else if (key == "vfs") {
                parts.vfs = value;
            }
            if (rest.starts_with('&')) {
                rest.remove_prefix(1);
            }
        }
    }
    return parts;
}

}  // namespace

std::string SqliteFileOf(std::string_view url) {
    // SQLite reads "file:" in these letters only, and "FILE:x" as a plain name.
    if (!url.starts_with(kScheme)) {
        return url == kMemory ? std::string() : std::string(url);
    }
    const UriParts parts = ReadUri(url.substr(kScheme.size()));
    if (parts.path == kMemory || parts.mode == "memory" || parts.vfs == "memdb") {
        return {};
    }
    return parts.path;
}

std::string KeepsNothing(const DatabaseUrl& url) {
    if (url.IsPostgres() || !SqliteFileOf(url.Text()).empty()) {
        return {};
    }
    return "\"" + url.Name() +
           "\" is a database that keeps nothing (in memory or temporary): name a file";
}

std::vector<NamedFile> DatabaseFiles(const DatabaseUrl& url) {
    if (url.IsPostgres()) {
        return {};
    }
    const std::string file = SqliteFileOf(url.Text());
    if (file.empty()) {
        return {};
    }
    std::vector<std::string> names{file};
    std::error_code error;
    const std::filesystem::path named = std::filesystem::absolute(file).lexically_normal();
    // The weak form also resolves a path whose last parts do not exist yet. If it fails, only the
    // names beside the given path are listed.
    const std::filesystem::path target = std::filesystem::weakly_canonical(named, error);
    if (!error && target != named) {
        names.push_back(target.string());
    }
    // A plain file yields four entries: itself and three companions. One reached through a link
    // yields seven, with the companions beside the target added.
    std::vector<NamedFile> files{{"the gap database", file}};
    for (const std::string& name : names) {
        for (const char* companion : kCompanions) {
            files.push_back(
                {"the gap database's " + std::string(companion) + " file", name + companion});
        }
    }
    return files;
}

}  // namespace morvane::host
