#!/usr/bin/python3
"""Writes the DXF seeds of the importer's fuzz harness with ezdxf, a DXF writer of its own.

Each seed is small and shows one part of what the importer reads: connectors on WIRES,
lines on LINES and other objects on SYMBOLS. Run with Debian's python3 (python3-ezdxf).
"""

import pathlib

import ezdxf

FOLDER = pathlib.Path(__file__).resolve().parent / "dxf"


def save(doc, name):
    doc.saveas(FOLDER / name)


def plain_entities():
    doc = ezdxf.new("R12")
    doc.header["$INSUNITS"] = 4
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "WIRES"})
    msp.add_line((50, -20), (50, 20), dxfattribs={"layer": "LINES"})
    msp.add_line((60, 60), (60, 60), dxfattribs={"layer": "WIRES"})
    msp.add_circle((20, 20), 5, dxfattribs={"layer": "SYMBOLS"})
    msp.add_arc((70, 20), 8, 30, 300, dxfattribs={"layer": "SYMBOLS"})
    save(doc, "entities-r12.dxf")


def polylines():
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 6
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0), (10, 10, 0, 0, -1), (0, 10)],
                       format="xyseb", close=True, dxfattribs={"layer": "CONNECTORS"})
    msp.add_polyline2d([(0, 0), (5, 5), (10, 0)], dxfattribs={"layer": "WIRES"})
    msp.add_lwpolyline([(20, 0), (30, 0), (30, 10)], dxfattribs={"layer": "LINES"})
    save(doc, "polylines-r2000.dxf")


def blocks():
    doc = ezdxf.new("R12")
    inner = doc.blocks.new("PIN", base_point=(1, 1))
    inner.add_line((1, 1), (4, 1), dxfattribs={"layer": "0"})
    outer = doc.blocks.new("PART")
    outer.add_circle((0, 0), 2, dxfattribs={"layer": "SYMBOLS"})
    outer.add_blockref("PIN", (2, 0), dxfattribs={"layer": "WIRES", "rotation": 90})
    msp = doc.modelspace()
    msp.add_blockref("PART", (10, 10), dxfattribs={"xscale": 2, "yscale": -1,
                                                   "rotation": 30, "layer": "SYMBOLS"})
    grid = msp.add_blockref("PIN", (40, 0), dxfattribs={"layer": "WIRES"})
    grid.dxf.row_count = 2
    grid.dxf.column_count = 3
    grid.dxf.row_spacing = 5
    grid.dxf.column_spacing = 6
    save(doc, "blocks-r12.dxf")


def below_and_left_out():
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_arc((0, 0), 3, 0, 90, dxfattribs={"layer": "WIRES", "extrusion": (0, 0, -1)})
    msp.add_circle((10, 0), 1, dxfattribs={"layer": "SYMBOLS", "extrusion": (0, 0, -1)})
    msp.add_text("K1", dxfattribs={"layer": "SYMBOLS"})
    msp.add_point((5, 5))
    msp.add_line((0, 5), (10, 5), dxfattribs={"layer": "wire-net"})
    save(doc, "extrusion-r2000.dxf")


if __name__ == "__main__":
    FOLDER.mkdir(exist_ok=True)
    plain_entities()
    polylines()
    blocks()
    below_and_left_out()
