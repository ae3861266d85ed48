#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Host/convert/DxfImport.h"
#include "Host/convert/DxfLayout.h"
#include "Host/convert/DxfPairs.h"

namespace morvane::host {

// The entities a connector was read from: one, or the pieces an earlier save cut it into
// (the first the one whose groups the pieces are written from), with its path before it
// was cut and the gaps the file gave it (metres).
struct DxfConnectorSource {
    std::vector<std::size_t> entities;
    DxfPath whole;
    bool below = false;
    Gaps gaps;
};

// A DXF opened so that it can be saved back in place: its text and groups, the drawing read
// from it, and where each connector came from. Pieces of one connector that an earlier save
// cut read as that connector with its gaps; pieces edited since, so that they no longer
// line up, read as connectors of their own, and `notes` says so.
struct DxfFile {
    std::string text;
    DxfPairs pairs;
    DxfLayout layout;
    DxfImport import;
    std::map<std::string, DxfConnectorSource> sources;
    std::vector<std::string> notes;
    // How it was read, so that it is read again alike once saved.
    DxfImportOptions options;
};

// Raises ConvertError naming `file` as ReadDxf does, and for a binary DXF. The drawing's id
// is the header's $FINGERPRINTGUID; a connector's is its entity's handle (the handle of the
// first of the pieces an earlier save cut it into, which kept the entity's), where the file
// has them.
DxfFile OpenDxf(std::string text, const std::string& file, const DxfImportOptions& options);

// The same in two steps: the groups and their layout first, which say the drawing's identity
// that the options it is read with may be kept under, then the geometry read with them.
DxfFile ReadDxfGroups(std::string text, const std::string& file);
void ReadDxfGeometry(DxfFile& opened, const std::string& file, const DxfImportOptions& options);

// The file's text with each connector of `drawing` whose gaps differ from the file's written
// as its pieces between the gaps (healed: as one entity again); every other group stays as
// it was. What cannot be written so (a connector inside a block, or of an entity that is
// not cut) is left as it was and told in `notes`. A `fingerprint` given takes the place of
// the header's $FINGERPRINTGUID, for a copy that is to be a drawing of its own.
std::string SpliceDxf(const DxfFile& file, const Drawing& drawing, std::vector<std::string>& notes,
                      const std::string& fingerprint = {});

}  // namespace morvane::host
