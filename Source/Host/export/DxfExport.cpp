/*
 * Turns a drawing into a DXF file by driving dxflib section by section: header, tables, blocks,
 * entities, objects. The format needs this order, and the layers that entities name are declared
 * in the tables before them. Geometry stays in metres until a vertex is written, where it is
 * converted to the drawing's unit. The finished file is read back from a temporary folder and
 * copied to the output, which is committed last.
 */
#include "Host/export/DxfExport.h"

#include <dxflib/dl_dxf.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <set>
#include <stdexcept>

#include "Host/drawing/DrawingUnits.h"
#include "Host/drawing/OutputFile.h"
#include "Host/export/CrossedGaps.h"
#include "Host/export/Hops.h"

namespace morvane::host {

namespace {

// $INSUNITS of the drawing file's units.
int InsunitsOf(const std::string& units) {
    // The codes are those of the DXF standard: 4 is millimetres, 1 inches and 6 metres. A name
    // other than "mm" or "in" is declared as metres.
    if (units == "mm") {
        return 4;
    }
    if (units == "in") {
        return 1;
    }
    return 6;
}

// The item's own layer wins; without one its kind picks a default. Tables() and Attributes() both
// ask here, so each layer an entity names is also declared.
std::string LayerOf(const DrawingItem& item) {
    if (!item.layer.empty()) {
        return item.layer;
    }
    switch (item.kind) {
        case ObjectKind::Connector:
            return "CONNECTORS";
        case ObjectKind::Line:
            return "LINES";
        case ObjectKind::Other:
            break;
    }
    return "OTHER";
}

// Holds the dxflib state for one file. The drawing is kept by reference and must outlive the
// writer; the options are copied.
class Writer {
  public:
    Writer(const Drawing& drawing, const PictureOptions& options, const std::string& file)
        : m_drawing(drawing),
          m_options(options),
          m_unit(DrawingUnit(drawing.units).value_or(Unit{})) {
        // dxflib gives back a null writer when it cannot open the file, so the result is checked
        // before its first use.
        m_writer.reset(m_dxf.out(file.c_str(), DL_Codes::AC1015));
        if (!m_writer) {
            throw std::runtime_error(file + ": cannot be written");
        }
    }

    void Write() {
        DL_WriterA& dw = *m_writer;
        m_dxf.writeHeader(dw);
        dw.dxfString(9, "$INSUNITS");
        dw.dxfInt(70, InsunitsOf(m_drawing.units));
        dw.sectionEnd();
        Tables();
        Blocks();
        dw.sectionEntities();
        // The connectors drawn, in the order of the file, as the objects.
        const std::vector<DrawnConnector> connectors = DrawnConnectors(m_drawing);
        // The iterator moves on once for each connector item and is not compared with the end.
        // DrawnConnectors must therefore give one entry per connector item in the same order, or
        // pieces would land on another connector's layer.
        auto connector = connectors.begin();
        for (const DrawingItem& item : m_drawing.objects) {
            const DL_Attributes attributes = Attributes(item);
            if (item.kind != ObjectKind::Connector) {
                Entity(item.points, attributes);
                continue;
            }
            for (const Polyline& piece : connector->pieces) {
                Entity(piece, attributes);
            }
            for (const CrossedCut& crossed : connector->crossed) {
                // An empty path stands for a plain gap, so no polyline without vertices is written
                // for it.
                if (const std::vector<HopVertex> hop =
                        HopPath(crossed, m_options.style, m_options.hopSide);
                    !hop.empty()) {
                    Entity(hop, attributes);
                }
            }
            ++connector;
        }
        dw.sectionEnd();
        m_dxf.writeObjects(dw);
        m_dxf.writeObjectsEnd(dw);
        dw.dxfEOF();
        dw.close();
    }

