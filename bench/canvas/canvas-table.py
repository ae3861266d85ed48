#!/usr/bin/env python3
"""Prints the table of bench/compare-canvas from canvas_bench's JSON outputs:
canvas-table.py FOLDER SIZE... reads FOLDER/ours_SIZE.json for each size."""
import json
import sys

folder, sizes = sys.argv[1], [int(s) for s in sys.argv[2:]]


def runs(n):
    with open(f"{folder}/ours_{n}.json") as f:
        return {b["run_name"].split("/manual_time")[0]: b for b in json.load(f)["benchmarks"]}


ms = lambda b: b["real_time"]  # reported in milliseconds
print()
print("The editor's canvas offscreen (1000 x 800 pixels, the whole drawing in view), in one "
      "process per size; milliseconds, and in brackets the ratio to the bare QPainter")
columns = [("open", "Open/iterations:1"), ("first paint", "FirstPaint"),
           ("hover", "Hover/0"), ("hover whole", "Hover/1"), ("pan", "PanStep"),
           ("pan settled", "PanSettled"), ("zoom", "ZoomStep"), ("zoom settled", "ZoomSettled")]
print(f"{'connectors':>10} {'bare':>8} " + " ".join(f"{name:>18}" for name, _ in columns)
      + f" {'longest pan':>11} {'longest zoom':>12} {'paint/open':>10}")
for n in sizes:
    b = runs(n)
    bare = ms(b["Bare"])
    cells = " ".join(f"{ms(b[key]):>9.3f} ({ms(b[key]) / bare:>6.2g})" for _, key in columns)
    print(f"{n:>10,} {bare:>8.1f} {cells} {b['PanStep']['longest_ms']:>11.2f} "
          f"{b['ZoomStep']['longest_ms']:>12.2f} "
          f"{ms(b['FirstPaint']) / ms(b['Open/iterations:1']):>10.3f}")
print("bare: a QPainter painting the polylines of every object once into an image of the "
      "view, antialiased, round caps and joins; open: the window reading the drawing; first "
      "paint: every tile in view painted; hover: a pointer move with the command running and "
      "its frame from the tiles; hover whole: the same painting the whole view; pan: a 40-pixel "
      "pan and its frame; zoom: a 1.25x zoom and its frame (the picture before, scaled, where "
      "the tiles are not painted yet); settled: until every tile in view is painted again; "
      "longest: the longest pan or zoom step with its frame; paint/open: first paint / open")
