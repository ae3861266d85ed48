/*
 * Names, lists and writes the folios of a QElectroTech project as separate drawing files.
 * WriteAllFolios works in two passes: it first settles every output path and checks the folder,
 * existing files and the import budget, then converts and saves folio by folio. Anything refused
 * in the first pass therefore leaves the folder untouched.
 */
#include "Host/cli/FolioFiles.h"

#include <cctype>
#include <cstdio>
#include <ostream>

#include "Host/convert/ConvertError.h"
#include "Host/convert/ImportBudget.h"
#include "Host/convert/QetFolio.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/OutputPaths.h"
#include "Host/session/FittingGap.h"

namespace morvane::host {

namespace {

// Letters of other scripts are kept whole: a byte of a UTF-8 sequence is never a
// separator.
bool Kept(char c) {
    // The cast comes first because std::isalnum is undefined for negative values, which a plain
    // char may hold for bytes from 0x80 up.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || std::isalnum(byte) != 0 || c == '-' || c == '_' || c == '.';
}

// As a single folio converted says them.
void PrintNotes(const std::string& file, const QetFolioDrawing& folio, bool quiet,
                std::ostream& err) {
    // Quiet drops only the list of what was left out; the notes are printed regardless.
    for (const std::string& part : quiet ? std::vector<std::string>{} : folio.leftOut) {
        err << "morvane-host: " << file << ": left out: " << part << '\n';
    }
    for (const std::string& note : folio.notes) {
        err << "morvane-host: " << file << ": " << note << '\n';
    }
}

}  // namespace

// Folio 3 titled "Puissance / moteur" gives "03-Puissance_moteur.json": the space, slash and space
// each become '_', and a run of them collapses into one. A title of "..." is trimmed to nothing
// and gives "03.json".
std::filesystem::path FolioFileName(const QetFolioEntry& folio) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", folio.number);
    std::string title;
    for (const char c : folio.title) {
        const char kept = Kept(c) ? c : '_';
        if (kept == '_' && !title.empty() && title.back() == '_') {
            continue;
        }
        title += kept;
    }
    while (!title.empty() && (title.back() == '_' || title.back() == '.')) {
        title.pop_back();
    }
    while (!title.empty() && (title.front() == '_' || title.front() == '.')) {
        title.erase(title.begin());
    }
    return std::string(number) + (title.empty() ? "" : "-" + title) + ".json";
}

void ListFolios(const QetProject& project, std::ostream& out) {
    for (const QetFolioEntry& folio : project.Folios()) {
        out << folio.number << '\t' << folio.title << '\n';
    }
}

void WriteAllFolios(const QetProject& project, const ConvertOptions& options, std::ostream& out,
                    std::ostream& err) {
    const std::filesystem::path folder = options.output;
    if (!std::filesystem::is_directory(folder)) {
        throw OutputPathError(options.output +
                              ": is not a folder (--all-folios writes one "
                              "drawing a folio into a folder that is there)");
    }
    const std::vector<QetFolioEntry> folios = project.Folios();
    if (folios.empty()) {
        throw ConvertError(project.File() + ": the project holds no folio");
    }
    // Filled in the order of folios, since the writing loop pairs the two by index.
    std::vector<NamedFile> outputs;
    for (const QetFolioEntry& folio : folios) {
        const std::filesystem::path file = folder / FolioFileName(folio);
        if (!options.force && std::filesystem::exists(file)) {
            throw OutputPathError(file.string() + ": is there already; --force writes over it");
        }
        outputs.push_back({"folio " + std::to_string(folio.number), file.string()});
    }
    CheckOutputs({{"the file to convert", options.input}}, outputs);
    // One import, one budget: folios each within it may still place too much together.
    QetPlacing placing;
    // Adds up all folios before any is converted, so a project over the budget is refused with
    // nothing written.
    for (const QetFolioEntry& folio : folios) {
        const QetPlacing one = QetFolioPlacing(project, folio.number);
        placing.points += one.points;
        placing.copies += one.copies;
    }
    CheckImportBudget(project.File(), placing.points, placing.copies);
    // Holds one converted folio at a time. The gap is set before saving so that it reaches the
    // file, and a path is printed only once its file is saved. If a folio throws, the files before
    // it stay.
    for (std::size_t i = 0; i < folios.size(); ++i) {
        QetFolioDrawing folio = ConvertQetFolio(project, folios[i].number);
        GiveFittingGap(folio.drawing);
        PrintNotes(project.File(), folio, options.quiet, err);
        SaveDrawing(folio.drawing, outputs[i].path);
        out << outputs[i].path << '\n';
    }
}

}  // namespace morvane::host