  private:
    void Tables() {
        DL_WriterA& dw = *m_writer;
        dw.sectionTables();
        m_dxf.writeVPort(dw);
        dw.tableLinetypes(3);
        m_dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
        m_dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
        m_dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
        dw.tableEnd();
        // The table's header states how many layers follow, so the names are gathered in a set
        // first: ten items on LINES count once. Layer 0 is there even for an empty drawing.
        std::set<std::string> layers{"0"};
        for (const DrawingItem& item : m_drawing.objects) {
            layers.insert(LayerOf(item));
        }
        dw.tableLayers(static_cast<int>(layers.size()));
        for (const std::string& layer : layers) {
            // Connectors blue, the rest in the default colour.
            const int colour = layer == "CONNECTORS" ? 5 : 7;
            m_dxf.writeLayer(dw, DL_LayerData(layer, 0),
                             DL_Attributes("", colour, 100, "CONTINUOUS", 1.0));
        }
        dw.tableEnd();
        dw.tableStyle(1);
        m_dxf.writeStyle(dw, DL_StyleData("standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
        dw.tableEnd();
        m_dxf.writeView(dw);
        m_dxf.writeUcs(dw);
        dw.tableAppid(1);
        m_dxf.writeAppid(dw, "ACAD");
        dw.tableEnd();
        m_dxf.writeDimStyle(dw, 1, 1, 1, 1, 1);
        m_dxf.writeBlockRecord(dw);
        dw.tableEnd();
        dw.sectionEnd();
    }

    void Blocks() {
        DL_WriterA& dw = *m_writer;
        dw.sectionBlocks();
        for (const char* space : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
            m_dxf.writeBlock(dw, DL_BlockData(space, 0, 0.0, 0.0, 0.0));
            m_dxf.writeEndBlock(dw, space);
        }
        dw.sectionEnd();
    }

    static DL_Attributes Attributes(const DrawingItem& item) {
        // 256 and -1 are DXF's by-layer values for colour and line weight, so an entity takes both
        // from its layer.
        return DL_Attributes(LayerOf(item), 256, -1, "BYLAYER", 1.0);
    }

    void Entity(const host::Polyline& points, const DL_Attributes& attributes) {
        std::vector<HopVertex> vertices;
        for (const Point& point : points) {
            vertices.push_back({point});
        }
        Entity(vertices, attributes);
    }

    void Entity(const std::vector<HopVertex>& vertices, const DL_Attributes& attributes) {
        DL_WriterA& dw = *m_writer;
        // The vertex count goes ahead of the vertices and must match them. Flags of 0 leave the
        // polyline open.
        m_dxf.writePolyline(dw, DL_PolylineData(static_cast<int>(vertices.size()), 0, 0, 0),
                            attributes);
        for (const HopVertex& vertex : vertices) {
            // The bulge is a ratio and not a length, so it is the same in every unit and is not
            // converted.
            m_dxf.writeVertex(dw, DL_VertexData(m_unit.FromMetres(vertex.at.x),
                                                m_unit.FromMetres(vertex.at.y), 0.0, vertex.bulge));
        }
        m_dxf.writePolylineEnd(dw);
    }

    const Drawing& m_drawing;
    PictureOptions m_options;
    Unit m_unit;
    DL_Dxf m_dxf;
    std::unique_ptr<DL_WriterA> m_writer;
};

}  // namespace

void WriteDxf(const Drawing& drawing, const PictureOptions& options, const std::string& file) {
    // dxflib writes to a file of its own naming; it is copied into place once whole.
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        throw std::runtime_error(file + ": no temporary folder to write it in");
    }
    const std::string written = folder.filePath("drawing.dxf").toStdString();
    Writer(drawing, options, written).Write();
    QFile dxf(QString::fromStdString(written));
    if (!dxf.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(file + ": cannot be written");
    }
    OutputFile out(file);
    // A short write counts as a failure, and throwing here skips Commit(), so a partial copy is
    // not put in place.
    if (out.Device().write(dxf.readAll()) != dxf.size()) {
        throw std::runtime_error(file + ": cannot be written");
    }
    out.Commit();
}

}  // namespace morvane::host
