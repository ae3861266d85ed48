"""The conductor segments of a QElectroTech folio, worked out from the project's XML
alone, as a check on the importer: one line a segment, "x1 y1 x2 y2" in nanometres
(metres, y up), its ends in order, sorted.

usage: qet_conductor_segments.py PROJECT.qet FOLIO
"""
import math
import sys
import xml.etree.ElementTree as ET

UNIT = 0.0254 / 96  # metres per scene unit
DIRECTIONS = {'n': (0, -1), 'e': (1, 0), 's': (0, 1), 'w': (-1, 0)}
COMPASS = 'nesw'


def turned(x, y, quarters):
    for _ in range(quarters % 4):
        x, y = -y, x
    return x, y


def definitions(root):
    found = {}

    def walk(node, path):
        for child in node:
            if child.tag == 'category':
                walk(child, path + child.get('name') + '/')
            elif child.tag == 'element' and child.find('definition') is not None:
                found['embed://' + path + child.get('name')] = child.find('definition')

    collection = root.find('collection')
    if collection is not None:
        walk(collection, '')
    return found


def docks(diagram, defs):
    """Terminal -> ((x, y), compass letter), by the folio's number and by uuids."""
    by_id = {}
    for element in diagram.iter('element'):
        if element.get('type') is None:
            continue
        ex, ey = float(element.get('x')), float(element.get('y'))
        quarters = int(float(element.get('orientation', '0')))
        place = lambda x, y: tuple(a + b for a, b in zip((ex, ey), turned(x, y, quarters)))
        terminals = element.find('terminals')
        for t in (terminals if terminals is not None else []):
            letter = COMPASS[int(t.get('orientation'))]
            dx, dy = DIRECTIONS[letter]
            # The folio lists where a terminal meets its element, 4 units in from its end.
            at = place(float(t.get('x')) + 4 * dx, float(t.get('y')) + 4 * dy)
            by_id[t.get('id')] = (at, COMPASS[(COMPASS.index(letter) + quarters) % 4])
        definition = defs.get(element.get('type'))
        if definition is None:
            continue
        for t in definition.iter('terminal'):
            letter = t.get('orientation')
            at = place(float(t.get('x')), float(t.get('y')))
            by_id[(element.get('uuid'), t.get('uuid'))] = (
                at, COMPASS[(COMPASS.index(letter) + quarters) % 4])
    return by_id


def stub(at, facing):
    """Ten units out of the terminal, the far coordinate rounded to the grid of ten."""
    dx, dy = DIRECTIONS[facing]
    x, y = at
    # Halves away from zero, as C's round() does, not to even as Python's round().
    on_grid = lambda v: math.copysign(math.floor(abs(v) / 10 + 0.5), v) * 10
    if dx:
        return (on_grid(x + 10 * dx), y)
    return (x, on_grid(y + 10 * dy))


def grid_left_of_middle(a, b):
    value = int(math.floor(a + b + 0.5)) // 2 if a + b >= 0 else -((-int(math.floor(a + b + 0.5))) // 2)
    while value % 10:
        value -= 1
    return value


def automatic(end1, end2):
    s1, s2 = stub(*end1), stub(*end2)
    flip = s1[0] > s2[0]
    (p, fp), (q, fq) = (end2, end1) if flip else (end1, end2)
    a, b = (s2, s1) if flip else (s1, s2)
    route = [p, a]
    if a[1] < b[1]:
        if (fp == 'n' and fq in 'sw') or (fp == 'e' and fq == 'w'):
            x = grid_left_of_middle(a[0], b[0])
            route += [(x, a[1]), (x, b[1])]
        elif (fp == 's' and fq in 'ne') or (fp == 'w' and fq == 'e'):
            y = grid_left_of_middle(a[1], b[1])
            route += [(a[0], y), (b[0], y)]
        elif fp in 'ne' and fq in 'ne':
            route.append((b[0], a[1]))
        else:
            route.append((a[0], b[1]))
    else:
        if (fp == 'w' and fq in 'es') or (fp == 'n' and fq == 's'):
            y = grid_left_of_middle(a[1], b[1])
            route += [(a[0], y), (b[0], y)]
        elif (fp == 'e' and fq in 'wn') or (fp == 's' and fq == 'n'):
            x = grid_left_of_middle(a[0], b[0])
            route += [(x, a[1]), (x, b[1])]
        elif fp in 'wn' and fq in 'wn':
            route.append((a[0], b[1]))
        else:
            route.append((b[0], a[1]))
    route += [b, q]
    return route[::-1] if flip else route


def stored(conductor, start, end):
    route = [start]
    for segment in conductor.findall('segment'):
        length = float(segment.get('length'))
        x, y = route[-1]
        route.append((x + length, y) if segment.get('orientation') == 'horizontal' else (x, y + length))
    if abs(route[-1][0] - end[0]) > 1 or abs(route[-1][1] - end[1]) > 1:
        return None
    return route


def segments(route):
    pieces = []
    for a, b in zip(route, route[1:]):
        if a == b:
            continue
        if pieces:
            p, q = pieces[-1]
            same_x = p[0] == q[0] == b[0]
            same_y = p[1] == q[1] == b[1]
            onward = (q[0] - p[0]) * (b[0] - q[0]) + (q[1] - p[1]) * (b[1] - q[1]) > 0
            if (same_x or same_y) and onward:
                pieces[-1] = (p, b)
                continue
        pieces.append((a, b))
    return pieces


def main():
    root = ET.parse(sys.argv[1]).getroot()
    folios = sorted(enumerate(root.findall('diagram')),
                    key=lambda pair: int(pair[1].get('order', pair[0] + 1)))
    diagram = folios[int(sys.argv[2]) - 1][1]
    ends = docks(diagram, definitions(root))
    nm = lambda v: round(v * UNIT * 1e9)
    lines = []
    for conductor in diagram.iter('conductor'):
        key1 = (conductor.get('element1'), conductor.get('terminal1')) if conductor.get('element1') else conductor.get('terminal1')
        key2 = (conductor.get('element2'), conductor.get('terminal2')) if conductor.get('element2') else conductor.get('terminal2')
        if key1 not in ends or key2 not in ends:
            continue
        route = stored(conductor, ends[key1][0], ends[key2][0]) if conductor.find('segment') is not None else None
        if route is None:
            route = automatic(ends[key1], ends[key2])
        else:
            route[-1] = ends[key2][0]
            last = conductor.findall('segment')[-1]
            if len(route) > 2:
                x, y = route[-2]
                route[-2] = (x, route[-1][1]) if last.get('orientation') == 'horizontal' else (route[-1][0], y)
        for a, b in segments(route):
            ends_nm = sorted([(nm(a[0]), nm(-a[1])), (nm(b[0]), nm(-b[1]))])
            lines.append('%d %d %d %d' % (*ends_nm[0], *ends_nm[1]))
    print('\n'.join(sorted(lines)))


main()
